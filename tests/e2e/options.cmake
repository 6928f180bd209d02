# The saver's -- options through the real program, without a display.
add_test(NAME e2e_options COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/options_e2e.sh $<TARGET_FILE:vistrel>)
set_tests_properties(e2e_options PROPERTIES TIMEOUT 60)
# The command line on a virtual X server.
add_test(NAME e2e_options_display COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/options_display_e2e.sh $<TARGET_FILE:vistrel>)
set_tests_properties(e2e_options_display PROPERTIES TIMEOUT 120)
