target_sources(korvane PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}/src FILES
  ${CMAKE_CURRENT_LIST_DIR}/AxisRules.hpp
  ${CMAKE_CURRENT_LIST_DIR}/Bitmap.hpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartText.hpp
  ${CMAKE_CURRENT_LIST_DIR}/ControlPaint.hpp
  ${CMAKE_CURRENT_LIST_DIR}/CurveSheetPage.hpp
  ${CMAKE_CURRENT_LIST_DIR}/DataSheetPage.hpp
  ${CMAKE_CURRENT_LIST_DIR}/Graphics.hpp
  ${CMAKE_CURRENT_LIST_DIR}/IsoEfficiency.hpp
  ${CMAKE_CURRENT_LIST_DIR}/LabelGraphics.hpp
  ${CMAKE_CURRENT_LIST_DIR}/OffsetGraphics.hpp
  ${CMAKE_CURRENT_LIST_DIR}/PanelLayout.hpp
  ${CMAKE_CURRENT_LIST_DIR}/ScaleWalk.hpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemCurveChart.hpp)
target_sources(korvane PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AxisRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ControlPaint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurveSheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurveSheetPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataSheetPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Graphics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IsoEfficiency.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LabelGraphics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OffsetGraphics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Panels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scales.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemCurveChart.cpp)
