# Configuration mode on Xvfb: the viewer and the settings dialog, clicked with xdotool.
add_test(NAME e2e_config
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/config_e2e.sh
          $<TARGET_FILE:vistrel> $<TARGET_FILE:vistrel-pack> ${CMAKE_CURRENT_BINARY_DIR}/config-screens)
# The script tests share tests/e2e/x_session.sh's server start and run one at a time, and
# not beside the GNOME tests: run side by side they lost their display now and then
# ("could not connect to display :0"), for a reason not yet found.
set_tests_properties(e2e_config PROPERTIES TIMEOUT 120 RESOURCE_LOCK vistrel_x_display)
