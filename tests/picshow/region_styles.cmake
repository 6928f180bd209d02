# The region and pixel builders and styles 58..127.
vistrel_test(region_styles_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/StripRegionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JaggedRegionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NoiseRegionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BlockRegionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TriangleRegionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CrossFadeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RotateOntoTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RegionStylesTest.cpp
  LIBS vistrel_picshow
  DIR tests/picshow)
# The cross-fade's and the turn's tests again with their baseline versions forced, as on
# a processor without AVX2.
add_test(NAME region_styles_test_without_avx2 COMMAND region_styles_test --gtest_filter=CrossFade.*:RotateOnto.*)
set_tests_properties(region_styles_test_without_avx2 PROPERTIES ENVIRONMENT VISTREL_NO_AVX2=1)
