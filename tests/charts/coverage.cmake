korvane_add_test(coverage_tests
  ${CMAKE_CURRENT_LIST_DIR}/CoverageChartTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LabCurvesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LabChartsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SealImageTest.cpp
  LIBS korvane::render)

# Renders a real chart with cairo; the PNG stays in the build tree for a look.
find_package(nlohmann_json REQUIRED)
korvane_add_test(coverage_render_tests
  ${CMAKE_CURRENT_LIST_DIR}/CoverageRenderTest.cpp
  LIBS korvane::render nlohmann_json::nlohmann_json)
target_compile_definitions(coverage_render_tests PRIVATE
  KORVANE_DEMO_DIR="${PROJECT_SOURCE_DIR}/data/demo"
  KORVANE_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}")
