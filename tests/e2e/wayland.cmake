# The show and the idle watch in a Wayland session: a headless sway run as the user
# nobody, so these run as root.
vistrel_test(e2e_wayland_tests
  SOURCES WaylandTest.cpp Sway.cpp NobodysFolder.cpp ChildProcess.cpp Pictures.cpp
  LIBS vistrel_raster vistrel_test_files
  DIR tests/e2e)
# A plain window to set an idle inhibitor on.
add_executable(e2e-test-window TestWindow.cpp)
target_link_libraries(e2e-test-window PRIVATE Qt6::Widgets)
target_compile_definitions(e2e_wayland_tests PRIVATE
  VISTREL_PROGRAM="$<TARGET_FILE:vistrel>" VISTREL_PACK="$<TARGET_FILE:vistrel-pack>"
  VISTREL_IDLE_WATCHER="$<TARGET_FILE:vistrel-idle>"
  VISTREL_TEST_WINDOW="$<TARGET_FILE:e2e-test-window>")
add_dependencies(e2e_wayland_tests vistrel vistrel-pack vistrel-idle e2e-test-window)
# The same under GNOME's compositor, headless, with its desktop services mocked.
vistrel_test(e2e_gnome_tests
  SOURCES GnomeTest.cpp Gnome.cpp NobodysFolder.cpp ChildProcess.cpp Pictures.cpp Processes.cpp
  LIBS vistrel_test_files
  DIR tests/e2e)
target_compile_definitions(e2e_gnome_tests PRIVATE
  VISTREL_PROGRAM="$<TARGET_FILE:vistrel>" VISTREL_PACK="$<TARGET_FILE:vistrel-pack>"
  VISTREL_IDLE_WATCHER="$<TARGET_FILE:vistrel-idle>")
add_dependencies(e2e_gnome_tests vistrel vistrel-pack vistrel-idle)
