# Installation: headers under include/korvane/, the two libraries, a CMake package and pkg-config files,
# and the licence with its notice, which a distribution must ship beside them.
install(TARGETS korvane korvane_render EXPORT KorvaneTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT KorvaneTargets NAMESPACE korvane:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Korvane)

# A static library hands its own dependencies on to the consumer's link; a shared one does not.
set(core_deps "sqlite3 icu-uc icu-i18n")
set(render_deps "cairo cairo-png cairo-svg cairo-pdf cairo-ft fontconfig freetype2 pangocairo")
if(BUILD_SHARED_LIBS)
  set(KORVANE_SHARED ON)
  set(KORVANE_PC_CORE_REQUIRES "Requires.private: ${core_deps}")
  set(KORVANE_PC_RENDER_REQUIRES "Requires: korvane = ${PROJECT_VERSION}\nRequires.private: ${render_deps}")
else()
  set(KORVANE_SHARED OFF)
  set(KORVANE_PC_CORE_REQUIRES "Requires: ${core_deps}")
  set(KORVANE_PC_RENDER_REQUIRES "Requires: korvane = ${PROJECT_VERSION}, ${render_deps}")
endif()
set(KORVANE_LICENSE "Apache-2.0")
configure_package_config_file(cmake/KorvaneConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/KorvaneConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Korvane)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/KorvaneConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/KorvaneConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/KorvaneConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Korvane)

# The .pc files find the prefix from their own place, so an installed tree can be moved.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(KORVANE_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH KORVANE_PC_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
  string(REGEX REPLACE "/$" "" KORVANE_PC_PREFIX "\${pcfiledir}/${KORVANE_PC_PREFIX}")
endif()
foreach(pc korvane korvane-render)
  configure_file(cmake/${pc}.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

# The licence text and the notice travel with every installed copy.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/NOTICE DESTINATION ${CMAKE_INSTALL_DOCDIR})
