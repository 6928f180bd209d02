# The transition engine: component, frame builder, transition run, thread services.
if(TARGET vistrel_picshow_qt)
  vistrel_test(picshow_engine_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/PicShowGeometryTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/PicShowTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/FrameBuilderTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/TransitionRunTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ThreadsTest.cpp
    LIBS vistrel_picshow_qt)
endif()
