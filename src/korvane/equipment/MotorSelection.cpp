// Choosing a catalogue motor for a required power, the ratings offered instead, and the electrical figures.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "korvane/catalogue/Motor.hpp"
#include "korvane/catalogue/MotorSafeArea.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/equipment/AreaClass.hpp"
#include "korvane/equipment/detail/Transmission.hpp"
#include "korvane/equipment/sMotorSpec.hpp"
#include "korvane/host/ComboBox.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/units/Conversion.hpp"
#include "korvane/units/DefaultUnits.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

float KiloWatts(float watts) {
    return static_cast<float>(static_cast<double>(watts) / 1000.0);
}

// The smallest rating of at least `need` kW among rows listed by rating; of several rows with that rating the
// one added last wins.
template <typename Row>
std::optional<Row> Smallest(std::vector<Row> rows, float need) {
    std::optional<Row> chosen;
    for (auto& row : rows) {
        if (!(row.KW >= need)) continue;
        if (chosen && row.KW != chosen->KW) break;
        chosen = std::move(row);
    }
    return chosen;
}

// The ratings (kW) of a table's rows of one speed class, in the order they were added.
std::vector<float> Ratings(const std::string& sql, const SqlParams& params) {
    std::vector<float> ratings;
    SqlReader reader = SqlQuery::ExecuteReader(sql, params);
    while (reader.Read()) ratings.push_back(reader.GetFloat(0));
    reader.Close();
    return ratings;
}

}  // namespace

std::optional<sMotor> Motor::SelectMotor(const std::string& type, std::int32_t speed, float PNmin) {
    return Smallest(SelectWhere({{"type", AreaClass::ToMotorClass(type)}, {"rpm", speed}}), KiloWatts(PNmin));
}

std::optional<sMotorSafeArea> MotorSafeArea::SelectMotor(std::int32_t speed, float PNmin) {
    return Smallest(SelectWhere({{"rpm", speed}}), KiloWatts(PNmin));
}

void Motor::SetPowerOptions(ComboBox& comboBox, const std::string& AreaClassification, std::int32_t Speed, float PBHP) {
    SetPowerOptions(comboBox, AreaClassification, Speed, PBHP, DefaultUnits::Power);
}

void Motor::SetPowerOptions(ComboBox& comboBox, const std::string& AreaClassification, std::int32_t Speed, float PBHP,
                            const std::string& unit) {
    comboBox.Clear();
    const std::vector<float> ratings =
        AreaClassification == AreaClass::SafeArea
            ? Ratings("SELECT \"KW\" FROM \"MotorSafeArea\" WHERE \"rpm\" = ? ORDER BY rowid", {Speed})
            : Ratings("SELECT \"KW\" FROM \"Motors\" WHERE \"type\" = ? AND \"rpm\" = ? ORDER BY rowid",
                      {AreaClass::ToMotorClass(AreaClassification), Speed});
    const float need = KiloWatts(PBHP);
    for (const float rating : ratings) {
        if (!(rating >= need)) continue;
        comboBox.AddItem(Maths::FormatedString(Conversion::BackConvert(rating, unit), 2) + " " + unit);
    }
    comboBox.SetSelectedIndex(-1);  // the user picks a rating; none is preset
}

sMotorSpec Motor::GetMotorSpec(float Q, float H, float V, float density, float EffPump, float EffMotor, float cos_phi) {
    sMotorSpec spec;
    spec.PH = static_cast<float>(static_cast<double>(density) * 9.81 * Q * H / 3600.0);
    spec.PBHP = static_cast<float>(static_cast<double>(spec.PH) / EffPump);
    spec.Pout = static_cast<float>(static_cast<double>(spec.PBHP) / kTransmission);
    spec.Pin = static_cast<float>(static_cast<double>(spec.Pout) / EffMotor);
    spec.AbsorbedCurrent =
        static_cast<float>(static_cast<double>(spec.Pin) / (std::sqrt(3.0) * static_cast<double>(V) * cos_phi));
    spec.EffTotal = static_cast<float>(static_cast<double>(EffPump) * kTransmission * EffMotor);
    return spec;
}

}  // namespace korvane
