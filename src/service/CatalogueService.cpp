/*
 * Reads pumps and table counts from the open catalogue and shapes the answers as JSON. ListPumps
 * and CountTables do the reading; ListJson and InfoJson format what these return, so the query
 * runs first and its result is passed on. PumpFileEntry is the common form of a pump with its
 * curves: ShowJson puts units and a name around it, and PumpFile collects one for each pump.
 */
#include "service/CatalogueService.hpp"

#include <algorithm>

namespace korvane {

namespace {

// The keys are those PumpFileEntry writes for the speed and the curve fields, so a field renamed
// there must be renamed here too.
Json CurveUnits() {
    return Json{{"speed", "rpm"},      {"ImpSize", "mm"}, {"Q", "m3/h"},     {"H", "m"},
                {"QPower", "m3/h"},    {"Power", "kW"},   {"QNPSH", "m3/h"}, {"NPSH", "m"},
                {"ImpSizeNPSH", "mm"}, {"QBEP", "m3/h"},  {"HBEP", "m"},     {"BEP", "%"}};
}

}  // namespace

std::vector<sPump> CatalogueService::ListPumps(const sPumpListRequest& r) {
    std::vector<sPump> out;
    // An absent speed lets each pump through, but a given speed of 0 still filters, because the
    // test is for presence and not for the value.
    for (auto& p : Pumps::GetAllDetails())
        if ((r.type.empty() || p.type == r.type) && (!r.speed || p.speed == *r.speed)) out.push_back(std::move(p));
    return out;
}

Json CatalogueService::ListJson(const std::vector<sPump>& pumps) {
    Json doc = JsonDocument::New(Json{{"speed", "rpm"}, {"impellers", "mm"}});
    Json list = Json::array();
    for (const auto& p : pumps) {
        Json imps = Json::array();
        // A slot with impeller size 0 is left out wherever it stands: sizes 200, 0, 180 are listed
        // as 200, 180. PumpFileEntry differs, as it drops trailing slots only.
        for (const auto& c : p.pumpCurves)
            if (c.ImpSize != 0) imps.push_back(JsonFloat(c.ImpSize));
        list.push_back(Json{{"name", p.GetPumpName()},
                            {"type", p.type},
                            {"model1", p.model1},
                            {"model2", p.model2},
                            {"suffix", p.suffix},
                            {"speed", p.speed},
                            {"size1", p.size1},
                            {"size2", p.size2},
                            {"impellers", imps}});
    }
    doc["pumps"] = std::move(list);
    return doc;
}

Json CatalogueService::ShowJson(const sPump& pump) {
    Json doc = JsonDocument::New(CurveUnits());
    doc["name"] = pump.GetPumpName();
    // Merges the entry's keys into the document. The entry has no "name" of its own, so the one
    // set above is kept.
    doc.update(PumpFileEntry(pump));
    return doc;
}

bool CatalogueService::IsEmptyCurve(const sPumpCurve& c) {
    // The test is for exact zeros. The best-efficiency figures and ImpSizeNPSH are not looked at,
    // so a slot holding nothing but those counts as empty.
    const auto zero = [](const auto& a) { return std::all_of(a.begin(), a.end(), [](float v) { return v == 0; }); };
    return c.ImpSize == 0 && zero(c.Q) && zero(c.H) && zero(c.QPower) && zero(c.Power) && zero(c.QNPSH) && zero(c.NPSH);
}

Json CatalogueService::PumpFileEntry(const sPump& pump) {
    Json curves = Json::array();
    // Counts down from the last of the five slots to the first one with data. An empty slot
    // between filled ones is kept so that later curves hold their position: with slots 0 and 2
    // filled, used ends at 3 and slot 1 is written with its zeros.
    std::size_t used = 5;
    while (used > 0 && IsEmptyCurve(pump.pumpCurves[used - 1])) --used;
    for (std::size_t k = 0; k < used; ++k) {
        const sPumpCurve& c = pump.pumpCurves[k];
        // Only the two NPSH arrays are limited to this point count; the flow, head and power
        // arrays are passed whole.
        const auto n = static_cast<std::size_t>(c.GetNumNPSHPoints());
        curves.push_back({{"ImpSize", JsonFloat(c.ImpSize)},
                          {"Q", JsonFloats(c.Q)},
                          {"H", JsonFloats(c.H)},
                          {"QPower", JsonFloats(c.QPower)},
                          {"Power", JsonFloats(c.Power)},
                          {"QNPSH", JsonFloats(c.QNPSH, n)},
                          {"NPSH", JsonFloats(c.NPSH, n)},
                          {"ImpSizeNPSH", JsonFloat(c.ImpSizeNPSH)},
                          {"QBEP", JsonFloat(c.QBEP)},
                          {"HBEP", JsonFloat(c.HBEP)},
                          {"BEP", JsonFloat(c.BEP)}});
    }
    Json p = Json::object();
    p["type"] = pump.type;
    p["model1"] = pump.model1;
    p["model2"] = pump.model2;
    p["suffix"] = pump.suffix;
    p["speed"] = pump.speed;
    p["size1"] = pump.size1;
    p["size2"] = pump.size2;
    p["curves"] = std::move(curves);
    return p;
}

Json CatalogueService::PumpFile(const std::vector<sPump>& pumps) {
    Json list = Json::array();
    for (const auto& p : pumps) list.push_back(PumpFileEntry(p));
    return Json{{"pumps", std::move(list)}};
}

TableCounts CatalogueService::CountTables() {
    TableCounts counts;
    // Keeps the first error while the loop goes on. With one readable table among several, the
    // result has one count and the others empty; only when none can be read is this error thrown.
    std::optional<DatabaseError> failure;
    bool any = false;
    for (const auto& t : DataBase::TableNames()) {
        // Table names are the library's own constants, never user text.
        std::optional<std::int32_t> n;
        try {
            n = SqlQuery::ExecuteInt("SELECT COUNT(*) FROM " + SqlQuery::QuoteName(t));
            any = true;
        } catch (const DatabaseError& e) {
            // An older file may lack a table; it is reported as missing.
            if (!failure) failure = e;
        }
        // Added after a failure as well, with n still empty, so the result has an entry for each
        // table name, in the same order.
        counts.emplace_back(t, n);
    }
    // No table at all: not a catalogue, or not a database file.
    if (!any && failure) throw *failure;
    return counts;
}

Json CatalogueService::InfoJson(const std::string& file, const TableCounts& counts) {
    Json tables = Json::object();
    // Tests whether a count is present, not its value: an empty table gives 0, a missing one null.
    for (const auto& [t, n] : counts) tables[t] = n ? Json(*n) : Json(nullptr);
    Json doc = JsonDocument::New();
    doc["catalogue"] = file;
    doc["tables"] = std::move(tables);
    return doc;
}

Json CatalogueService::PumpImportJson(const std::string& file, std::int32_t added, std::int32_t replaced) {
    Json doc = JsonDocument::New();
    doc["file"] = file;
    doc["added"] = added;
    doc["replaced"] = replaced;
    return doc;
}

Json CatalogueService::TableImportJson(const std::string& table, const std::string& file, std::int32_t rows) {
    Json doc = JsonDocument::New();
    doc["table"] = table;
    doc["file"] = file;
    doc["rows"] = rows;
    return doc;
}

Json CatalogueService::CheckJson(const std::vector<std::string>& messages) {
    Json doc = JsonDocument::New();
    doc["messages"] = messages;
    return doc;
}

}  // namespace korvane
