# The show in a window that a screen-saver host (here, the test) owns: --window-id and
# --root, each test on an Xvfb server of its own.
find_package(X11 REQUIRED)
vistrel_test(e2e_hosted_tests
  SOURCES HostedTest.cpp XServer.cpp ChildProcess.cpp Pictures.cpp
  LIBS X11::X11
  DIR tests/e2e)
target_compile_definitions(e2e_hosted_tests PRIVATE
  VISTREL_PROGRAM="$<TARGET_FILE:vistrel>" VISTREL_PACK="$<TARGET_FILE:vistrel-pack>")
add_dependencies(e2e_hosted_tests vistrel vistrel-pack)
