korvane_add_bench(import ${CMAKE_CURRENT_LIST_DIR}/import/ImportBench.cpp)
