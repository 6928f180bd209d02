# The program `vistrel`: the entry, the preview, and the windows of the show and the
# configuration. Bundles are packed from it (tools/pack), after any stripping.
find_package(X11 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(XFT REQUIRED IMPORTED_TARGET xft fontconfig)

add_executable(vistrel
  ${CMAKE_CURRENT_LIST_DIR}/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Preview.cpp
)
target_link_libraries(vistrel PRIVATE vistrel_show vistrel_config vistrel_app vistrel_ui
  X11::X11 PkgConfig::XFT)
