# Frame cost of the rectangle styles 1 to 57.
add_executable(vistrel_bench_rectangle_styles ${CMAKE_CURRENT_LIST_DIR}/RectangleStylesBench.cpp)
target_link_libraries(vistrel_bench_rectangle_styles PRIVATE vistrel_bench_common vistrel_picshow)
