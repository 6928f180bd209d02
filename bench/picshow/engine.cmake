# The transition engine: UpdateFrame's own work, Paint of a strip, the pacing of a
# threaded run.
add_executable(vistrel_bench_engine ${CMAKE_CURRENT_LIST_DIR}/EngineBench.cpp)
target_link_libraries(vistrel_bench_engine PRIVATE vistrel_bench_common vistrel_picshow)
# It runs without Qt, like the engine's tests.
add_test(NAME vistrel_bench_engine_loads_no_qt
         COMMAND sh -c "! ldd \"$0\" | grep libQt" $<TARGET_FILE:vistrel_bench_engine>)
