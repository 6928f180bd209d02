# Frame cost of the rectangle styles 1 to 57.
add_executable(vistrel_bench_rectangle_styles ${CMAKE_CURRENT_LIST_DIR}/RectangleStylesBench.cpp)
target_link_libraries(vistrel_bench_rectangle_styles PRIVATE vistrel_bench_style_frame)
# The per-style figures each run is compared with (see bench/common/StyleBaseline.h).
target_compile_definitions(vistrel_bench_rectangle_styles PRIVATE VISTREL_STYLE_BASELINE="${CMAKE_CURRENT_LIST_DIR}/style_baseline.txt")
