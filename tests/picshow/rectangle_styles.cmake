# Rectangle transition styles 1 to 57, MirrorStretchCopy, and the partial restore of every style.
vistrel_test(picshow_rectangle_styles_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/RectangleStyleHarness.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RectangleStylesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OneAxisStylesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TwoAxisStylesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MirrorStretchCopyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PartialRestoreTest.cpp
  LIBS vistrel_picshow
  DIR tests/picshow)
