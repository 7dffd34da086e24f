/*
 * Keeps the label and unit of the known fields in one table and hands it out whole, by single
 * entry or as a JSON object. Of and ToJson both read the table through All, so a new row reaches
 * either without further changes. Names are matched exactly, case included: "Speed" and "speed",
 * or "L5" and "l5", are separate rows.
 */
#include "service/FieldLabels.hpp"

#include <algorithm>

namespace korvane {

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Each field name must occur once: with a duplicate, Of would return the first row
// while ToJson kept the last. The unit must fit how the value is stored: "ShaftPower" is in W and
// marked "power" for conversion, while "KW" is already in kW and has that as its fixed unit.
const std::vector<sFieldLabel>& FieldLabels::All() {
    // Quantities that follow the reader's units are in their working units in the documents: powers in W,
    // flows in m3/h, heads in m. Catalogue dimensions are millimetres, the catalogue drawings' letters kept.
    static const std::vector<sFieldLabel> table = {
        // the motor
        {"ShaftPower", "shaft power", "power"},
        {"PNmin", "least motor power", "power"},
        {"KW", "motor rating", "kW"},
        {"Frame", "frame", ""},
        {"rpm", "speed class", "rpm"},
        {"Speed", "rated speed", "rpm"},
        {"IN", "rated current", "A"},
        {"IS_IN", "starting current", "x rated"},
        {"Weight", "weight", "kg"},
        {"PhiD", "motor shaft diameter", "mm"},
        {"k", "motor length k", "mm"},
        {"area", "area class", ""},
        // the pump's dimensions and bearings
        {"PhiInlet", "inlet nozzle", "mm"},
        {"PhiOutlet", "outlet nozzle", "mm"},
        {"d", "shaft diameter d", "mm"},
        {"f", "dimension f", "mm"},
        {"a", "dimension a", "mm"},
        {"L5", "dimension L5", "mm"},
        {"h1", "shaft height h1", "mm"},
        {"h2", "dimension h2", "mm"},
        {"BearingSizeMotorSide", "bearing, motor side", ""},
        {"BearingSizePumpSide", "bearing, pump side", ""},
        // the coupling and the baseplate
        {"size", "coupling size", ""},
        {"TkN", "rated torque", "Nm"},
        {"MotorSideBoreDia", "bore, motor side", "mm"},
        {"PumpSideBoreDia", "bore, pump side", "mm"},
        {"SpacerLZ", "spacer length LZ", "mm"},
        {"SpacerBetweenShaft", "gap between shafts", "mm"},
        {"BasePlateNumber", "baseplate number", ""},
        {"NumberOfHolesPerSide", "holes per side", ""},
        {"l1", "length l1", "mm"},
        {"l2", "width l2", "mm"},
        {"l3", "dimension l3", "mm"},
        {"l4", "dimension l4", "mm"},
        {"l5", "dimension l5", "mm"},
        {"l6", "dimension l6", "mm"},
        {"length", "pump length", "m"},
        {"weightVS4", "weight at that length", "kg"},
        // the rating
        {"ImpSize", "impeller", "mm"},
        {"Efficiency", "efficiency", "%"},
        {"Power", "shaft power (water)", "power"},
        {"PowerRated", "shaft power", "power"},
        {"NPSHRequired", "NPSH required", "head"},
        {"NPSHMargin", "NPSH margin", "head"},
        {"HeadReserve", "head reserve", "head"},
        {"QBEP", "best-efficiency flow", "flow"},
        {"HBEP", "best-efficiency head", "head"},
        {"BEP", "best efficiency", "%"},
        {"ShutOffHead", "shut-off head", "head"},
        {"Qmin", "rated curve from", "flow"},
        {"Qmax", "rated curve to", "flow"},
        {"QAllowableMin", "allowable flow from", "flow"},
        {"QAllowableMax", "allowable flow to", "flow"},
        {"speed", "speed", "rpm"},
        {"motor", "motor rating", "kW"},
        {"energy", "energy a year", "kWh"},
        {"energyCost", "energy cost a year", ""},
        {"price", "price of the set", ""},
        {"flags", "defects", ""},
        {"type", "type", ""},
        // a project's own texts
        {"ProjectInformation.ProjectNo", "project number", ""},
        {"ProjectInformation.ProjectName", "project name", ""},
        {"ProjectInformation.Client", "client", ""},
        {"ProjectInformation.OrderNo", "order number", ""},
        {"ProjectInformation.RevNo", "revision", ""},
        {"CustomerInformation.Name", "customer", ""},
        {"CustomerInformation.Address", "address", ""},
        {"CustomerInformation.Tel", "telephone", ""},
        {"CustomerInformation.Fax", "fax", ""},
        {"CustomerInformation.ContactPerson", "contact", ""},
        {"Offer.Delivery", "delivery", ""},
        {"Offer.Terms", "terms", ""},
        {"Offer.TestStandard", "performance test", ""},
        {"Offer.PreparedBy", "prepared by", ""},
    };
    return table;
}

// Searches the table from the start and returns a copy, which the caller may change without
// touching the table.
sFieldLabel FieldLabels::Of(std::string_view field) {
    const auto& all = All();
    const auto it = std::find_if(all.begin(), all.end(), [field](const sFieldLabel& l) { return l.field == field; });
    // An unknown field is no error: "Foo" comes back as field "Foo", label "Foo" and an empty
    // unit. The view is copied into strings, so the result does not depend on the caller's text
    // staying alive.
    if (it == all.end()) return {std::string(field), std::string(field), ""};
    return *it;
}

Json FieldLabels::ToJson() {
    // Starts as an object rather than null, so the result would be {} even with no rows.
    Json out = Json::object();
    // A dotted name such as "Offer.Terms" stays one flat key and is not split into nested objects.
    for (const auto& l : All()) out[l.field] = Json{{"label", l.label}, {"unit", l.unit}};
    return out;
}

}  // namespace korvane
