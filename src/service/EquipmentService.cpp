/*
 * Looks up one pump and gathers the data of its set into a JSON document. Lookup first checks the
 * sizes that need no catalogue, then finds the pump and refuses the requests that do not suit its
 * type. Each part is added only when the type has it or the request asks for it, so the keys of
 * the document vary.
 */
#include "service/EquipmentService.hpp"

#include "service/RequestError.hpp"
#include "service/SelectService.hpp"

#include "korvane/korvane.hpp"

namespace korvane {

namespace {

// "fits" is false when no plate of the table is large enough and the first one stands in.
template <typename Plate>
Json PlateJson(const std::optional<Plate>& b, float L1, float L2) {
    // Nothing found gives null, so the "baseplate" key is still present and tells the reader that
    // the question was asked.
    if (!b) return nullptr;
    // Both dimensions must suffice: if 1000 by 500 is required, a plate of 1200 by 400 does not
    // fit.
    return Json{{"fits", b->l1 >= L1 && b->l2 >= L2},
                {"BasePlateNumber", JsonFloat(b->BasePlateNumber)},
                {"NumberOfHolesPerSide", b->NumberOfHolesPerSide},
                {"l1", JsonFloat(b->l1)},
                {"l2", JsonFloat(b->l2)},
                {"l3", JsonFloat(b->l3)},
                {"l4", JsonFloat(b->l4)},
                {"l5", JsonFloat(b->l5)},
                {"l6", JsonFloat(b->l6)},
                {"Weight", JsonFloat(b->Weight)}};
}

}  // namespace

Json EquipmentService::Lookup(const sEquipmentRequest& r) {
    if (r.shafts && (r.shafts->first <= 0 || r.shafts->second <= 0))
        throw RequestError("shafts", "the diameters must be above 0");
    // These are floating-point values, unlike the shaft diameters, so the test is negated to
    // refuse NaN as well.
    if (r.baseplate && !(r.baseplate->first > 0 && r.baseplate->second > 0))
        throw RequestError("baseplate", "the dimensions must be above 0");
    std::optional<double> length;
    if (r.length) {
        // Converted once to the working unit, metres, so that the check, the printed length and
        // the weight all use the same figure.
        length = Quantities::Working(*r.length, Quantity::Length, "length");
        if (!(*length > 0)) throw RequestError("length", "the pump length must be above 0");
    }

    const sPump pump = SelectService::FindPump(r.name);
    // Decides two things: whether a baseplate may be asked for and whether dimensions and bearings
    // are written. For other types those two keys are absent, not null.
    const bool overhung = pump.type == "OH1" || pump.type == "OH2";
    if (r.baseplate && !overhung) throw RequestError("baseplate", "baseplates are chosen for OH1 and OH2 pumps only");
    if (length && pump.type != "VS4") throw RequestError("length", "the weight by length is for VS4 pumps only");

    // "Weight" covers the pump, the coupling and the baseplate alike, as units go by key name at
    // whatever depth the key stands.
    Json doc = JsonDocument::New(Json{{"Weight", "kg"}, {"weightVS4", "kg"}, {"length", "m"}});
    doc["name"] = pump.GetPumpName();
    doc["type"] = pump.type;
    doc["model"] = pump.GetModel();
    if (overhung) {
        const sPumpDimensionOH d = pump.GetPumpDimensionOH();
        doc["dimensions"] = Json{{"PhiInlet", d.PhiInlet}, {"PhiOutlet", d.PhiOutlet}, {"Weight", JsonFloat(d.Weight)},
                                 {"d", JsonFloat(d.d)},    {"f", JsonFloat(d.f)},      {"a", JsonFloat(d.a)},
                                 {"L5", JsonFloat(d.L5)},  {"h1", JsonFloat(d.h1)},    {"h2", JsonFloat(d.h2)}};
        const sTechnicalOH t = pump.GetTechnicalOH();
        doc["bearings"] =
            Json{{"BearingSizeMotorSide", t.BearingSizeMotorSide}, {"BearingSizePumpSide", t.BearingSizePumpSide}};
    }
    if (r.shafts) {
        // The first diameter is the motor's and the second the pump's, and the test for "fits"
        // keeps that order. For shafts of 48 and 40 mm, bores of 55 and 42 fit, while 55 and 38 do
        // not.
        const auto c = Couplings::SelectCoupling(r.shafts->first, r.shafts->second);
        // "fits" is false when no coupling takes both shafts and the smallest stands in.
        doc["coupling"] =
            c ? Json{{"fits", c->MotorSideBoreDia >= r.shafts->first && c->PumpSideBoreDia >= r.shafts->second},
                     {"size", c->size},
                     {"TkN", c->TkN},
                     {"MotorSideBoreDia", c->MotorSideBoreDia},
                     {"PumpSideBoreDia", c->PumpSideBoreDia},
                     {"SpacerLZ", c->SpacerLZ},
                     {"SpacerBetweenShaft", c->SpacerBetweenShaft},
                     {"Weight", JsonFloat(c->Weight)}}
              : Json(nullptr);
    }
    if (r.baseplate) {
        // Narrowed before the search, so that the table lookup and the "fits" test compare against
        // the same single-precision numbers.
        const auto L1 = static_cast<float>(r.baseplate->first), L2 = static_cast<float>(r.baseplate->second);
        doc["baseplate"] = pump.type == "OH1" ? PlateJson(BasePlateOH1::SelectBasePlate(L1, L2), L1, L2)
                                              : PlateJson(BasePlateOH2::SelectBasePlate(L1, L2), L1, L2);
    }
    if (length) {
        doc["length"] = JsonFloat(static_cast<float>(*length));
        doc["weightVS4"] = JsonFloat(pump.GetWeightVS4(static_cast<float>(*length)));
    }
    return doc;
}

}  // namespace korvane
