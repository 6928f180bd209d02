# Styles against ffmpeg's xfade filter run beside them (ffmpeg on the PATH).
add_executable(vistrel_bench_xfade ${CMAKE_CURRENT_LIST_DIR}/XfadeBench.cpp)
target_link_libraries(vistrel_bench_xfade PRIVATE vistrel_bench_style_frame)
