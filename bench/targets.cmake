# The performance targets against their references; its own main prints one line per target.
add_executable(targets_bench ${CMAKE_CURRENT_LIST_DIR}/targets/TargetsBench.cpp)
target_link_libraries(targets_bench PRIVATE korvane::korvane korvane_options benchmark::benchmark SQLite::SQLite3)
