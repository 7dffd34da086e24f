# The web server, where the tool (and so the server) is built.
if(TARGET korvane_web)
  pkg_check_modules(HTTPLIB_BENCH REQUIRED IMPORTED_TARGET cpp-httplib)
  korvane_add_bench(web ${CMAKE_CURRENT_LIST_DIR}/web/WebServerBench.cpp)
  target_link_libraries(web_bench PRIVATE korvane::web PkgConfig::HTTPLIB_BENCH)
endif()
# The server's targets for requests at once; its own main prints one line per target.
if(TARGET korvane_web)
  find_package(nlohmann_json REQUIRED)
  add_executable(server_targets ${CMAKE_CURRENT_LIST_DIR}/web/ServerTargets.cpp)
  target_link_libraries(server_targets PRIVATE korvane::web korvane_options PkgConfig::HTTPLIB_BENCH
                                               nlohmann_json::nlohmann_json)
  target_include_directories(server_targets PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endif()
