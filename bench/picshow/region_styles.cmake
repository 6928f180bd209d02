# Frame cost of the region and pixel styles 58 to 127.
add_executable(vistrel_bench_region_styles ${CMAKE_CURRENT_LIST_DIR}/RegionStylesBench.cpp)
target_link_libraries(vistrel_bench_region_styles PRIVATE vistrel_bench_style_frame)
target_compile_definitions(vistrel_bench_region_styles PRIVATE VISTREL_STYLE_BASELINE="${CMAKE_CURRENT_LIST_DIR}/style_baseline.txt")
