# Rectangle transition styles 1 to 57 and MirrorStretchCopy.
vistrel_test(picshow_rectangle_styles_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/RectangleStyleHarness.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rectangle_styles_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/one_axis_styles_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/two_axis_styles_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mirror_stretch_copy_test.cpp
  LIBS vistrel_picshow)
