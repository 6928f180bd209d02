# The virtual X server the script tests share stays open to clients that come and go.
add_test(NAME e2e_x_session COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/x_session_e2e.sh)
set_tests_properties(e2e_x_session PROPERTIES TIMEOUT 60)
