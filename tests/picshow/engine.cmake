# The engine's test host (a recording host on the plain thread services and coded
# bitmaps), shared with the tests of the widget adapter and the render tool.
vistrel_library(vistrel_picshow_testing DIR tests/picshow)
target_link_libraries(vistrel_picshow_testing INTERFACE vistrel_picshow vistrel_raster_testing)

# The transition engine: component, frame builder, transition run, thread services.
vistrel_test(picshow_engine_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PicShowGeometryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PicShowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FrameBuilderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TransitionRunTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlainThreadsTest.cpp
  LIBS vistrel_picshow_testing)
