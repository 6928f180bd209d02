# Configuration mode on Xvfb: the viewer and the settings dialog, clicked with xdotool.
add_test(NAME e2e_config
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/config_e2e.sh
          $<TARGET_FILE:vistrel> $<TARGET_FILE:vistrel-pack> ${CMAKE_CURRENT_BINARY_DIR}/config-screens)
set_tests_properties(e2e_config PROPERTIES TIMEOUT 120)
