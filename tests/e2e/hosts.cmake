# The saver run by the real screen-saver hosts (XScreenSaver, xsecurelock, MATE), each
# test on an Xvfb server of its own. They run as root: they switch to the user nobody
# and bind-mount folders in a mount namespace of their own.
find_package(X11 REQUIRED)
vistrel_test(e2e_hosts_tests
  SOURCES HostsTest.cpp XServer.cpp ChildProcess.cpp Pictures.cpp Processes.cpp PrivateMounts.cpp WindowOwners.cpp
  LIBS vistrel_test_files X11::X11 X11::XRes
  DIR tests/e2e)
# MATE's theme entry as a package (prefix /usr) installs it, whatever this build's prefix.
set(VISTREL_INSTALLED_SAVER /usr/libexec/xscreensaver/vistrel)
configure_file(${PROJECT_SOURCE_DIR}/dist/vistrel-screensaver.desktop.in hosts/vistrel.desktop @ONLY)
target_compile_definitions(e2e_hosts_tests PRIVATE
  VISTREL_PROGRAM="$<TARGET_FILE:vistrel>" VISTREL_PACK="$<TARGET_FILE:vistrel-pack>"
  VISTREL_INSTALLED_SAVER="${VISTREL_INSTALLED_SAVER}"
  VISTREL_MATE_THEME="${CMAKE_CURRENT_BINARY_DIR}/hosts/vistrel.desktop")
add_dependencies(e2e_hosts_tests vistrel vistrel-pack)
