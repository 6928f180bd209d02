# The transition engine: UpdateFrame's own work, Paint of a strip, the pacing of a
# threaded run.
add_executable(vistrel_bench_engine ${CMAKE_CURRENT_LIST_DIR}/EngineBench.cpp)
target_link_libraries(vistrel_bench_engine PRIVATE vistrel_bench_common vistrel_picshow)
