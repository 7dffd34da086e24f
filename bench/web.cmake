# The web server, where the tool (and so the server) is built.
if(TARGET korvane_web)
  pkg_check_modules(HTTPLIB_BENCH REQUIRED IMPORTED_TARGET cpp-httplib)
  korvane_add_bench(web ${CMAKE_CURRENT_LIST_DIR}/web/WebServerBench.cpp)
  target_link_libraries(web_bench PRIVATE korvane::web PkgConfig::HTTPLIB_BENCH)
endif()
