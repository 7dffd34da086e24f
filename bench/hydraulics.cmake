korvane_add_bench(hydraulics ${CMAKE_CURRENT_LIST_DIR}/hydraulics/RatingBench.cpp)
target_include_directories(hydraulics_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
