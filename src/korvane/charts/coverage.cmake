# Coverage charts, lab test curves and their acceptance tests, seal pictures.
target_sources(korvane PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Chart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CoverageChart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CoveragePage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/CoverageLayout.hpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/CoverageOutline.hpp
  ${CMAKE_CURRENT_LIST_DIR}/LabCurves.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SealImage.cpp)
target_sources(korvane PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}/src FILES
  ${CMAKE_CURRENT_LIST_DIR}/Chart.hpp
  ${CMAKE_CURRENT_LIST_DIR}/CoveragePage.hpp
  ${CMAKE_CURRENT_LIST_DIR}/Picture.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sLabTestPoint.hpp)
