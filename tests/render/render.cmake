korvane_add_test(render_tests
  ${CMAKE_CURRENT_LIST_DIR}/SurfaceTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurveSheetRenderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentRenderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SvgGraphicsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextLayoutTest.cpp
  LIBS korvane::render)
# Rendered pages stay in the build tree for a person to look at.
target_compile_definitions(render_tests PRIVATE KORVANE_RENDER_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/pages"
  KORVANE_PDFTOTEXT="${KORVANE_PDFTOTEXT}")
korvane_add_test(render_robustness_tests ${CMAKE_CURRENT_LIST_DIR}/RenderRobustnessTest.cpp LIBS korvane::render)

# Published curve sheets and coverage charts of the demo catalogue, checked for crowded text; the pictures stay in
# the build tree for a person to look at.
if(TARGET korvane_demo_catalogue)
  korvane_add_test(published_chart_tests ${CMAKE_CURRENT_LIST_DIR}/PublishedChartsTest.cpp LIBS korvane::render)
  target_compile_definitions(published_chart_tests PRIVATE
    KORVANE_DEMO_CATALOGUE="${KORVANE_DEMO_CATALOGUE}"
    KORVANE_RENDER_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/published")
  add_dependencies(published_chart_tests korvane_demo_catalogue)
endif()
