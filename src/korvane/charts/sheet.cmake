target_sources(korvane PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}/src FILES
  ${CMAKE_CURRENT_LIST_DIR}/Bitmap.hpp
  ${CMAKE_CURRENT_LIST_DIR}/ControlPaint.hpp
  ${CMAKE_CURRENT_LIST_DIR}/Graphics.hpp)
target_sources(korvane PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ControlPaint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Graphics.cpp)
