// How a pump's five curves are laid out in the columns of a "Pumps" row.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/catalogue/detail/PumpCurveColumns.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/hydraulics/sPumpCurve.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

// The number goes in as given, with no offset, so 0 gives "Curve0_" and 4 gives "Curve4_". Writing
// and reading both build their column names from this prefix, so a change here must match the
// columns of the stored table.
std::string Prefix(std::int32_t i) {
    return "Curve" + std::to_string(i) + "_";
}

// The values of one field of a curve: a scalar, an array, or the Efficiency zeros.
void AppendValues(const sPumpCurve& curve, const PumpCurveField& field, std::vector<float>& values) {
    for (std::int32_t k = 0; k < field.Count; ++k) values.push_back(field.Value(curve, k));
}

void AppendPairs(const sPumpCurve& curve, const PumpCurveField& field, const std::string& prefix,
                 std::vector<std::pair<std::string, float>>& pairs) {
    for (std::int32_t k = 0; k < field.Count; ++k)
        pairs.emplace_back(field.ColumnName(prefix, k), field.Value(curve, k));
}

}  // namespace

// The first member pointer that is set decides where the value comes from. A scalar ignores k; for
// an array k is the index and is not checked, so callers keep it below Count.
float PumpCurveField::Value(const sPumpCurve& curve, std::int32_t k) const {
    if (Scalar != nullptr) return curve.*Scalar;
    if (Array5 != nullptr) return (curve.*Array5)[static_cast<std::size_t>(k)];
    if (Array10 != nullptr) return (curve.*Array10)[static_cast<std::size_t>(k)];
    return 0.0f;  // Efficiency: kept in the file, never computed from
}

// Picks the member in the same order as Value, but gives null for a field without storage, which
// tells ReadPumpCurve to skip the column.
float* PumpCurveField::Target(sPumpCurve& curve, std::int32_t k) const {
    if (Scalar != nullptr) return &(curve.*Scalar);
    if (Array5 != nullptr) return &(curve.*Array5)[static_cast<std::size_t>(k)];
    if (Array10 != nullptr) return &(curve.*Array10)[static_cast<std::size_t>(k)];
    return nullptr;
}

// Only array fields get an index: with prefix "Curve2_" and k = 3 the result is "Curve2_", the
// field's Name, then "3", while a scalar ends after its Name.
std::string PumpCurveField::ColumnName(const std::string& prefix, std::int32_t k) const {
    std::string name = prefix + std::string(Name);
    if (!IsScalar()) name += std::to_string(k);
    return name;
}

// The values carry no column names, so their position is their only link to a column: the order of
// kPumpCurveFields, then k within a field.
std::vector<float> sPumpCurve::SqlInsertCurves() const {
    std::vector<float> values;
    values.reserve(kPumpCurveColumnCount);
    for (const PumpCurveField& field : kPumpCurveFields) AppendValues(*this, field, values);
    return values;
}

std::vector<std::pair<std::string, float>> sPumpCurve::SqlUpdateCurves(std::int32_t i) const {
    std::vector<std::pair<std::string, float>> pairs;
    pairs.reserve(kPumpCurveColumnCount);
    const std::string prefix = Prefix(i);
    for (const PumpCurveField& field : kPumpCurveFields) AppendPairs(*this, field, prefix, pairs);
    return pairs;
}

// The caller owns `ordinals`, where a negative entry means not looked up yet. Entries are indexed
// by column position and not by curve number, so a filled cache fits only the same `i` and the
// same column layout.
void detail::ReadPumpCurve(const SqlReader& reader, sPumpCurve& curve, std::int32_t i, PumpCurveOrdinals& ordinals) {
    std::size_t c = 0;
    for (const PumpCurveField& field : kPumpCurveFields) {
        // c advances in the loop header so that skipped columns count too and each column keeps
        // its own slot in `ordinals`.
        for (std::int32_t k = 0; k < field.Count; ++k, ++c) {
            float* target = field.Target(curve, k);
            if (target == nullptr) continue;  // Efficiency
            std::int32_t& ordinal = ordinals[c];
            if (ordinal < 0) ordinal = reader.Ordinal(field.ColumnName(Prefix(i), k));
            SqlValue value = reader.Item(ordinal);
            // The column name is only spelled out for the error of a value that is not a number.
            *target =
                value.IsDouble() || value.IsInteger() ? value.ToFloat() : value.ToFloat(field.ColumnName(Prefix(i), k));
        }
    }
}

void sPumpCurve::SqlReadCurves(const SqlReader& reader, std::int32_t i) {
    PumpCurveOrdinals ordinals;
    // Without this fill, ReadPumpCurve could take leftover contents for ordinals already found.
    ordinals.fill(-1);
    ReadPumpCurve(reader, *this, i, ordinals);
}

// Curves follow one another whole: with n values per curve, value c of curve i sits at i * n + c.
std::vector<float> sPump::SqlInsertCurves() const {
    std::vector<float> values;
    values.reserve(5 * kPumpCurveColumnCount);
    for (const sPumpCurve& curve : pumpCurves) {
        std::vector<float> one = curve.SqlInsertCurves();
        values.insert(values.end(), one.begin(), one.end());
    }
    return values;
}

std::vector<std::pair<std::string, float>> sPump::SqlUpdateCurves() const {
    std::vector<std::pair<std::string, float>> pairs;
    pairs.reserve(5 * kPumpCurveColumnCount);
    for (std::size_t i = 0; i < pumpCurves.size(); ++i) {
        // The index in pumpCurves becomes the number in the column name, and SqlReadCurves relies
        // on the same numbering.
        auto one = pumpCurves[i].SqlUpdateCurves(static_cast<std::int32_t>(i));
        pairs.insert(pairs.end(), std::make_move_iterator(one.begin()), std::make_move_iterator(one.end()));
    }
    return pairs;
}

// Curves are overwritten in place one by one, so if a read throws, the earlier ones already hold
// the new values.
void sPump::SqlReadCurves(const SqlReader& reader) {
    for (std::size_t i = 0; i < pumpCurves.size(); ++i)
        pumpCurves[i].SqlReadCurves(reader, static_cast<std::int32_t>(i));
}

}  // namespace korvane
