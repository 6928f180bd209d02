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

# The widget adapter, on Qt's offscreen platform (its own main creates the application).
if(TARGET vistrel_picshow_qt)
  add_executable(picshow_widget_test ${CMAKE_CURRENT_LIST_DIR}/PicShowWidgetTest.cpp)
  target_link_libraries(picshow_widget_test PRIVATE vistrel_picshow_qt GTest::gtest)
  gtest_discover_tests(picshow_widget_test DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endif()

# vistrel-render's options, composition and output.
if(TARGET vistrel_render)
  vistrel_test(picshow_render_tool_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/RenderToolTest.cpp
    LIBS vistrel_render)
endif()
