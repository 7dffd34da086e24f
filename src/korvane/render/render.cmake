add_library(korvane_render)
add_library(korvane::render ALIAS korvane_render)
set_target_properties(korvane_render PROPERTIES EXPORT_NAME render
  VERSION ${PROJECT_VERSION} SOVERSION ${KORVANE_SOVERSION}
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_sources(korvane_render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CairoBitmap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CairoGraphics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurveSheetFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MemoryBitmap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordingGraphics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SvgGraphics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/FontList.hpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/Pixels.hpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/Usable.hpp)
target_sources(korvane_render PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}/src FILES
  ${CMAKE_CURRENT_LIST_DIR}/render.hpp
  ${CMAKE_CURRENT_LIST_DIR}/Base64.hpp
  ${CMAKE_CURRENT_LIST_DIR}/CairoBitmap.hpp
  ${CMAKE_CURRENT_LIST_DIR}/CairoGraphics.hpp
  ${CMAKE_CURRENT_LIST_DIR}/CurveSheetFile.hpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentFile.hpp
  ${CMAKE_CURRENT_LIST_DIR}/MemoryBitmap.hpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordingGraphics.hpp
  ${CMAKE_CURRENT_LIST_DIR}/SvgGraphics.hpp)
# Cairo and Pango stay private: no public header includes them. An installed static
# library still needs the cairo libraries at the consumer's link step.
target_link_libraries(korvane_render
  PUBLIC korvane::korvane
  PRIVATE $<BUILD_INTERFACE:korvane_options> $<BUILD_INTERFACE:PkgConfig::CAIRO>)
if(NOT BUILD_SHARED_LIBS)
  foreach(lib IN LISTS CAIRO_LIBRARIES)
    target_link_libraries(korvane_render INTERFACE $<INSTALL_INTERFACE:${lib}>)
  endforeach()
endif()
