# The performance targets against their references; its own main prints one line per target.
add_executable(targets_bench ${CMAKE_CURRENT_LIST_DIR}/targets/TargetsBench.cpp)
target_link_libraries(targets_bench PRIVATE korvane::korvane korvane::render korvane_options benchmark::benchmark
                                            SQLite::SQLite3)
# The same without the charts, for the peak-memory runs: the drawing libraries stay out of their memory.
add_executable(targets_peak ${CMAKE_CURRENT_LIST_DIR}/targets/TargetsBench.cpp)
target_compile_definitions(targets_peak PRIVATE KORVANE_TARGETS_PEAK)
# It runs none of the benchmarks the file defines.
target_compile_options(targets_peak PRIVATE -Wno-unused-function)
target_link_libraries(targets_peak PRIVATE korvane::korvane korvane_options benchmark::benchmark SQLite::SQLite3)
add_dependencies(targets_bench targets_peak)
target_include_directories(targets_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_include_directories(targets_peak PRIVATE ${CMAKE_CURRENT_LIST_DIR})
