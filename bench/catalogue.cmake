korvane_add_bench(catalogue ${CMAKE_CURRENT_LIST_DIR}/catalogue/PumpsBench.cpp)
