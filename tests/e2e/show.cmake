# The show, the preview and the quick modes of `vistrel`, each test on an X server of its
# own: Xvfb, or Xorg with the dummy driver for the tests of several monitors.
find_package(X11 REQUIRED)
vistrel_test(e2e_show_tests
  SOURCES ShowTest.cpp MonitorsTest.cpp XServer.cpp ChildProcess.cpp DamagedBundle.cpp Pictures.cpp
          MessageBox.cpp
  LIBS vistrel_raster vistrel_test_files X11::X11
  DIR tests/e2e)
target_compile_definitions(e2e_show_tests PRIVATE
  VISTREL_PROGRAM="$<TARGET_FILE:vistrel>" VISTREL_PACK="$<TARGET_FILE:vistrel-pack>")
add_dependencies(e2e_show_tests vistrel vistrel-pack)
