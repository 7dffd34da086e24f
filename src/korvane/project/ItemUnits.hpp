#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "korvane/Export.hpp"
#include "korvane/project/sProjectArrangement.hpp"
#include "korvane/project/sProjectItem.hpp"
#include "korvane/units/Quantity.hpp"

namespace korvane {

// The unit fields of a project item and the kind of quantity each names.
class KORVANE_EXPORT ItemUnits {
public:
    // The quantity whose unit a field of an item holds, by its record path ("ProcessData.UnitRatedFlow");
    // none for a path that is no unit field.
    static std::optional<Quantity> QuantityOf(std::string_view path);
    // Fails with an Error naming `prefix` + the field path, the name and the known names when a unit field
    // holds a name its quantity does not know. An empty field means the working unit and passes.
    static void Check(const sProjectItem& item, const std::string& prefix = "");
};

// Figures in a project's document units: SI as the rating works them, or US with SI beside where the project
// asks for both. Each takes the value in its SI unit and the decimals of the SI figure.
class KORVANE_EXPORT ShownUnits {
public:
    explicit ShownUnits(const sProjectBasis& basis);

    bool US() const { return us_; }
    std::string Flow(float v, std::int32_t d) const;         // m3/h
    std::string Head(float v, std::int32_t d) const;         // head, NPSH or height, m
    std::string Power(float v, std::int32_t d) const;        // kW
    std::string Millimetres(float v, std::int32_t d) const;  // mm
    std::string Mass(float v, std::int32_t d) const;         // kg
    // two lengths, mm, "a / b"
    std::string Millimetres(float a, float b, const char* between, std::int32_t d) const;
    std::string Temperature(float v, std::int32_t d) const;  // degrees C
    std::string Pressure(float v, std::int32_t d) const;     // kPa absolute
    std::string Density(float v, std::int32_t d) const;      // kg/m3
    std::string Torque(float v, std::int32_t d) const;       // Nm
    // A figure by the SI unit it would be printed in ("m3/h", "m", "kW", "mm", "kg", "C", "kPa", "kg/m3",
    // "Nm"); a unit of no US counterpart prints as SI.
    std::string Figure(float v, std::string_view siUnit, std::int32_t d) const;

private:
    std::string Two(float si, const char* siUnit, std::int32_t d, double us, const char* usUnit,
                    std::int32_t usDecimals = -1) const;

    bool us_;
    bool both_;
};

}  // namespace korvane
