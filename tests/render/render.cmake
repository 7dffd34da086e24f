korvane_add_test(render_tests
  ${CMAKE_CURRENT_LIST_DIR}/SurfaceTest.cpp
  LIBS korvane::render)
