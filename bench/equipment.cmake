# Catalogue selection over a catalogue of a few hundred pumps.
korvane_add_bench(selection ${CMAKE_CURRENT_LIST_DIR}/equipment/SelectionBench.cpp)
target_include_directories(selection_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
