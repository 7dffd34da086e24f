korvane_add_test(render_tests
  ${CMAKE_CURRENT_LIST_DIR}/SurfaceTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurveSheetRenderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentRenderTest.cpp
  LIBS korvane::render)
# Rendered pages stay in the build tree for a person to look at.
target_compile_definitions(render_tests PRIVATE KORVANE_RENDER_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/pages")
korvane_add_test(render_robustness_tests ${CMAKE_CURRENT_LIST_DIR}/RenderRobustnessTest.cpp LIBS korvane::render)
