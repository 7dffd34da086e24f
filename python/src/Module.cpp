// The engine under the `korvane` Python package: each call takes the request as a dict keyed by the parameter
// names the command line and the web API use ("flow", "flow-unit", "impeller-type"), runs the service layer
// with the interpreter lock released, and answers with the JSON document both front ends send. A failure is
// answered with the error document, which the package turns into its exception.

#include "service/CalculatorService.hpp"
#include "service/CatalogueService.hpp"
#include "service/ChartService.hpp"
#include "service/CompareService.hpp"
#include "service/Duty.hpp"
#include "service/EnergyService.hpp"
#include "service/EquipmentService.hpp"
#include "service/JsonDocument.hpp"
#include "service/MotorService.hpp"
#include "service/Quantities.hpp"
#include "service/RequestError.hpp"
#include "service/RequestParameters.hpp"
#include "service/SelectService.hpp"
#include "service/SystemService.hpp"

#include "korvane/korvane.hpp"
#include "korvane/render/render.hpp"

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace korvane {

namespace {

// The library's default catalogue is process-wide, and every catalogue statement compares its file with the
// default's name, inside a handle's Read too. Calls on handles share this lock; a catalogue opened for writing,
// which only the default catalogue can be, names its file under it alone.
std::shared_mutex& DefaultCatalogueLock() {
    static std::shared_mutex lock;
    return lock;
}

// The catalogue of a Catalogue object. Read-only, each call reads through a handle of its own: one is kept
// for the next call, and calls that run at once on other threads open more, kept too, so that threads of a
// study select and draw side by side. Opened for writing, the calls take the process-wide catalogue in turn.
class Handles {
public:
    Handles(std::string path, bool bReadOnly) : path_(std::move(path)), bReadOnly_(bReadOnly) {}

    const std::string& Path() const { return path_; }

    // Calls inside the engine on this catalogue right now, waiting or reading.
    std::int32_t Reading() const { return reading_.load(); }

    Json Read(const std::function<Json()>& work) {
        const Counted counted(reading_);
        if (!bReadOnly_) {
            const std::unique_lock<std::shared_mutex> lock(DefaultCatalogueLock());
            SqlQuery::dataBaseName = path_;
            SqlQuery::bReadOnly = false;
            return work();
        }
        const std::shared_lock<std::shared_mutex> lock(DefaultCatalogueLock());
        sKept kept = Take();
        Json doc = kept.handle->Read(work);
        // A handle whose call failed is let go: the next call opens the file afresh.
        Give(std::move(kept));
        return doc;
    }

private:
    struct Counted {
        explicit Counted(std::atomic<std::int32_t>& n) : n_(n) { ++n_; }
        ~Counted() { --n_; }
        Counted(const Counted&) = delete;
        Counted& operator=(const Counted&) = delete;
        std::atomic<std::int32_t>& n_;
    };

    // Which file the path names now: a catalogue written anew and moved over the old one is another file,
    // which a kept handle, still on the old one, would not see.
    using FileId = std::optional<std::pair<dev_t, ino_t>>;
    FileId Identity() const {
        struct stat st {};
        if (::stat(path_.c_str(), &st) != 0) return std::nullopt;
        return std::make_pair(st.st_dev, st.st_ino);
    }

    struct sKept {
        std::unique_ptr<Catalogue> handle;
        FileId file;  // the file it was opened on
    };

    sKept Take() {
        const FileId file = Identity();
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            std::erase_if(idle_, [&file](const sKept& k) { return !file || k.file != file; });
            if (!idle_.empty()) {
                sKept kept = std::move(idle_.back());
                idle_.pop_back();
                return kept;
            }
        }
        return {std::make_unique<Catalogue>(path_), file};
    }

    void Give(sKept kept) {
        const std::lock_guard<std::mutex> lock(mutex_);
        idle_.push_back(std::move(kept));
    }

    const std::string path_;
    const bool bReadOnly_;
    std::mutex mutex_;  // over idle_ alone, never while a call reads
    std::vector<sKept> idle_;
    std::atomic<std::int32_t> reading_{0};
};

// How a message names a parameter: the Python keyword ("flow_unit" for "flow-unit").
std::string KeywordName(const std::string& parameter) {
    std::string out = parameter;
    for (char& c : out)
        if (c == '-') c = '_';
    return out;
}

std::string ErrorText(const std::exception& e) {
    return JsonDocument::Text(JsonDocument::Error(e, KeywordName));
}

// The request as the package hands it over: values already of their Python type, absent or None when not given.
class Params {
public:
    explicit Params(const py::dict& d) : d_(d) {}

    bool Has(const char* name) const { return d_.contains(name) && !d_[name].is_none(); }

    std::optional<double> Number(const char* name) const {
        if (!Has(name)) return std::nullopt;
        return d_[name].cast<double>();
    }
    std::optional<std::int32_t> Integer(const char* name) const {
        if (!Has(name)) return std::nullopt;
        return d_[name].cast<std::int32_t>();
    }
    std::string Text(const char* name, const std::string& fallback = {}) const {
        return Has(name) ? d_[name].cast<std::string>() : fallback;
    }
    // A number as the text a front end would pass on; empty when not given.
    std::string NumberText(const char* name) const {
        return Has(name) ? py::str(py::float_(d_[name].cast<double>())).cast<std::string>() : std::string();
    }
    bool Flag(const char* name) const { return Has(name) && d_[name].cast<bool>(); }
    template <class T>
    std::vector<T> List(const char* name) const {
        return Has(name) ? d_[name].cast<std::vector<T>>() : std::vector<T>{};
    }

    // A number with its unit on "`name`-unit"; a unit given is checked even without the number.
    std::optional<sQuantity> Quantity(const std::string& name, korvane::Quantity kind) const {
        const std::string unitName = name + "-unit";
        const std::string unit = Text(unitName.c_str());
        if (!unit.empty()) Quantities::CheckUnit(kind, unit, unitName);
        if (!Has(name.c_str())) return std::nullopt;
        const double value = d_[name.c_str()].cast<double>();
        return sQuantity{value, unit, py::str(d_[name.c_str()]).cast<std::string>()};
    }
    sQuantity Required(const std::string& name, korvane::Quantity kind) const {
        auto q = Quantity(name, kind);
        if (!q) throw RequestError(name, "missing");
        return *q;
    }

    sDutyRequest Duty(bool npsh) const {
        sDutyRequest d;
        d.flow = Required("flow", Quantity::Flow);
        d.head = Required("head", Quantity::Head);
        d.viscosity = Quantity("viscosity", Quantity::Viscosity);
        d.density = Quantity("density", Quantity::Density);
        if (npsh) d.npsha = Quantity("npsha", Quantity::Head);
        return d;
    }

    std::vector<sLoadPoint> Profile() const {
        std::vector<sLoadPoint> out;
        for (const auto& [fraction, hours] : List<std::pair<double, double>>("profile"))
            out.push_back({static_cast<float>(fraction), static_cast<float>(hours)});
        return out;
    }

    sArrangementRequest Arrangement() const {
        sArrangementRequest r;
        r.staticHead = Quantity("static-head", Quantity::Head);
        r.friction = Number("friction");
        if (auto n = Integer("parallel")) r.parallel = *n;
        if (auto n = Integer("series")) r.series = *n;
        return r;
    }

    sDriveRequest Drive() const {
        sDriveRequest r;
        r.variableSpeed = Flag("variable-speed");
        r.maxSpeed = Integer("max-speed");
        r.minSpeed = Integer("min-speed");
        r.impeller = Text("impeller", "largest");
        return r;
    }

    // Whether a request names the system, a set or the drive.
    bool Arranged() const {
        // The package sends every keyword with its default: a default names nothing.
        for (const char* name : {"static-head", "friction", "parallel", "series", "max-speed", "min-speed"})
            if (Has(name)) return true;
        return Flag("variable-speed") || Text("impeller", "largest") != "largest";
    }

private:
    const py::dict& d_;
};

// Runs `work` on the catalogue with the interpreter lock released; the request was read before, under it.
std::string OnCatalogue(Handles& catalogue, const std::function<Json()>& work) {
    py::gil_scoped_release release;
    try {
        return JsonDocument::Text(catalogue.Read(work));
    } catch (const std::exception& e) {
        return ErrorText(e);
    }
}

// Reads the request under the interpreter lock, then runs the work on the catalogue without it.
template <class Request>
std::string Call(Handles& catalogue, const py::dict& params, const std::function<Request(const Params&)>& read,
                 const std::function<Json(const Request&)>& work) {
    std::optional<Request> request;
    try {
        request = read(Params(params));
    } catch (const py::cast_error& e) {
        return ErrorText(Error(std::string("a value of the wrong type: ") + e.what()));
    } catch (const std::exception& e) {
        return ErrorText(e);
    }
    return OnCatalogue(catalogue, [&] { return work(*request); });
}

// A calculation without a catalogue.
std::string Compute(const std::function<Json()>& work) {
    try {
        return JsonDocument::Text(work());
    } catch (const std::exception& e) {
        return ErrorText(e);
    }
}

std::string Open(Handles& catalogue) {
    const std::string& path = catalogue.Path();
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(path, ec)) return ErrorText(FileError(path, "no such catalogue file"));
    if (!fs::is_regular_file(path, ec)) return ErrorText(FileError(path, "not a regular file"));
    return OnCatalogue(catalogue, [&] {
        // Any other file would fail later with the engine's words ("no such table").
        if (SqlQuery::ExecuteInt("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'Pumps'") == 0)
            throw Error("'" + path + "' is not a catalogue file: it is a database without a Pumps table");
        Json doc = JsonDocument::New();
        doc["file"] = path;
        return doc;
    });
}

sSelectRequest SelectRequest(const Params& p) {
    sSelectRequest r;
    r.duty = p.Duty(true);
    r.types = p.List<std::string>("types");
    r.speeds = p.List<std::int32_t>("speeds");
    r.impellerType = p.Text("impeller-type", "All");
    if (auto l = p.Integer("limit")) r.limit = *l;
    if (auto n = p.Integer("near")) r.near = *n;
    r.npshRatio = p.Number("npsh-ratio");
    r.rank = p.Text("rank", "value");
    r.profile = p.Profile();
    r.hours = p.Number("hours");
    r.tariff = p.Number("tariff").value_or(0);
    r.years = p.Number("years").value_or(10);
    r.discount = p.Number("discount").value_or(0);
    if (p.Has("prices")) r.prices = PriceList::Read(p.Text("prices"));
    return r;
}

struct sSelectCall {
    sSelectRequest select;
    std::optional<sArrangementRequest> arrangement;  // a system, a set or a drive was named
    sDriveRequest drive;
};

sSelectCall ReadSelect(const Params& p) {
    sSelectCall c{SelectRequest(p), std::nullopt, p.Drive()};
    if (p.Arranged()) c.arrangement = p.Arrangement();
    return c;
}

Json Select(const sSelectCall& c) {
    if (c.arrangement) {
        const sSelectRequest& r = c.select;
        if (r.near || r.npshRatio || r.rank != "value" || r.hours || !r.profile.empty())
            throw RequestError("rank",
                               "near, npsh-ratio and rank apply to a selection at the catalogue speeds, without a "
                               "drive or a system");
        return SystemService::ToJson(SystemService::Select({r, *c.arrangement, c.drive}));
    }
    return SelectService::ToJson(SelectService::Select(c.select));
}

struct sRateCall {
    sRateRequest rate;
    std::optional<sArrangementRequest> arrangement;  // the operating points on a system
};

sRateCall ReadRate(const Params& p) {
    sRateCall c{{p.Text("name"), p.Duty(true)}, std::nullopt};
    if (p.Arranged()) c.arrangement = p.Arrangement();
    return c;
}

Json Rate(const sRateCall& c) {
    if (c.arrangement) return SystemService::ToJson(SystemService::Rate({c.rate, *c.arrangement}));
    return SelectService::ToJson(SelectService::Rate(c.rate));
}

sCompareRequest ReadCompare(const Params& p) {
    sCompareRequest r;
    r.names = p.List<std::string>("names");
    r.duty = p.Duty(true);
    r.npshRatio = p.Number("npsh-ratio");
    r.profile = p.Profile();
    r.hours = p.Number("hours");
    r.tariff = p.Number("tariff").value_or(0);
    if (p.Has("prices")) r.prices = PriceList::Read(p.Text("prices"));
    return r;
}

Json Compare(const sCompareRequest& r) {
    return CompareService::ToJson(CompareService::Compare(r));
}

sMotorRequest ReadMotor(const Params& p) {
    sMotorRequest r;
    r.name = p.Text("name");
    r.duty = p.Duty(false);
    r.area = p.Text("area", AreaClass::SafeArea);
    r.temperature = p.Quantity("temperature", Quantity::Temperature);
    r.altitude = p.Quantity("altitude", Quantity::Length);
    r.bOpenValve = p.Flag("open-valve");
    r.bEndOfCurve = p.Flag("end-of-curve");
    r.derating = p.NumberText("derating");
    r.recommended = p.Text("recommended");
    r.powerUnit = p.Text("power-unit", "kw");
    return r;
}

Json Motor(const sMotorRequest& r) {
    return MotorService::ToJson(MotorService::Size(r));
}

sEquipmentRequest ReadEquipment(const Params& p) {
    sEquipmentRequest r;
    r.name = p.Text("name");
    if (p.Has("shafts")) {
        const auto parts = p.List<std::int32_t>("shafts");
        r.shafts.emplace(parts.at(0), parts.at(1));
    }
    if (p.Has("baseplate")) {
        const auto parts = p.List<double>("baseplate");
        r.baseplate.emplace(parts.at(0), parts.at(1));
    }
    r.length = p.Quantity("length", Quantity::Length);
    return r;
}

sEnergyRequest ReadEnergy(const Params& p) {
    sEnergyRequest r;
    r.name = p.Text("name");
    r.duty = p.Duty(false);
    r.staticHead = p.Quantity("static-head", Quantity::Head);
    r.profile = p.Profile();
    r.hours = p.Number("hours");
    r.tariff = p.Number("tariff").value_or(0);
    r.motorClass = p.Text("motor-class", "IE3");
    r.motorKw = p.Number("motor-kw");
    r.motorEfficiency = p.Number("motor-efficiency");
    r.area = p.Text("area");
    r.driveEfficiency = p.Number("drive-efficiency");
    r.drive = p.Drive();
    return r;
}

Json Energy(const sEnergyRequest& r) {
    return EnergyService::ToJson(EnergyService::Compare(r));
}

// A drawing and the picture it goes into, by its extension.
template <class Request>
struct sPictureCall {
    Request request;
    std::string file;
};

template <class Request>
sPictureCall<Request> ReadPicture(const Params& p, Request request) {
    ChartService::Check(request);
    return {std::move(request), p.Text("output")};
}

Json PictureJson(const std::string& file, const std::vector<std::string>& notes) {
    Json doc = JsonDocument::New();
    doc["file"] = file;
    doc["notes"] = notes;
    return doc;
}

sPictureCall<sSheetRequest> ReadSheet(const Params& p) {
    sSheetRequest r;
    r.name = p.Text("name");
    r.duty = p.Duty(false);
    if (auto w = p.Integer("width")) r.width = *w;
    r.options.bLiteral = p.Flag("literal");
    if (p.Has("iso-efficiency")) r.options.bIsoEfficiency = p.Flag("iso-efficiency");
    if (p.Has("regions")) r.options.bRegions = p.Flag("regions");
    r.options.TestGrade = p.Text("test-grade");
    if (p.Arranged()) r.arrangement = p.Arrangement();
    return ReadPicture(p, std::move(r));
}

Json Sheet(const sPictureCall<sSheetRequest>& c) {
    return PictureJson(c.file, ChartService::Sheet(c.request, c.file));
}

sPictureCall<sCoverageRequest> ReadCoverage(const Params& p) {
    sCoverageRequest r;
    r.type = p.Text("type");
    r.speeds = p.List<std::int32_t>("speeds");
    r.viscosity = p.Number("viscosity").value_or(1);
    r.brightness = p.Number("brightness").value_or(0.5);
    r.bLiteral = p.Flag("literal");
    return ReadPicture(p, std::move(r));
}

Json Coverage(const sPictureCall<sCoverageRequest>& c) {
    ChartService::Coverage(c.request, c.file);
    return PictureJson(c.file, {});
}

sPumpListRequest ReadPumps(const Params& p) {
    return {p.Text("type"), p.Integer("speed")};
}

Json Pumps(const sPumpListRequest& r) {
    return CatalogueService::ListJson(CatalogueService::ListPumps(r));
}

// A catalogue call of the package: (catalogue, request) to a document.
template <class Request>
void Define(py::module_& m, const char* name, Request (*read)(const Params&), Json (*work)(const Request&),
            const char* doc) {
    m.def(
        name,
        [read, work](Handles& catalogue, const py::dict& params) {
            return Call<Request>(catalogue, params, read, work);
        },
        py::arg("catalogue"), py::arg("params"), doc);
}

// The description of every request, for the tests that hold the package's keyword table to it.
py::list Requests() {
    const auto type = [](ParameterType t) {
        // By the enumeration's values.
        static constexpr const char* names[] = {"number", "integer", "text", "flag", "list"};
        return names[static_cast<std::size_t>(t)];
    };
    const auto optional = [](const std::optional<double>& v) { return v ? py::object(py::float_(*v)) : py::none(); };
    py::list out;
    for (const auto& request : RequestParameters::All()) {
        py::list parameters;
        for (const auto& p : request.parameters) {
            py::dict d;
            d["name"] = p.name;
            d["type"] = type(p.type);
            d["item"] = type(p.item);
            d["units"] = RequestParameters::UnitNames(p);
            d["default"] = p.defaultValue;
            d["min"] = optional(p.min);
            d["max"] = optional(p.max);
            d["above_min"] = p.bAboveMin;
            d["below_max"] = p.bBelowMax;
            d["values"] = p.values;
            d["required"] = p.bRequired;
            d["positional"] = p.bPositional;
            d["needs"] = p.needs;
            d["example"] = p.example;
            parameters.append(d);
        }
        py::dict r;
        r["name"] = request.name;
        r["command"] = request.command;
        r["parameters"] = parameters;
        out.append(r);
    }
    return out;
}

void Bind(py::module_& m) {
    m.attr("__version__") = JsonDocument::Version();

    py::class_<Handles>(m, "Handles", "The catalogue a Catalogue object reads through.")
        .def(py::init<std::string, bool>(), py::arg("path"), py::arg("read_only"))
        .def_property_readonly("reading", &Handles::Reading, "Calls inside the engine on it right now.");
    m.def("requests", &Requests, "Every request's parameters as the library describes them.");
    m.def("open", &Open, py::arg("catalogue"), "Checks a catalogue file; the open document.");

    Define<sSelectCall>(m, "select", ReadSelect, Select, "The ranking document.");
    Define<sRateCall>(m, "rate", ReadRate, Rate, "The rating document; with a system, its operating points.");
    Define<sCompareRequest>(m, "compare", ReadCompare, Compare, "The comparison document.");
    Define<sMotorRequest>(m, "motor", ReadMotor, Motor, "The motor document.");
    Define<sEquipmentRequest>(m, "equipment", ReadEquipment, EquipmentService::Lookup, "The equipment document.");
    Define<sEnergyRequest>(m, "energy", ReadEnergy, Energy, "The energy document.");
    Define<sPictureCall<sCoverageRequest>>(m, "coverage", ReadCoverage, Coverage,
                                           "Draws a coverage chart into params['output'].");
    Define<sPumpListRequest>(m, "pumps", ReadPumps, Pumps, "The pump list document.");
    Define<sPictureCall<sSheetRequest>>(m, "sheet", ReadSheet, Sheet,
                                        "Draws a curve sheet into params['output']; the notes.");

    m.def(
        "convert",
        [](double value, const std::string& from, const std::string& to) {
            return Compute([&] {
                const auto known = [](const std::string& unit) {
                    for (std::int32_t q = 0; q <= static_cast<std::int32_t>(Quantity::Pressure); ++q)
                        if (UnitNames::IsKnown(static_cast<Quantity>(q), unit)) return true;
                    return false;
                };
                if (!known(from)) throw RequestError("from-unit", "unknown unit " + QuoteText(from));
                if (!known(to)) throw RequestError("to-unit", "unknown unit " + QuoteText(to));
                for (std::int32_t q = 0; q <= static_cast<std::int32_t>(Quantity::Pressure); ++q) {
                    const auto quantity = static_cast<Quantity>(q);
                    if (!UnitNames::IsKnown(quantity, from) || !UnitNames::IsKnown(quantity, to)) continue;
                    // The other viscosity units need the density.
                    if (quantity == Quantity::Viscosity && from != to)
                        throw RequestError("to-unit", "viscosity units convert only with the liquid's density");
                    sConvertRequest there{value, from, false};
                    const double working = CalculatorService::Convert(there).result;
                    sConvertRequest back{working, to, true};
                    Json doc = JsonDocument::New(Json{{"value", from}, {"result", to}});
                    doc["value"] = JsonFloat(static_cast<float>(value));
                    doc["result"] = JsonFloat(static_cast<float>(CalculatorService::Convert(back).result));
                    return doc;
                }
                throw RequestError("to-unit",
                                   QuoteText(from) + " and " + QuoteText(to) + " measure different quantities");
            });
        },
        py::arg("value"), py::arg("from_unit"), py::arg("to_unit"), "The conversion document.");

    m.def(
        "viscosity_factors",
        [](const py::dict& params) {
            try {
                const Params p(params);
                sViscosityRequest r;
                r.qbep = p.Required("qbep", Quantity::Flow);
                r.hbep = p.Required("hbep", Quantity::Head);
                r.flow = p.Required("flow", Quantity::Flow);
                r.npshBep = p.Quantity("npsh-bep", Quantity::Head);
                r.speed = p.Integer("speed").value_or(0);
                r.viscosity = p.Number("viscosity").value_or(0);
                r.beff = p.Number("beff").value_or(0);
                return Compute([&] { return CalculatorService::ToJson(CalculatorService::Viscosity(r)); });
            } catch (const std::exception& e) {
                return ErrorText(e);
            }
        },
        "The viscosity factors document.");

    m.def(
        "system_curve",
        [](const py::dict& params) {
            try {
                const Params p(params);
                const sDuty duty = Duty::Resolve(p.Duty(false));
                const sQuantity lift = p.Required("static-head", Quantity::Head);
                const double staticHead = Quantities::Working(lift, Quantity::Head, "static-head");
                return Compute([&] {
                    const sSystemCurve s = SystemCurve::FromDutyPoint(static_cast<float>(staticHead), duty.Q, duty.H);
                    Json doc = JsonDocument::New(Json{{"staticHead", "m"}, {"friction", "m/(m3/h)2"}});
                    doc["staticHead"] = JsonFloat(s.StaticHead);
                    doc["friction"] = JsonFloat(s.Friction);
                    return doc;
                });
            } catch (const std::exception& e) {
                return ErrorText(e);
            }
        },
        "The system curve through a duty point.");

    m.def(
        "system_head",
        [](float staticHead, float friction, float flow) {
            return SystemCurve::GetHead(sSystemCurve{staticHead, friction}, flow);
        },
        py::arg("static_head"), py::arg("friction"), py::arg("flow"), "Head the system asks at a flow, m.");
}

}  // namespace

}  // namespace korvane

PYBIND11_MODULE(_korvane, m) {
    m.doc() = "The Korvane engine; use the korvane package.";
    // Seal pictures on data sheets are PNG files, read as the other hosts read them.
    korvane::Picture::SetLoader(korvane::CairoBitmap::LoadPicture);
    korvane::Bind(m);
}
