/*
 * Converts a sProject to JSON text and back, and changes single fields by name. A Fields overload
 * for each record lists its members, and three visitors walk those lists: Writer builds JSON,
 * Reader::Visit fills a record and Reader::Probe looks up a name. Read goes through Parse and
 * Write through Format, which gives the file the lower of two version numbers that can hold its
 * values. SetField uses both directions in memory: item to JSON, one value replaced, JSON back to
 * an item. The functions keep no state between calls and return new objects, so a failure leaves
 * the caller's project as it was.
 */
#include "korvane/project/ProjectFile.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "korvane/Error.hpp"
#include "korvane/JsonNesting.hpp"
#include "korvane/import/detail/ImportFile.hpp"
#include "korvane/project/ItemRating.hpp"
#include "korvane/units/TextFile.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

using Json = nlohmann::ordered_json;

// Each record lists its fields once, in file order; the writer and the reader walk the same list.
template <class V>
void Fields(V& v, sProjectInformation& r) {
    // The quoted name is the JSON key and part of the paths that SetField takes. Renaming one
    // makes files that hold the old key fail as having an unknown field. The order of the calls is
    // the order in the file, because ordered_json keeps insertion order.
    v("ProjectNo", r.ProjectNo);
    v("ProjectName", r.ProjectName);
    v("Client", r.Client);
    v("OrderDate", r.OrderDate);
    v("OrderNo", r.OrderNo);
    v("ItemNo", r.ItemNo);
    v("RevNo", r.RevNo);
    v("ArrangementTime", r.ArrangementTime);
}

template <class V>
void Fields(V& v, sCustomerInformation& r) {
    v("Name", r.Name);
    v("Address", r.Address);
    v("Tel", r.Tel);
    v("Fax", r.Fax);
    v("ContactPerson", r.ContactPerson);
    v("LogoFileName", r.LogoFileName);
}

template <class V>
void Fields(V& v, sProjectPumpType& r) {
    v("PumpSubject", r.PumpSubject);
    v("PumpType", r.PumpType);
    v("QTY", r.QTY);
    v("OutputFileName", r.OutputFileName);
    v("Installation", r.Installation);
    v("MonitoringSystem", r.MonitoringSystem);
    v("ImpellerType", r.ImpellerType);
}

template <class V>
void Fields(V& v, sProjectProcessData& r) {
    v("RatedFlow", r.RatedFlow);
    v("UnitRatedFlow", r.UnitRatedFlow);
    v("DiffHead", r.DiffHead);
    v("UnitDiffHead", r.UnitDiffHead);
    v("Speed", r.Speed);
    v("Density", r.Density);
    v("UnitDensity", r.UnitDensity);
    v("Viscosity", r.Viscosity);
    v("UnitViscosity", r.UnitViscosity);
    v("NPSHa", r.NPSHa);
    v("UnitNPSHa", r.UnitNPSHa);
    v("FluidName", r.FluidName);
    v("FluidTemp", r.FluidTemp);
    v("UnitFluidTemp", r.UnitFluidTemp);
    v("PumpLength", r.PumpLength);
    v("UnitPumpLength", r.UnitPumpLength);
    v("Continuity", r.Continuity);
    v("SuctionPressureMax", r.SuctionPressureMax);
    v("UnitSuctionPressureMax", r.UnitSuctionPressureMax);
    v("DischargePressure", r.DischargePressure);
    v("UnitDischargePressure", r.UnitDischargePressure);
    v("Options", r.Options);
}

template <class V>
void Fields(V& v, sProjectSiteConditions& r) {
    v("AmbTemperature", r.AmbTemperature);
    v("UnitAmbTemperature", r.UnitAmbTemperature);
    v("Altitude", r.Altitude);
    v("UnitAltitude", r.UnitAltitude);
    v("Humidity", r.Humidity);
}

template <class V>
void Fields(V& v, sProjectMotorData& r) {
    v("DriverType", r.DriverType);
    v("Speed", r.Speed);
    v("AreaClassification", r.AreaClassification);
    v("IngressProtection", r.IngressProtection);
    v("InsulationClass", r.InsulationClass);
    v("VoltageOption", r.VoltageOption);
    v("Connection", r.Connection);
    v("Manufacturer", r.Manufacturer);
    v("MotorProtection", r.MotorProtection);
    v("Mounting", r.Mounting);
    v("DriverSuppliedBy", r.DriverSuppliedBy);
    v("AntiCondensateHeater", r.AntiCondensateHeater);
    v("PTC3", r.PTC3);
    v("bCheckValve", r.bCheckValve);
    v("bSensors", r.bSensors);
    v("bTemperatureWinding", r.bTemperatureWinding);
    v("bHumidity", r.bHumidity);
    v("bWater", r.bWater);
    v("bUpperBearingTemp", r.bUpperBearingTemp);
    v("bLowerBearingTemp", r.bLowerBearingTemp);
    v("DeratingFactor", r.DeratingFactor);
    v("RecommendedPower", r.RecommendedPower);
    v("bMotorSizingBasedOnEndCurve", r.bMotorSizingBasedOnEndCurve);
}

template <class V>
void Fields(V& v, sProjectSelector& r) {
    v("SelectedPumpName", r.SelectedPumpName);
    v("bShowQmin", r.bShowQmin);
    v("bShowQmax", r.bShowQmax);
    v("bShowWaterNPSH", r.bShowWaterNPSH);
    v("BalancingGrade", r.BalancingGrade);
    v("FB", r.FB);
    v("SelectedCouplingSize", r.SelectedCouplingSize);
}

template <class V>
void Fields(V& v, sProjectShaftSealingSystem& r) {
    v("type", r.type);
    v("APIPlan", r.APIPlan);
    v("DesignationCode", r.DesignationCode);
    v("SealManufacturer", r.SealManufacturer);
}

template <class V>
void Fields(V& v, sProjectMaterial& r) {
    v("Part", r.Part);
    v("Material", r.Material);
}

template <class V>
void Fields(V& v, sProjectMaterials& r) {
    v("PumpMaterial", r.PumpMaterial);
    v("SealMaterial", r.SealMaterial);
    v("CouplingMaterial", r.CouplingMaterial);
    v("MotorMaterial", r.MotorMaterial);
    v("CouplingManufacturer", r.CouplingManufacturer);
    v("BaseplateMaterial", r.BaseplateMaterial);
    v("BearingLubrication", r.BearingLubrication);
}

template <class V>
void Fields(V& v, sProjectSparePartItem& r) {
    v("PartName", r.PartName);
    v("PartNo", r.PartNo);
    v("StartUp", r.StartUp);
    v("FiveYears", r.FiveYears);
    v("Price", r.Price);
}

template <class V>
void Fields(V& v, sProjectSpareParts& r) {
    v("SparePart", r.SparePart);
    v("bSelectRecommended", r.bSelectRecommended);
}

template <class V>
void Fields(V& v, sProjectScopeOfSupply& r) {
    v("SelectAll", r.SelectAll);
    v("items", r.items);
}

template <class V>
void Fields(V& v, sProjectItemPrice& r) {
    v("Tag", r.Tag);
    v("UnitPrice", r.UnitPrice);
    v("Discount", r.Discount);
    v("Options", r.Options);
}

template <class V>
void Fields(V& v, sProjectOffer& r) {
    v("Calendar", r.Calendar);
    v("Paper", r.Paper);
    v("PriceList", r.PriceList);
    v("ValidUntil", r.ValidUntil);
    v("Delivery", r.Delivery);
    v("Terms", r.Terms);
    v("TestStandard", r.TestStandard);
    v("PreparedBy", r.PreparedBy);
}

template <class V>
void Fields(V& v, sProjectDutyPoint& r) {
    v("Name", r.Name);
    v("Flow", r.Flow);
    v("Head", r.Head);
}

template <class V>
void Fields(V& v, sProjectArrangement& r) {
    v("Running", r.Running);
    v("Standby", r.Standby);
    v("Connection", r.Connection);
    v("bVariableSpeed", r.bVariableSpeed);
    v("MinSpeed", r.MinSpeed);
    v("MaxSpeed", r.MaxSpeed);
    v("Impeller", r.Impeller);
    v("StaticHead", r.StaticHead);
    v("UnitStaticHead", r.UnitStaticHead);
    v("Profile", r.Profile);
    v("Tariff", r.Tariff);
}

template <class V>
void Fields(V& v, sProjectLiquid& r) {
    v("bWater", r.bWater);
    v("VapourPressure", r.VapourPressure);
    v("UnitVapourPressure", r.UnitVapourPressure);
}

template <class V>
void Fields(V& v, sProjectSuction& r) {
    v("Pressure", r.Pressure);
    v("UnitPressure", r.UnitPressure);
    v("Level", r.Level);
    v("UnitLevel", r.UnitLevel);
    v("Losses", r.Losses);
    v("UnitLosses", r.UnitLosses);
}

template <class V>
void Fields(V& v, sProjectBasis& r) {
    v("Frequency", r.Frequency);
    v("Units", r.Units);
    v("bBothUnits", r.bBothUnits);
    v("NPSHRatio", r.NPSHRatio);
}

// The fields of version 2 in the records that had fields before: a file of version 1 leaves them out.
constexpr const char* kItemFields2[] = {"DutyPoints", "Arrangement", "Liquid", "Suction", "Frequency", "NPSHRatio"};

template <class V>
void Fields(V& v, sProjectItem& r) {
    v("PumpType", r.PumpType);
    v("ProcessData", r.ProcessData);
    v("SiteConditions", r.SiteConditions);
    v("MotorData", r.MotorData);
    v("Selector", r.Selector);
    v("ShaftSealingSystem", r.ShaftSealingSystem);
    v("Materials", r.Materials);
    v("SpareParts", r.SpareParts);
    v("ScopeOfSupply", r.ScopeOfSupply);
    v("bCanExport", r.bCanExport);
    v("Price", r.Price);
    // This field and the five after it are named again in kItemFields2 and tested in
    // NeedsVersion2, and the three places must agree. A field absent from kItemFields2 would turn
    // up in version 1 files; one absent from NeedsVersion2 could be erased by Format while it
    // holds a value.
    v("DutyPoints", r.DutyPoints);
    v("Arrangement", r.Arrangement);
    v("Liquid", r.Liquid);
    v("Suction", r.Suction);
    v("Frequency", r.Frequency);
    v("NPSHRatio", r.NPSHRatio);
}

template <class V>
void Fields(V& v, sProject& r) {
    // The key "version" is not listed, as it belongs to the file and not to the project: Format
    // writes it before this walk and Parse removes it beforehand.
    v("ProjectInformation", r.ProjectInformation);
    v("CustomerInformation", r.CustomerInformation);
    v("ProjectItems", r.ProjectItems);
    v("Offer", r.Offer);
    v("Basis", r.Basis);
}

// Whether an item holds anything of version 2: a file of one pump at one duty point at 50 Hz stays version 1,
// readable by every program that reads project files.
bool NeedsVersion2(const sProjectItem& item) {
    // A default-built item is the yardstick for the nested records. An item with one further duty
    // point, or with its Frequency filled in, already needs version 2.
    const sProjectItem fresh;
    return !item.DutyPoints.empty() || item.Arrangement != fresh.Arrangement || item.Liquid != fresh.Liquid ||
           item.Suction != fresh.Suction || !item.Frequency.empty() || !item.NPSHRatio.empty();
}

std::int32_t VersionOf(const sProject& project) {
    // A changed basis settles the matter without looking at the items. A project with the default
    // basis and no items is version 1.
    if (project.Basis != sProjectBasis()) return 2;
    for (const auto& item : project.ProjectItems)
        if (NeedsVersion2(item)) return 2;
    return 1;
}

// Shared by the writer, the reader and SetField, so an overlong text gets the same message
// everywhere. The size is in bytes, not characters: a text in Persian script reaches the limit in
// about half as many letters as an English one.
std::string TooLong(const std::string& text) {
    return "a text of " + std::to_string(text.size()) + " bytes; a field holds at most " +
           std::to_string(ProjectFile::MaxTextBytes);
}

// The first text in j that the writer cannot write (not UTF-8) or a reader would refuse (too long): its
// path and the problem.
std::optional<std::string> BadText(const Json& j, const std::string& path) {
    // Goes down the tree depth first and builds the path on the way, such as
    // "ProjectItems[0].Price.Tag". Flags fall through to the end and pass.
    if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        if (!importtext::IsUtf8(text)) return "'" + path + "': the text is not UTF-8";
        if (text.size() > ProjectFile::MaxTextBytes) return "'" + path + "': " + TooLong(text);
        return std::nullopt;
    }
    if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i)
            if (auto at = BadText(j[i], path + "[" + std::to_string(i) + "]")) return at;
    } else if (j.is_object()) {
        for (const auto& [key, value] : j.items())
            if (auto at = BadText(value, path.empty() ? key : path + "." + key)) return at;
    }
    return std::nullopt;
}

// Builds the JSON object of one record. Fields calls operator() for each member, and Value picks
// the JSON form by the member's type. Members arrive as non-const references because the reader
// shares the same lists; nothing here changes them.
struct Writer {
    Json out = Json::object();

    // Overload resolution does the sorting: the plain overloads beat the templates for texts and
    // flags, and the array and vector templates beat the general one as more specialised. Any
    // other type is taken for a record and needs its own Fields overload, or the code does not
    // compile.
    static Json Value(std::string& s) { return s; }
    static Json Value(bool& b) { return b; }
    template <std::size_t N>
    static Json Value(std::array<bool, N>& flags) {
        return Json(flags);
    }
    template <class T>
    static Json Value(std::vector<T>& list) {
        Json a = Json::array();
        for (auto& element : list) a.push_back(Value(element));
        return a;
    }
    template <class R>
    static Json Value(R& record) {
        // A nested record gets a Writer of its own, so its keys land in a separate object and not
        // among those of its parent.
        Writer w;
        Fields(w, record);
        return std::move(w.out);
    }
    template <class T>
    void operator()(const char* name, T& field) {
        out[name] = Value(field);
    }
};

// Reads into records that already hold their defaults, so a field left out keeps its default.
class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}

    // An empty path stands for the top level, where the message carries just the source. Being
    // noreturn, it lets the code after a failed test rely on that test having passed.
    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        throw FileError(source_, (path.empty() ? "" : path + ": ") + problem);
    }

    void Read(const Json& j, const std::string& path, std::string& s) const {
        if (!j.is_string()) Fail(path, "expected a text");
        const auto& text = j.get_ref<const std::string&>();
        if (text.size() > ProjectFile::MaxTextBytes) Fail(path, TooLong(text));
        s = text;
    }
    void Read(const Json& j, const std::string& path, bool& b) const {
        if (!j.is_boolean()) Fail(path, "expected true or false");
        b = j.get<bool>();
    }
    template <std::size_t N>
    void Read(const Json& j, const std::string& path, std::array<bool, N>& flags) const {
        // The count must match exactly: a shorter array is refused, not filled up with defaults.
        if (!j.is_array() || j.size() != N) Fail(path, "expected an array of " + std::to_string(N) + " flags");
        for (std::size_t i = 0; i < N; ++i) Read(j[i], path + "[" + std::to_string(i) + "]", flags[i]);
    }
    template <class T>
    void Read(const Json& j, const std::string& path, std::vector<T>& list) const {
        if (!j.is_array()) Fail(path, "expected an array");
        // The elements are read into a new list that replaces the old one at the end. Defaults
        // already in the record are therefore not mixed with what the file holds, and a failure
        // part way leaves the member untouched.
        std::vector<T> read;
        for (std::size_t i = 0; i < j.size(); ++i)
            Read(j[i], path + "[" + std::to_string(i) + "]", read.emplace_back());
        list = std::move(read);
    }
    template <class R>
    void Read(const Json& j, const std::string& path, R& record) const {
        if (!j.is_object()) Fail(path, "expected an object");
        // Visit counts the listed fields that it finds in the object. If the count equals the
        // object's size, there is no foreign key and the slower search is skipped. With three keys
        // of which two are known, 2 differs from 3 and the loop below finds the third to name it
        // in the error.
        Visit visit{*this, j, path, 0};
        Fields(visit, record);
        if (visit.known != j.size())
            for (const auto& [key, value] : j.items()) {
                Probe probe{key};
                // Walks the same field list again, now comparing names; Probe ignores the member
                // it is given, so the record keeps what was just read.
                Fields(probe, record);
                if (!probe.found) Fail(path, "unknown field \"" + key + "\"");
            }
    }

private:
    struct Visit {
        const Reader& reader;
        const Json& object;
        const std::string& path;
        std::size_t known;
        template <class T>
        void operator()(const char* name, T& field) {
            const auto it = object.find(name);
            // A missing key is no error and is not counted; the member keeps its value.
            if (it == object.end()) return;
            ++known;
            reader.Read(*it, path.empty() ? name : path + "." + name, field);
        }
    };
    // Whether a record has a field of that name.
    struct Probe {
        const std::string& name;
        bool found = false;
        template <class T>
        void operator()(const char* field, T&) {
            found = found || name == field;
        }
    };

    std::string source_;
};

std::string JsonProblem(const nlohmann::json::exception& e) {
    std::string what = e.what();
    // The library's messages begin with a tag like "[json.exception.parse_error.101] "; the text
    // after it is what a user can read.
    if (const auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
    return what;
}

}  // namespace

// The checks run from the outside in: nesting, JSON syntax, top-level object, version, then the
// fields. An error thus names the most basic thing wrong, and a file of a later version is refused
// as such before its new fields are reported as unknown.
sProject ProjectFile::Parse(const std::string& text, const std::string& source) {
    const Reader reader(source);
    if (const auto deep = JsonNesting::TooDeep(text)) reader.Fail("", JsonNesting::Problem(*deep));
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        reader.Fail("", "not valid JSON: " + JsonProblem(e));
    }
    if (!doc.is_object()) reader.Fail("", "expected a JSON object");
    const auto version = doc.find("version");
    if (version == doc.end()) reader.Fail("", "missing \"version\" (not a project file?)");
    // The number must be written as an integer: 2.0 and "2" are both refused.
    if (!version->is_number_integer() || version->get<std::int64_t>() < 1)
        reader.Fail("version", "expected a whole number from 1");
    if (version->get<std::int64_t>() > Version)
        reader.Fail("version", "the file is of version " + version->dump() + "; this program reads up to version " +
                                   std::to_string(Version));
    Json body = doc;
    // Removed because no Fields list names it; the reader would report it as an unknown field.
    body.erase("version");
    // There is no separate path for version 1: the fields such a file leaves out keep the defaults
    // of this new project.
    sProject project;
    reader.Read(body, "", project);
    return project;
}

sProject ProjectFile::Read(const std::string& path) {
    return Parse(TextFile::Read(path, false), path);
}

std::string ProjectFile::Format(const sProject& project) {
    // The Fields overloads take non-const references, so a const project cannot be walked
    // directly.
    sProject copy = project;
    Writer w;
    const std::int32_t version = VersionOf(project);
    // Set before the walk so that it becomes the first key in the file.
    w.out["version"] = version;
    Fields(w, copy);
    // Erasing loses nothing: VersionOf returned 1 because these values are empty or equal to their
    // defaults, which Parse supplies again for missing keys.
    if (version < 2) {
        w.out.erase("Basis");
        for (auto& item : w.out["ProjectItems"])
            for (const char* field : kItemFields2) item.erase(field);
    }
    // Runs before dump so that the error can name the field. It also refuses texts that dump would
    // accept but Parse would reject as too long, so that a written file can be read again.
    if (const auto bad = BadText(w.out, "")) throw Error(*bad + ", so the project cannot be written");
    try {
        return w.out.dump(2) + "\n";
    } catch (const Json::exception& e) {
        throw Error(std::string("the project cannot be written: ") + e.what());
    }
}

void ProjectFile::Write(const std::string& path, const sProject& project) {
    // The text is complete before the file is touched: if Format throws, the write does not begin.
    TextFile::WriteAtomically(path, Format(project));
}

sProjectItem ProjectFile::SetField(const sProjectItem& item, const std::string& path, const std::string& value) {
    sProjectItem copy = item;
    Json doc = Writer::Value(copy);
    // Walk "A.B[2].C" down the item as written, so the path names exactly what a file holds.
    Json* at = &doc;
    // For "DutyPoints[0].Flow" the first turn takes the key "DutyPoints" and stops at pos 10, on
    // the bracket. The second takes index 0 and steps over "]" and the point to pos 14. The third
    // takes "Flow" and ends the loop.
    std::size_t pos = 0;
    std::string key;
    const auto fail = [&path](const std::string& problem) -> void { throw Error("'" + path + "': " + problem); };
    if (path.empty()) fail("no field named");
    while (pos < path.size()) {
        if (path[pos] == '[') {
            const auto close = path.find(']', pos);
            if (close == std::string::npos || !at->is_array()) fail("no such field of a project item");
            const std::string digits = path.substr(pos + 1, close - pos - 1);
            // Six digits at most keep stoul far from overflow, so it cannot throw an exception of
            // its own here.
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 6)
                fail("expected a line number in [ ]");
            const auto index = std::stoul(digits);
            // The further duty points grow by naming the line after the last.
            if (index == at->size() && key == "DutyPoints") {
                // Reached when the index equals the list's length, so [2] on a list of two adds a
                // third line and [3] still fails below. The new line is written from a default
                // point, which gives it the keys that the rest of the path looks up. key still
                // holds the list's name because the bracket branch does not change it.
                sProjectDutyPoint point;
                at->push_back(Writer::Value(point));
            }
            if (index >= at->size())
                fail("line " + digits + " does not exist (the list has " + std::to_string(at->size()) + " lines)");
            at = &(*at)[index];
            pos = close + 1;
            if (pos < path.size() && path[pos] == '.') ++pos;
            continue;
        }
        const auto end = path.find_first_of(".[", pos);
        key = path.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        // The test must come before the [] below, which on an object would insert a missing key
        // instead of failing.
        if (!at->is_object() || !at->contains(key)) fail("no such field of a project item");
        at = &(*at)[key];
        // A point is stepped over, but a bracket is left in place for the next turn to see.
        pos = end == std::string::npos ? path.size() : (path[end] == '.' ? end + 1 : end);
    }
    // The type of the JSON value found decides how the new text is read. Objects and arrays end in
    // the last branch, so a path like "ProcessData" is refused and not overwritten with a text.
    if (at->is_string()) {
        if (!importtext::IsUtf8(value)) fail("the text is not UTF-8");
        if (value.size() > MaxTextBytes) fail(TooLong(value));
        *at = value;
    } else if (at->is_boolean()) {
        if (value != "true" && value != "false") fail("expected true or false, not '" + value + "'");
        *at = value == "true";
    } else {
        fail("a group of fields, not one field; name a field inside it");
    }
    sProjectItem result;
    // The path serves as the source name here, so an error from the reader names the field that
    // was being set.
    Reader(path).Read(doc, "", result);
    // A duty point emptied of name, flow and head is gone.
    std::erase_if(result.DutyPoints, [](const sProjectDutyPoint& p) { return p == sProjectDutyPoint(); });
    // Comes last because it is given the finished item along with the path; if it throws, the
    // changed copy is discarded.
    ItemRating::CheckField(result, path);
    return result;
}

// Sets one value in a copy of the basis. The names are compared directly, without the JSON detour
// of SetField, so a new field of the basis needs a branch here as well as a line in its Fields
// list. Values must match exactly: "si" is refused where "SI" passes.
sProjectBasis ProjectFile::SetBasisField(const sProjectBasis& basis, const std::string& field,
                                         const std::string& value) {
    sProjectBasis b = basis;
    const auto fail = [&](const std::string& expected) -> void {
        throw Error("'Basis." + field + "': expected " + expected + ", not '" + value + "'");
    };
    if (field == "Frequency") {
        if (value != "50" && value != "60") fail("50 or 60");
        b.Frequency = value;
    } else if (field == "Units") {
        if (value != "SI" && value != "US") fail("SI or US");
        b.Units = value;
    } else if (field == "bBothUnits") {
        if (value != "true" && value != "false") fail("true or false");
        b.bBothUnits = value == "true";
    } else if (field == "NPSHRatio") {
        // Stored before it is checked, since the check takes a whole basis. b is a local copy, so
        // a refused ratio never reaches the caller.
        b.NPSHRatio = value;
        // The ratio reads as an item's does: the same rule, the same message.
        ItemRating::CheckArrangement(sProjectItem(), b);
    } else {
        throw Error("'Basis." + field + "': no such field of the project's basis");
    }
    return b;
}

}  // namespace korvane
