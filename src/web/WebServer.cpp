#include "web/WebServer.hpp"

#include "web/WebAssets.hpp"

#include "service/CalculatorService.hpp"
#include "service/CatalogueService.hpp"
#include "service/ChartService.hpp"
#include "service/CompareService.hpp"
#include "service/EnergyService.hpp"
#include "service/EquipmentService.hpp"
#include "service/MotorService.hpp"
#include "service/OfferService.hpp"
#include "service/Quantities.hpp"
#include "service/RequestError.hpp"
#include "service/SelectService.hpp"
#include "service/SystemService.hpp"

#include "korvane/korvane.hpp"
#include "korvane/render/render.hpp"

#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>

namespace korvane {

namespace {

namespace fs = std::filesystem;

// A request that cannot be served as asked: its status and the error document's kind.
struct HttpFailure {
    int status;
    std::string kind;
    std::string message;
};

// The query parameters of one request, each checked against the names its endpoint knows.
class Params {
public:
    Params(const httplib::Request& request, std::initializer_list<const char*> known) : request_(request) {
        const std::set<std::string> names(known.begin(), known.end());
        std::set<std::string> seen;
        for (const auto& [key, value] : request.params) {
            if (names.count(key) == 0) throw RequestError(key, "not a parameter of " + request.path);
            if (!seen.insert(key).second) throw RequestError(key, "given more than once");
        }
    }

    std::optional<std::string> Get(const std::string& name) const {
        const auto found = request_.params.find(name);
        if (found == request_.params.end()) return std::nullopt;
        return found->second;
    }

    std::string Text(const std::string& name, const std::string& fallback = {}) const {
        return Get(name).value_or(fallback);
    }

    std::string Required(const std::string& name) const {
        auto value = Get(name);
        if (!value || value->empty()) throw RequestError(name, "missing");
        return *value;
    }

    // A number in the classic form (the page and scripts send "1.5", whatever their locale).
    static double Number(const std::string& text, const std::string& name) {
        double value = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (text.empty() || ec == std::errc::invalid_argument || ptr != end || std::isnan(value))
            throw RequestError(name, "'" + text + "' is not a number");
        if (ec == std::errc::result_out_of_range || !std::isfinite(value) ||
            std::abs(value) > std::numeric_limits<float>::max())
            throw RequestError(name, "'" + text + "' is too large");
        return value;
    }

    static std::int32_t Integer(const std::string& text, const std::string& name) {
        std::int32_t value = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (text.empty() || ec != std::errc{} || ptr != end)
            throw RequestError(name, "'" + text + "' is not a whole number");
        return value;
    }

    // A number with its unit on "`name`-unit"; a unit given is checked even without the number.
    std::optional<sQuantity> Quantity(const std::string& name, korvane::Quantity kind) const {
        const auto text = Get(name);
        const std::string unit = Text(name + "-unit");
        std::optional<sQuantity> q;
        if (text && !text->empty()) q = sQuantity{Number(*text, name), unit, *text};
        if (!unit.empty()) Quantities::CheckUnit(kind, unit, name + "-unit");
        return q;
    }

    sQuantity RequiredQuantity(const std::string& name, korvane::Quantity kind) const {
        Required(name);
        return *Quantity(name, kind);
    }

    bool Flag(const std::string& name) const {
        const auto text = Get(name);
        if (!text) return false;
        if (*text == "" || *text == "1" || *text == "true") return true;
        if (*text == "0" || *text == "false") return false;
        throw RequestError(name, "expected true or false");
    }

    std::vector<std::string> List(const std::string& name) const {
        std::vector<std::string> out;
        std::stringstream in(Text(name));
        for (std::string item; std::getline(in, item, ',');)
            if (!item.empty()) out.push_back(item);
        return out;
    }

private:
    const httplib::Request& request_;
};

// Parameter names of the duty point and liquid, with their units.
#define KV_DUTY "flow", "flow-unit", "head", "head-unit", "viscosity", "viscosity-unit", "density", "density-unit"
#define KV_NPSH "npsha", "npsha-unit"

sDutyRequest DutyOf(const Params& p, bool npsh) {
    sDutyRequest d;
    d.flow = p.RequiredQuantity("flow", Quantity::Flow);
    d.head = p.RequiredQuantity("head", Quantity::Head);
    d.viscosity = p.Quantity("viscosity", Quantity::Viscosity);
    d.density = p.Quantity("density", Quantity::Density);
    if (npsh) d.npsha = p.Quantity("npsha", Quantity::Head);
    return d;
}

// Parameter names of the system and the set, and of the variable-speed drive.
#define KV_SYSTEM "static-head", "static-head-unit", "parallel", "series"
#define KV_DRIVE "variable-speed", "min-speed", "impeller"
#define KV_EXPLAIN "near", "npsh-ratio", "profile", "hours", "tariff"

sArrangementRequest ArrangementOf(const Params& p) {
    sArrangementRequest r;
    r.staticHead = p.Quantity("static-head", Quantity::Head);
    if (auto f = p.Get("friction"); f && !f->empty()) r.friction = Params::Number(*f, "friction");
    if (auto n = p.Get("parallel"); n && !n->empty()) r.parallel = Params::Integer(*n, "parallel");
    if (auto n = p.Get("series"); n && !n->empty()) r.series = Params::Integer(*n, "series");
    return r;
}

sDriveRequest DriveOf(const Params& p) {
    sDriveRequest r;
    r.variableSpeed = p.Flag("variable-speed");
    if (auto n = p.Get("max-speed"); n && !n->empty()) r.maxSpeed = Params::Integer(*n, "max-speed");
    if (auto n = p.Get("min-speed"); n && !n->empty()) r.minSpeed = Params::Integer(*n, "min-speed");
    r.impeller = p.Text("impeller", "largest");
    return r;
}

// Whether a request names the system, a set or the drive.
bool Arranged(const Params& p) {
    for (const char* name :
         {"static-head", "friction", "parallel", "series", "variable-speed", "max-speed", "min-speed", "impeller"})
        if (p.Get(name)) return true;
    return false;
}

// The NPSH ratio rule of a request, none for the fixed margin.
std::optional<double> NPSHRatioOf(const Params& p) {
    if (auto v = p.Get("npsh-ratio"); v && !v->empty()) return Params::Number(*v, "npsh-ratio");
    return std::nullopt;
}

// "1:2000,0.75:3000": load steps of a flow fraction and hours.
std::vector<sLoadPoint> ProfileOf(const Params& p) {
    std::vector<sLoadPoint> out;
    for (const auto& step : p.List("profile")) {
        const auto colon = step.find(':');
        if (colon == std::string::npos) throw RequestError("profile", "expected FRACTION:HOURS, such as 0.75:2000");
        out.push_back({static_cast<float>(Params::Number(step.substr(0, colon), "profile")),
                       static_cast<float>(Params::Number(step.substr(colon + 1), "profile"))});
    }
    return out;
}

// The units the page offers: for each kind its names with the affine factors that show a working-unit value in
// it (shown = working * scale + offset), and the user's default.
Json UnitsJson(const std::string& catalogue) {
    Json doc = JsonDocument::New();
    doc["catalogue"] = fs::path(catalogue).filename().string();
    doc["types"] = SelectService::PumpTypes();
    const std::string power = DefaultUnits::Power;
    doc["powerUnit"] = power == "hp" ? Json{{"name", "hp"}, {"label", "hp"}, {"scale", 1 / 745.69987158227022}}
                                     : Json{{"name", "kw"}, {"label", "kW"}, {"scale", 0.001}};
    Json quantities = Json::object();
    for (const auto& [key, quantity, preferred] : {std::tuple{"flow", Quantity::Flow, DefaultUnits::FlowRate},
                                                   std::tuple{"head", Quantity::Head, DefaultUnits::Length},
                                                   std::tuple{"viscosity", Quantity::Viscosity, std::string("cSt")},
                                                   std::tuple{"density", Quantity::Density, DefaultUnits::Density}}) {
        Json units = Json::array();
        std::string fallback;
        for (const auto& name : Quantities::UnitNames(quantity)) {
            const double offset = Quantities::FromWorking(0, name);
            const double scale = Quantities::FromWorking(1, name) - offset;
            // Only units that are a plain scale and offset of the working unit can be shown by the page.
            const double check = Quantities::FromWorking(1000, name);
            if (!(scale != 0) || std::abs(check - (1000 * scale + offset)) > 1e-6 * std::max(1.0, std::abs(check)))
                continue;
            if (fallback.empty()) fallback = name;
            units.push_back(Json{{"name", name}, {"scale", scale}, {"offset", offset}});
        }
        bool known = false;
        for (const auto& u : units) known = known || u["name"] == preferred;
        quantities[key] = Json{{"default", known ? preferred : fallback}, {"units", std::move(units)}};
    }
    doc["quantities"] = std::move(quantities);
    return doc;
}

}  // namespace

struct WebServer::Impl {
    sServeOptions options;
    httplib::Server http;
    fs::path scratch;  // private folder for pictures being drawn, emptied as each is sent
    Json units;        // the page's units, read from the settings once, before any request runs

    std::atomic<bool> stopRequested{false}, entered{false}, exited{false};

    std::mutex renderMutex;
    std::condition_variable renderFree;
    std::int32_t rendering = 0, waiting = 0;

    explicit Impl(sServeOptions o) : options(std::move(o)) {}

    // Runs `answer`, turning failures into the error document; the calculators need no catalogue, so they
    // answer even while the catalogue file is being replaced.
    static void Calculate(httplib::Response& response, const std::function<Json()>& answer) {
        try {
            Send(response, 200, JsonDocument::Text(answer()));
        } catch (const std::exception& e) {
            Fail(response, e);
        }
    }

    // The same with the catalogue open for this thread.
    void Serve(httplib::Response& response, const std::function<Json()>& answer) {
        Calculate(response, [&] {
            SqlReadScope scope(options.catalogue);
            return answer();
        });
    }

    static void Send(httplib::Response& response, int status, const std::string& body,
                     const char* type = "application/json") {
        response.status = status;
        response.set_header("Cache-Control", "no-store");
        response.set_header("X-Content-Type-Options", "nosniff");
        response.set_content(body, type);
    }

    static void Fail(httplib::Response& response, const std::exception& e) {
        const Json doc = JsonDocument::Error(e);
        const std::string kind = doc["error"]["kind"];
        int status = 400;
        if (kind == "not-found")
            status = dynamic_cast<const UnknownPumpError*>(&e) != nullptr ? 404 : 422;
        else if (kind == "database" || kind == "file" || kind == "internal")
            status = 500;
        Send(response, status, JsonDocument::Text(doc));
    }

    static void Fail(httplib::Response& response, const HttpFailure& f) {
        Send(response, f.status, JsonDocument::Text(JsonDocument::Error(f.kind, f.message)));
    }

    // A picture drawn into the scratch folder and sent; at most `renders` at once, the rest wait their turn or,
    // beyond the queue, are told to come back.
    void Picture(httplib::Response& response, const std::string& extension, const char* type,
                 const std::function<void(const std::string&)>& draw) {
        {
            std::unique_lock lock(renderMutex);
            if (rendering >= options.renders && waiting >= options.queuedRenders) {
                Fail(response, HttpFailure{503, "busy", "too many pictures are being drawn; try again shortly"});
                return;
            }
            ++waiting;
            renderFree.wait(lock, [this] { return rendering < options.renders; });
            --waiting;
            ++rendering;
        }
        struct Slot {
            Impl& impl;
            ~Slot() {
                std::lock_guard lock(impl.renderMutex);
                --impl.rendering;
                impl.renderFree.notify_one();
            }
        } slot{*this};
        static std::atomic<std::uint64_t> counter{0};
        const fs::path file = scratch / ("picture-" + std::to_string(++counter) + extension);
        try {
            SqlReadScope scope(options.catalogue);
            draw(file.string());
            std::ifstream in(file, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            std::error_code ignored;
            fs::remove(file, ignored);
            Send(response, 200, bytes.str(), type);
        } catch (const std::exception& e) {
            std::error_code ignored;
            fs::remove(file, ignored);
            Fail(response, e);
        }
    }

    void Routes();
};

void WebServer::Impl::Routes() {
    http.Get("/api/units", [this](const httplib::Request& req, httplib::Response& res) {
        Calculate(res, [&] {
            Params p(req, {});
            return units;
        });
    });
    http.Get("/api/pumps", [this](const httplib::Request& req, httplib::Response& res) {
        Serve(res, [&] {
            Params p(req, {"type", "speed"});
            sPumpListRequest r;
            r.type = p.Text("type");
            if (auto s = p.Get("speed"); s && !s->empty()) r.speed = Params::Integer(*s, "speed");
            return CatalogueService::ListJson(CatalogueService::ListPumps(r));
        });
    });
    http.Get("/api/select", [this](const httplib::Request& req, httplib::Response& res) {
        Serve(res, [&] {
            Params p(req, {KV_DUTY, KV_NPSH, "types", "speeds", "impeller-type", "limit", KV_SYSTEM, KV_DRIVE,
                           "max-speed", KV_EXPLAIN, "rank", "years", "discount"});
            sSelectRequest r;
            r.duty = DutyOf(p, true);
            r.types = p.List("types");
            for (const auto& s : p.List("speeds")) r.speeds.push_back(Params::Integer(s, "speeds"));
            r.impellerType = p.Text("impeller-type", "All");
            if (auto l = p.Get("limit"); l && !l->empty()) r.limit = Params::Integer(*l, "limit");
            if (auto n = p.Get("near"); n && !n->empty()) r.near = Params::Integer(*n, "near");
            r.npshRatio = NPSHRatioOf(p);
            r.rank = p.Text("rank", "value");
            r.profile = ProfileOf(p);
            if (auto h = p.Get("hours"); h && !h->empty()) r.hours = Params::Number(*h, "hours");
            if (auto t = p.Get("tariff"); t && !t->empty()) r.tariff = Params::Number(*t, "tariff");
            if (auto y = p.Get("years"); y && !y->empty()) r.years = Params::Number(*y, "years");
            if (auto d = p.Get("discount"); d && !d->empty()) r.discount = Params::Number(*d, "discount");
            if (Arranged(p)) {
                if (r.near || r.npshRatio || r.rank != "value" || r.hours || !r.profile.empty())
                    throw RequestError(
                        "rank",
                        "near, npsh-ratio and rank apply to a selection at the catalogue speeds, without "
                        "a drive or a system");
                return SystemService::ToJson(SystemService::Select({r, ArrangementOf(p), DriveOf(p)}));
            }
            return SelectService::ToJson(SelectService::Select(r));
        });
    });
    http.Get("/api/compare", [this](const httplib::Request& req, httplib::Response& res) {
        Serve(res, [&] {
            Params p(req, {"names", KV_DUTY, KV_NPSH, "npsh-ratio", "profile", "hours", "tariff"});
            sCompareRequest r;
            r.names = p.List("names");
            r.duty = DutyOf(p, true);
            r.npshRatio = NPSHRatioOf(p);
            r.profile = ProfileOf(p);
            if (auto h = p.Get("hours"); h && !h->empty()) r.hours = Params::Number(*h, "hours");
            if (auto t = p.Get("tariff"); t && !t->empty()) r.tariff = Params::Number(*t, "tariff");
            return CompareService::ToJson(CompareService::Compare(r));
        });
    });
    http.Get("/api/rate", [this](const httplib::Request& req, httplib::Response& res) {
        Serve(res, [&] {
            Params p(req, {"name", KV_DUTY, KV_NPSH, KV_SYSTEM, "friction"});
            sRateRequest r;
            r.name = p.Required("name");
            r.duty = DutyOf(p, true);
            if (Arranged(p)) return SystemService::ToJson(SystemService::Rate({r, ArrangementOf(p)}));
            return SelectService::ToJson(SelectService::Rate(r));
        });
    });
    http.Get("/api/energy", [this](const httplib::Request& req, httplib::Response& res) {
        Serve(res, [&] {
            Params p(req, {"name", KV_DUTY, "static-head", "static-head-unit", "profile", "hours", "tariff", KV_DRIVE,
                           "motor-class", "motor-kw", "motor-efficiency", "area", "drive-efficiency"});
            sEnergyRequest r;
            r.name = p.Required("name");
            r.duty = DutyOf(p, false);
            r.staticHead = p.Quantity("static-head", Quantity::Head);
            r.profile = ProfileOf(p);
            if (auto h = p.Get("hours"); h && !h->empty()) r.hours = Params::Number(*h, "hours");
            r.tariff = Params::Number(p.Required("tariff"), "tariff");
            r.motorClass = p.Text("motor-class", "IE3");
            if (auto k = p.Get("motor-kw"); k && !k->empty()) r.motorKw = Params::Number(*k, "motor-kw");
            if (auto e = p.Get("motor-efficiency"); e && !e->empty())
                r.motorEfficiency = Params::Number(*e, "motor-efficiency");
            r.area = p.Text("area");
            if (auto d = p.Get("drive-efficiency"); d && !d->empty())
                r.driveEfficiency = Params::Number(*d, "drive-efficiency");
            r.drive = DriveOf(p);
            return EnergyService::ToJson(EnergyService::Compare(r));
        });
    });
    http.Get("/api/motor", [this](const httplib::Request& req, httplib::Response& res) {
        Serve(res, [&] {
            Params p(req, {"name", KV_DUTY, "area", "temperature", "temperature-unit", "altitude", "altitude-unit",
                           "open-valve", "end-of-curve", "derating", "recommended", "power-unit"});
            sMotorRequest r;
            r.name = p.Required("name");
            r.duty = DutyOf(p, false);
            r.area = p.Text("area", AreaClass::SafeArea);
            r.temperature = p.Quantity("temperature", Quantity::Temperature);
            r.altitude = p.Quantity("altitude", Quantity::Length);
            r.bOpenValve = p.Flag("open-valve");
            r.bEndOfCurve = p.Flag("end-of-curve");
            r.derating = p.Text("derating");
            r.recommended = p.Text("recommended");
            r.powerUnit = p.Text("power-unit", "kw");
            return MotorService::ToJson(MotorService::Size(r));
        });
    });
    http.Get("/api/equipment", [this](const httplib::Request& req, httplib::Response& res) {
        Serve(res, [&] {
            Params p(req, {"name", "shafts", "baseplate", "length", "length-unit"});
            sEquipmentRequest r;
            r.name = p.Required("name");
            if (p.Get("shafts")) {
                const auto parts = p.List("shafts");
                if (parts.size() != 2)
                    throw RequestError("shafts", "expected the motor and pump shaft diameters, e.g. 42,32");
                r.shafts.emplace(Params::Integer(parts[0], "shafts"), Params::Integer(parts[1], "shafts"));
            }
            if (p.Get("baseplate")) {
                const auto parts = p.List("baseplate");
                if (parts.size() != 2) throw RequestError("baseplate", "expected two numbers separated by a comma");
                r.baseplate.emplace(Params::Number(parts[0], "baseplate"), Params::Number(parts[1], "baseplate"));
            }
            r.length = p.Quantity("length", Quantity::Length);
            return EquipmentService::Lookup(r);
        });
    });
    http.Get("/api/viscosity", [this](const httplib::Request& req, httplib::Response& res) {
        Calculate(res, [&] {
            Params p(req, {"qbep", "qbep-unit", "hbep", "hbep-unit", "flow", "flow-unit", "npsh-bep", "npsh-bep-unit",
                           "speed", "viscosity", "beff"});
            sViscosityRequest r;
            r.qbep = p.RequiredQuantity("qbep", Quantity::Flow);
            r.hbep = p.RequiredQuantity("hbep", Quantity::Head);
            r.flow = p.RequiredQuantity("flow", Quantity::Flow);
            r.npshBep = p.Quantity("npsh-bep", Quantity::Head);
            r.speed = Params::Integer(p.Required("speed"), "speed");
            r.viscosity = Params::Number(p.Required("viscosity"), "viscosity");
            r.beff = Params::Number(p.Required("beff"), "beff");
            return CalculatorService::ToJson(CalculatorService::Viscosity(r));
        });
    });
    http.Get("/api/convert", [this](const httplib::Request& req, httplib::Response& res) {
        Calculate(res, [&] {
            Params p(req, {"value", "unit", "back"});
            sConvertRequest r;
            r.value = Params::Number(p.Required("value"), "value");
            r.unit = p.Required("unit");
            r.bBack = p.Flag("back");
            return CalculatorService::ToJson(CalculatorService::Convert(r));
        });
    });

    static const std::map<std::string, const char*> pictureTypes = {
        {".svg", "image/svg+xml"}, {".png", "image/png"}, {".pdf", "application/pdf"}};
    http.Get(R"(/api/sheet\.(svg|png|pdf))", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string extension = "." + req.matches[1].str();
        sSheetRequest r;
        try {
            Params p(req, {"name", KV_DUTY, "width", "literal", "iso-efficiency", KV_SYSTEM, "friction"});
            r.name = p.Required("name");
            r.duty = DutyOf(p, false);
            if (auto w = p.Get("width"); w && !w->empty()) r.width = Params::Integer(*w, "width");
            r.options.bLiteral = p.Flag("literal");
            if (p.Get("iso-efficiency")) r.options.bIsoEfficiency = p.Flag("iso-efficiency");
            if (Arranged(p)) r.arrangement = ArrangementOf(p);
            ChartService::Check(r);
        } catch (const std::exception& e) {
            Fail(res, e);
            return;
        }
        Picture(res, extension, pictureTypes.at(extension),
                [&](const std::string& file) { ChartService::Sheet(r, file); });
    });
    http.Get("/api/datasheet.pdf", [this](const httplib::Request& req, httplib::Response& res) {
        sDataSheetRequest r;
        try {
            Params p(req, {"name", KV_DUTY, KV_NPSH, "area"});
            r.name = p.Required("name");
            r.duty = DutyOf(p, true);
            r.area = p.Text("area", AreaClass::SafeArea);
            Duty::Resolve(r.duty);
        } catch (const std::exception& e) {
            Fail(res, e);
            return;
        }
        Picture(res, ".pdf", "application/pdf", [&](const std::string& file) {
            OfferService::Pages(OfferService::SinglePump(r), {0}, ".",
                                [&](const std::vector<sDocumentPage>& pages) { DocumentFile::WritePdf(file, pages); });
        });
    });
    http.Get(R"(/api/coverage\.(svg|png))", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string extension = "." + req.matches[1].str();
        sCoverageRequest r;
        try {
            Params p(req, {"type", "speeds", "viscosity", "brightness", "literal"});
            r.type = p.Required("type");
            for (const auto& s : p.List("speeds")) r.speeds.push_back(Params::Integer(s, "speeds"));
            if (auto v = p.Get("viscosity"); v && !v->empty()) r.viscosity = Params::Number(*v, "viscosity");
            if (auto b = p.Get("brightness"); b && !b->empty()) r.brightness = Params::Number(*b, "brightness");
            r.bLiteral = p.Flag("literal");
            ChartService::Check(r);
        } catch (const std::exception& e) {
            Fail(res, e);
            return;
        }
        Picture(res, extension, pictureTypes.at(extension),
                [&](const std::string& file) { ChartService::Coverage(r, file); });
    });

    http.Get(R"(/(|index\.html|app\.js|style\.css))", [](const httplib::Request& req, httplib::Response& res) {
        const auto asset = WebAssets::Find(req.path == "/" ? "/index.html" : req.path);
        res.set_header("Cache-Control", "no-cache");
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_header("Content-Security-Policy",
                       "default-src 'self'; img-src 'self' blob: data:; style-src 'self'; script-src 'self'");
        res.set_content(std::string(asset->content), asset->type);
    });
    // Every answer is a GET's; other methods are named as refused rather than not found.
    const auto refuse = [](const httplib::Request&, httplib::Response& res) {
        Fail(res, HttpFailure{405, "input", "only GET is served"});
        res.set_header("Allow", "GET");
    };
    http.Post(".*", refuse);
    http.Put(".*", refuse);
    http.Delete(".*", refuse);
    http.Patch(".*", refuse);
    http.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
        if (!res.body.empty()) return;
        const std::string message = res.status == 404   ? "no such page: " + req.path
                                    : res.status == 405 ? "only GET is served"
                                    : res.status == 413 ? "the request is too large"
                                    : res.status == 414 ? "the address is too long"
                                                        : "the request cannot be served";
        const int status = res.status;
        Fail(res, HttpFailure{status, status == 404 ? "not-found" : "input", message});
    });
    http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            Fail(res, e);
        } catch (...) {
            Fail(res, HttpFailure{500, "internal", "internal error"});
        }
    });
}

WebServer::WebServer(sServeOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {
    Impl& impl = *impl_;
    // The process serves this one catalogue and never writes it.
    SqlQuery::dataBaseName = impl.options.catalogue;
    SqlQuery::bReadOnly = true;
    Picture::SetLoader(CairoBitmap::LoadPicture);
    impl.units = UnitsJson(impl.options.catalogue);
    if (impl.options.threads < 1 || impl.options.renders < 1 || impl.options.queuedRenders < 0)
        throw Error("the server needs at least one thread and one drawing slot");
    const std::int32_t threads = impl.options.threads;
    impl.http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    // Every endpoint is a GET with its question in the address: no body is read.
    impl.http.set_payload_max_length(impl.options.maxRequestBytes);
    impl.http.set_read_timeout(10, 0);
    impl.http.set_write_timeout(30, 0);
    impl.http.set_keep_alive_max_count(100);
    impl.Routes();
}

WebServer::~WebServer() {
    Stop();
    if (!impl_->scratch.empty()) {
        std::error_code ignored;
        fs::remove_all(impl_->scratch, ignored);
    }
}

std::int32_t WebServer::Bind() {
    Impl& impl = *impl_;
    std::string pattern = (fs::temp_directory_path() / "korvane-serve-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw FileError(pattern, "cannot make a scratch folder for pictures");
    impl.scratch = pattern;
    const std::string where = impl.options.bind + ":" + std::to_string(impl.options.port);
    int port = impl.options.port;
    if (port < 0 || port > 65535) throw Error("port " + std::to_string(port) + " is not a TCP port (0 to 65535)");
    if (port == 0)
        port = impl.http.bind_to_any_port(impl.options.bind);
    else if (!impl.http.bind_to_port(impl.options.bind, port))
        port = -1;
    if (port <= 0) throw Error("cannot listen on " + where + " (is the address this machine's, or the port taken?)");
    return port;
}

void WebServer::Run() {
    impl_->entered = true;
    if (!impl_->stopRequested) impl_->http.listen_after_bind();
    impl_->exited = true;
}

void WebServer::Stop() {
    Impl& impl = *impl_;
    impl.stopRequested = true;
    // Run may be between its check and its listening loop: wait until it listens or has returned.
    while (impl.entered && !impl.exited && !impl.http.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (impl.http.is_running()) impl.http.stop();
}

}  // namespace korvane
