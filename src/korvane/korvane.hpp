#pragma once

// Umbrella header: every public header of the library.

#include "korvane/Error.hpp"
#include "korvane/PointF.hpp"
#include "korvane/Version.hpp"

// host
#include "korvane/host/Color.hpp"
#include "korvane/host/ComboBox.hpp"
#include "korvane/host/DocumentOpener.hpp"
#include "korvane/host/ListView.hpp"
#include "korvane/host/MessageBox.hpp"

// hydraulics: pump model and rating
#include "korvane/hydraulics/CurveRecords.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/ShaftPower.hpp"
#include "korvane/hydraulics/SpeedChange.hpp"
#include "korvane/hydraulics/PumpSet.hpp"
#include "korvane/hydraulics/SystemCurve.hpp"
#include "korvane/hydraulics/sIndexSelector.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/hydraulics/sPumpCurve.hpp"
#include "korvane/hydraulics/sPumpSelector.hpp"
#include "korvane/hydraulics/sPumpSpec.hpp"
#include "korvane/hydraulics/sViscosityFactors.hpp"

// hydraulics: selection
#include "korvane/hydraulics/NearMiss.hpp"
#include "korvane/hydraulics/PumpSelector.hpp"
#include "korvane/hydraulics/VariableSpeedSelector.hpp"
#include "korvane/hydraulics/sOverlappingMinMax.hpp"
#include "korvane/hydraulics/sSelectedPump.hpp"
#include "korvane/hydraulics/sSpeedSelectedPump.hpp"

// catalogue: access layer, database file, pumps, pump types
#include "korvane/catalogue/DataBase.hpp"
#include "korvane/catalogue/PumpRows.hpp"
#include "korvane/catalogue/PumpTypes.hpp"
#include "korvane/catalogue/Pumps.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/catalogue/SqlTable.hpp"
#include "korvane/catalogue/Table.hpp"
#include "korvane/catalogue/TranslatePumpName.hpp"

// catalogue: motor, construction, materials, coupling, base plate, technical, seal tables
#include "korvane/catalogue/BasePlateOH1.hpp"
#include "korvane/catalogue/BasePlateOH2.hpp"
#include "korvane/catalogue/CorrosionResistance.hpp"
#include "korvane/catalogue/Couplings.hpp"
#include "korvane/catalogue/MaterialClass.hpp"
#include "korvane/catalogue/MaterialClassSEW.hpp"
#include "korvane/catalogue/Materials.hpp"
#include "korvane/catalogue/Motor.hpp"
#include "korvane/catalogue/MotorDimensions.hpp"
#include "korvane/catalogue/MotorDrivers.hpp"
#include "korvane/catalogue/MotorSafeArea.hpp"
#include "korvane/catalogue/MotorSafeAreaDimensions.hpp"
#include "korvane/catalogue/PumpDimensionOH1.hpp"
#include "korvane/catalogue/PumpDimensionOH2.hpp"
#include "korvane/catalogue/PumpDimensionSEW.hpp"
#include "korvane/catalogue/PumpDimensionVS4.hpp"
#include "korvane/catalogue/PumpNozzleLoadOH1.hpp"
#include "korvane/catalogue/PumpNozzleLoadOH2.hpp"
#include "korvane/catalogue/PumpNozzleLoadVS4.hpp"
#include "korvane/catalogue/PumpWeightVS4.hpp"
#include "korvane/catalogue/SealArrangement.hpp"
#include "korvane/catalogue/SkidSize.hpp"
#include "korvane/catalogue/TechnicalOH1.hpp"
#include "korvane/catalogue/TechnicalOH2.hpp"
#include "korvane/catalogue/TechnicalSEW.hpp"
#include "korvane/catalogue/TechnicalVS4.hpp"
#include "korvane/catalogue/sPumpNozzleLoadOH.hpp"

// charts: surface, scales, curve sheet
#include "korvane/charts/AxisRules.hpp"
#include "korvane/charts/Bitmap.hpp"
#include "korvane/charts/ChartText.hpp"
#include "korvane/charts/CompareChart.hpp"
#include "korvane/charts/ControlPaint.hpp"
#include "korvane/charts/CurveSheetPage.hpp"
#include "korvane/charts/DataSheetPage.hpp"
#include "korvane/charts/Graphics.hpp"
#include "korvane/charts/IsoEfficiency.hpp"
#include "korvane/charts/OperatingRegions.hpp"
#include "korvane/charts/LabelGraphics.hpp"
#include "korvane/charts/OffsetGraphics.hpp"
#include "korvane/charts/PanelLayout.hpp"
#include "korvane/charts/ScaleWalk.hpp"
#include "korvane/charts/SystemCurveChart.hpp"

// charts: coverage and lab test charts
#include "korvane/charts/Chart.hpp"
#include "korvane/charts/CoveragePage.hpp"
#include "korvane/charts/Picture.hpp"
#include "korvane/charts/sLabTestPoint.hpp"

// units and settings
#include "korvane/units/Conversion.hpp"
#include "korvane/units/DefaultUnits.hpp"
#include "korvane/units/Settings.hpp"
#include "korvane/units/Speeds.hpp"
#include "korvane/units/UnitType.hpp"
#include "korvane/units/Units.hpp"

// equipment
#include "korvane/equipment/AreaClass.hpp"
#include "korvane/equipment/Energy.hpp"
#include "korvane/equipment/MotorEfficiency.hpp"
#include "korvane/equipment/sMotorSelected.hpp"
#include "korvane/equipment/sMotorSelector.hpp"
#include "korvane/equipment/sMotorSpec.hpp"
#include "korvane/equipment/sPumpDimensionOH.hpp"
#include "korvane/equipment/sTechnicalOH.hpp"

// import: file path and field splitting
#include "korvane/import/ReadDataBaseFromExcell.hpp"

// import: readers and pump checks

// project records
#include "korvane/project/FarsiDate.hpp"
#include "korvane/project/ItemDataSheet.hpp"
#include "korvane/project/ItemRating.hpp"
#include "korvane/project/ProjectFile.hpp"
#include "korvane/project/State.hpp"
#include "korvane/project/sCustomerInformation.hpp"
#include "korvane/project/sProject.hpp"
#include "korvane/project/sProjectInformation.hpp"
#include "korvane/project/sProjectItem.hpp"
#include "korvane/project/sProjectMaterials.hpp"
#include "korvane/project/sProjectMotorData.hpp"
#include "korvane/project/sProjectProcessData.hpp"
#include "korvane/project/sProjectPumpType.hpp"
#include "korvane/project/sProjectScopeOfSupply.hpp"
#include "korvane/project/sProjectSelector.hpp"
#include "korvane/project/sProjectShaftSealingSystem.hpp"
#include "korvane/project/sProjectSiteConditions.hpp"
#include "korvane/project/sProjectSpareParts.hpp"
