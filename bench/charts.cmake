korvane_add_bench(charts_sheet ${CMAKE_CURRENT_LIST_DIR}/charts/CurveSheetBench.cpp)
target_include_directories(charts_sheet_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(charts_sheet_bench PRIVATE korvane::render)
