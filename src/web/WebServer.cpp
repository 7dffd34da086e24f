/*
 * Serves the selection page, its JSON API and its pictures over HTTP, with one route per path that
 * turns request parameters into a service call. HttpServer hands each request to Handle, which
 * checks host, method and origin, decodes the parameters and runs the route. JSON routes fill the
 * response at once; picture routes check their request, then queue a drawing that a Render thread
 * later answers through the request's own HttpExchange. The constructor fills the route tables,
 * host names and units, and handlers only read them. Bind comes before Run, because drawing needs
 * the scratch folder that Bind makes.
 */
#include "web/WebServer.hpp"

#include "web/HttpServer.hpp"
#include "web/WebAssets.hpp"
#include "web/WorkQueue.hpp"

#include "service/CalculatorService.hpp"
#include "service/CatalogueService.hpp"
#include "service/ChartService.hpp"
#include "service/CompareService.hpp"
#include "service/EnergyService.hpp"
#include "service/EquipmentService.hpp"
#include "service/FieldLabels.hpp"
#include "service/MotorService.hpp"
#include "service/NpshService.hpp"
#include "service/OfferService.hpp"
#include "service/ProjectStore.hpp"
#include "service/Quantities.hpp"
#include "service/RequestError.hpp"
#include "service/RequestParameters.hpp"
#include "service/SelectService.hpp"
#include "service/SystemService.hpp"

#include "korvane/korvane.hpp"
#include "korvane/project/Quotation.hpp"
#include "korvane/render/render.hpp"

#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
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
    // The status goes on the response line as given; kind and message go into the JSON error
    // document that Fail builds.
    int status;
    std::string kind;
    std::string message;
};

// One request on its way through the routes.
struct Call {
    // A reference to the request, so a Call is good only while Handle runs. Anything a queued
    // drawing needs must be copied out of it first.
    const sHttpRequest& http;
    std::vector<std::pair<std::string, std::string>> params;  // the query, decoded
    std::string extension;                                    // ".png" and the like, for a picture
    // Shared ownership keeps the exchange alive in the drawing queue after Handle has returned.
    std::shared_ptr<HttpExchange> exchange;                   // answered later when a picture is queued
    bool bQueued = false;                                     // handed to the drawing queue
};

// The query parameters of one request, each checked against the names its request's description gives.
class Params {
public:
    // The check runs in the constructor, so a route that builds its Params first refuses a
    // misspelt or repeated name before doing any work. `described` names the request's
    // description, from which the accepted names are taken; both failures name the offending key.
    Params(const Call& request, const std::string& described) : request_(request) {
        const auto known = RequestParameters::QueryNames(RequestParameters::Of(described));
        const std::set<std::string> names(known.begin(), known.end());
        std::set<std::string> seen;
        for (const auto& [key, value] : request.params) {
            if (names.count(key) == 0) throw RequestError(key, "not a parameter of " + request.http.path);
            if (!seen.insert(key).second) throw RequestError(key, "given more than once");
        }
    }

    // Absent and blank differ: a missing name gives nullopt, while "name=" gives an empty string.
    // Callers that treat a blank form field as not given must test for both, as most of the
    // readers below do.
    std::optional<std::string> Get(const std::string& name) const {
        for (const auto& [key, value] : request_.params)
            if (key == name) return value;
        return std::nullopt;
    }

    // The fallback stands in only for an absent name; a blank value is returned as the empty
    // string.
    std::string Text(const std::string& name, const std::string& fallback = {}) const {
        return Get(name).value_or(fallback);
    }

    // Blank counts as missing here, so the text returned has at least one character.
    std::string Required(const std::string& name) const {
        auto value = Get(name);
        if (!value || value->empty()) throw RequestError(name, "missing");
        return *value;
    }

    // A number in the classic form (the page and scripts send "1.5", whatever their locale).
    static double Number(const std::string& text, const std::string& name) {
        // from_chars reads no further than the number it recognises, so the end pointer must be
        // compared to refuse trailing text: "1.5x" and "1,5" both stop early and fail.
        double value = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        // This test comes before the size test so that text that is no number is never called too
        // large. An overflow such as "1e999" consumes its whole text with result_out_of_range,
        // passes here and is caught next.
        if (text.empty() || ec == std::errc::invalid_argument || ptr != end || std::isnan(value))
            throw RequestError(name, "'" + text + "' is not a number");
        // The bound is that of float, not double, since values such as the load steps are narrowed
        // to float later. "1e39" fits a double but is refused, as is "inf".
        if (ec == std::errc::result_out_of_range || !std::isfinite(value) ||
            std::abs(value) > std::numeric_limits<float>::max())
            throw RequestError(name, "'" + text + "' is too large");
        // Finite and within float range from here on; the sign is not checked, so any narrower
        // range is the caller's to enforce.
        return value;
    }

    // Whole text or nothing: "3" gives 3, while "3.0", "3 " and a value beyond 32 bits are all
    // refused with the same message. Negative values pass.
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
        // The number is parsed first, so when both number and unit are wrong the number is
        // reported. A blank number gives no quantity. The typed text travels along with the parsed
        // value, and an omitted unit stays an empty string.
        const auto text = Get(name);
        const std::string unit = Text(name + "-unit");
        std::optional<sQuantity> q;
        if (text && !text->empty()) q = sQuantity{Number(*text, name), unit, *text};
        if (!unit.empty()) Quantities::CheckUnit(kind, unit, name + "-unit");
        return q;
    }

    // Required throws on a missing or blank value, which is what makes the dereference on the next
    // step valid: Quantity gives an empty optional only in those two cases.
    sQuantity RequiredQuantity(const std::string& name, korvane::Quantity kind) const {
        Required(name);
        return *Quantity(name, kind);
    }

    // Absent means false, but a name given with a blank value means true, so a bare flag in the
    // query switches it on. Other spellings such as "yes" are refused, not read as false.
    bool Flag(const std::string& name) const {
        const auto text = Get(name);
        if (!text) return false;
        if (*text == "" || *text == "1" || *text == "true") return true;
        if (*text == "0" || *text == "false") return false;
        throw RequestError(name, "expected true or false");
    }

    // Empty entries are dropped, so "a,,b" gives two items and an absent or blank parameter gives
    // an empty list. Spaces are kept as part of an item.
    std::vector<std::string> List(const std::string& name) const {
        std::vector<std::string> out;
        std::stringstream in(Text(name));
        for (std::string item; std::getline(in, item, ',');)
            if (!item.empty()) out.push_back(item);
        return out;
    }

private:
    // Held by reference: a Params must not outlive the Call it was built from.
    const Call& request_;
};

// The duty that most routes share. Flow and head must be given; viscosity and density stay empty
// when they are not. `npsh` says whether the route takes the available NPSH; with false the
// parameter is not read.
sDutyRequest DutyOf(const Params& p, bool npsh) {
    sDutyRequest d;
    d.flow = p.RequiredQuantity("flow", Quantity::Flow);
    d.head = p.RequiredQuantity("head", Quantity::Head);
    d.viscosity = p.Quantity("viscosity", Quantity::Viscosity);
    d.density = p.Quantity("density", Quantity::Density);
    if (npsh) d.npsha = p.Quantity("npsha", Quantity::Head);
    return d;
}

// Blank fields count as not given, so the defaults of the request type stand for them.
sArrangementRequest ArrangementOf(const Params& p) {
    sArrangementRequest r;
    r.staticHead = p.Quantity("static-head", Quantity::Head);
    if (auto f = p.Get("friction"); f && !f->empty()) r.friction = Params::Number(*f, "friction");
    if (auto n = p.Get("parallel"); n && !n->empty()) r.parallel = Params::Integer(*n, "parallel");
    if (auto n = p.Get("series"); n && !n->empty()) r.series = Params::Integer(*n, "series");
    return r;
}

// Speeds left blank keep the request's defaults. The impeller is "largest" when not named, so a
// caller that must know whether one was chosen has to ask Get itself, as ItemArrangementOf does.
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
    // Presence alone counts, whatever the value: "parallel=" or "variable-speed=0" already sends a
    // request down the arranged path.
    for (const char* name :
         {"static-head", "friction", "parallel", "series", "variable-speed", "max-speed", "min-speed", "impeller"})
        if (p.Get(name)) return true;
    return false;
}

// The NPSH ratio rule of a request, none for the fixed margin.
std::optional<double> NPSHRatioOf(const Params& p) {
    // Blank is the same as absent, so clearing the field on a form brings back the fixed margin.
    if (auto v = p.Get("npsh-ratio"); v && !v->empty()) return Params::Number(*v, "npsh-ratio");
    return std::nullopt;
}

// "1:2000,0.75:3000": load steps of a flow fraction and hours.
std::vector<sLoadPoint> ProfileOf(const Params& p) {
    // "1:2000,0.75:3000" gives the two steps {1, 2000} and {0.75, 3000}. No parameter gives no
    // steps. Fractions and hours are checked as numbers only, not for range.
    std::vector<sLoadPoint> out;
    for (const auto& step : p.List("profile")) {
        // The split is at the first colon; in "1:2:3" the rest, "2:3", is then refused as not a
        // number.
        const auto colon = step.find(':');
        if (colon == std::string::npos) throw RequestError("profile", "expected FRACTION:HOURS, such as 0.75:2000");
        out.push_back({static_cast<float>(Params::Number(step.substr(0, colon), "profile")),
                       static_cast<float>(Params::Number(step.substr(colon + 1), "profile"))});
    }
    return out;
}

// "Minimum:40:58": a further duty point's name, flow and head, as typed; a request error on `parameter`.
sProjectDutyPoint PointOf(const std::string& text, const std::string& parameter) {
    // First and last colon bound the flow. In "Minimum:40:58" they are at 7 and 10, giving
    // "Minimum", "40" and "58". With a single colon both searches find the same place, and a colon
    // at 0 would leave the name empty; both are refused. Flow and head come back as text, not
    // parsed here.
    const auto first = text.find(':'), second = text.rfind(':');
    if (first == std::string::npos || first == second || first == 0)
        throw RequestError(parameter, "expected NAME:FLOW:HEAD, such as Minimum:40:58");
    return {text.substr(0, first), text.substr(first + 1, second - first - 1), text.substr(second + 1)};
}

// What an added item holds beyond its duty, named as the selection names the set and the drive.
sItemArrangementRequest ItemArrangementOf(const Params& p) {
    // Collects the optional parts of a project item from the same parameters the selection uses.
    // The three helpers below share one rule: a blank or absent field leaves its member empty.
    sItemArrangementRequest a;
    const auto integer = [&p](const char* name) -> std::optional<std::int32_t> {
        if (auto n = p.Get(name); n && !n->empty()) return Params::Integer(*n, name);
        return std::nullopt;
    };
    const auto number = [&p](const char* name) -> std::optional<double> {
        if (auto n = p.Get(name); n && !n->empty()) return Params::Number(*n, name);
        return std::nullopt;
    };
    // Splits a quantity into a value and a unit, which the item holds in separate members. The
    // unit is written only when a number was given, so a unit on its own leaves no trace in the
    // item.
    const auto amount = [&p](const char* name, Quantity kind, std::string& unit) -> std::optional<double> {
        const auto q = p.Quantity(name, kind);
        if (!q) return std::nullopt;
        unit = q->unit;
        return q->value;
    };
    // One count and a flag hold the set: parallel=3 gives running 3 with series false, series=2
    // gives running 2 with series true. Since both share the one count, giving both names is
    // refused, even where the two numbers agree.
    const auto parallel = integer("parallel"), series = integer("series");
    if (parallel && series) throw RequestError("series", "a set runs its pumps in parallel or in series, not both");
    a.running = parallel ? parallel : series;
    a.series = series.has_value();
    a.standby = integer("standby");
    // Read through DriveOf so that an item's drive parses exactly as a selection's does.
    const sDriveRequest drive = DriveOf(p);
    a.variableSpeed = drive.variableSpeed;
    a.minSpeed = drive.minSpeed;
    a.maxSpeed = drive.maxSpeed;
    // DriveOf has already filled in "largest", so the impeller is copied only when the request
    // names one; otherwise the item would record a choice that nobody made.
    if (p.Get("impeller")) a.impeller = drive.impeller;
    a.staticHead = amount("static-head", Quantity::Head, a.staticHeadUnit);
    ProfileOf(p);  // checked as the selection checks it; kept as typed
    a.profile = p.List("profile");
    // Plain hours matter only without a profile: they become a single step at flow fraction 1,
    // "1:" followed by the hours in their stored form. With a profile present the hours are not
    // read, so a bad number there goes unreported.
    if (auto hours = p.Get("hours"); a.profile.empty() && hours && !hours->empty())
        a.profile.push_back("1:" + OfferService::Stored(static_cast<float>(Params::Number(*hours, "hours"))));
    a.tariff = number("tariff");
    a.water = p.Flag("water");
    a.vapourPressure = amount("vapour-pressure", Quantity::Pressure, a.vapourPressureUnit);
    a.suctionPressure = amount("suction-pressure", Quantity::Pressure, a.suctionPressureUnit);
    a.suctionLevel = amount("suction-level", Quantity::Head, a.suctionLevelUnit);
    a.suctionLosses = amount("suction-losses", Quantity::Head, a.suctionLossesUnit);
    a.npshRatio = NPSHRatioOf(p);
    a.frequency = p.Text("frequency");
    // Points are separated by commas and their parts by colons, so a name can hold neither a comma
    // nor, in its first part, a colon.
    for (const auto& point : p.List("point")) {
        sProjectDutyPoint d = PointOf(point, "point");
        // Parsing each number and writing it back through Stored puts both in the stored form and
        // refuses a point that is not numeric before it joins the item.
        for (std::string* number : {&d.Flow, &d.Head})
            *number = OfferService::Stored(static_cast<float>(Params::Number(*number, "point")));
        a.points.push_back(std::move(d));
    }
    return a;
}

// The units the page offers: for each kind its names with the affine factors that show a working-unit value in
// it (shown = working * scale + offset), and the user's default.
Json UnitsJson(const std::string& catalogue) {
    Json doc = JsonDocument::New();
    // The file name only: the page is not told which folder the catalogue is in.
    doc["catalogue"] = fs::path(catalogue).filename().string();
    doc["types"] = SelectService::PumpTypes();
    const std::string power = DefaultUnits::Power;
    // Both scales start from watts: 7500 W shows as 7.5 kW or about 10.06 hp. Any setting other
    // than "hp" falls to kilowatts.
    doc["powerUnit"] = power == "hp" ? Json{{"name", "hp"}, {"label", "hp"}, {"scale", 1 / 745.69987158227022}}
                                     : Json{{"name", "kw"}, {"label", "kW"}, {"scale", 0.001}};
    Json quantities = Json::object();
    for (const auto& [key, quantity, preferred] : {std::tuple{"flow", Quantity::Flow, DefaultUnits::FlowRate},
                                                   std::tuple{"head", Quantity::Head, DefaultUnits::Length},
                                                   std::tuple{"viscosity", Quantity::Viscosity, std::string("cSt")},
                                                   std::tuple{"density", Quantity::Density, DefaultUnits::Density}}) {
        // Each kind's units are found by probing the conversion at 0, 1 and 1000, so a new unit
        // needs no factor written here.
        Json units = Json::array();
        std::string fallback;
        for (const auto& name : Quantities::UnitNames(quantity)) {
            // The value at 0 is the offset, and the step from 0 to 1 is the scale. A unit that
            // shows 0 as 32 and 1 as 33.8 has offset 32 and scale 1.8, and then has to show 1000
            // as 1832.
            const double offset = Quantities::FromWorking(0, name);
            const double scale = Quantities::FromWorking(1, name) - offset;
            // Only units that are a plain scale and offset of the working unit can be shown by the page.
            const double check = Quantities::FromWorking(1000, name);
            // A third point off the line means the unit is not linear, and it is left out of the
            // list. The tolerance is one part in a million of the shown value, but never tighter
            // than 1e-6, so values near zero do not fail on rounding. A scale of 0 is left out
            // too, since it cannot be turned back into a value.
            if (!(scale != 0) || std::abs(check - (1000 * scale + offset)) > 1e-6 * std::max(1.0, std::abs(check)))
                continue;
            // The first unit that passes is kept in case the preferred one is not in the list.
            if (fallback.empty()) fallback = name;
            units.push_back(Json{{"name", name}, {"scale", scale}, {"offset", offset}});
        }
        // The user's preferred unit may have been skipped above or not be a known name, so it
        // becomes the default only if it is in the list that is sent.
        bool known = false;
        for (const auto& u : units) known = known || u["name"] == preferred;
        quantities[key] = Json{{"default", known ? preferred : fallback}, {"units", std::move(units)}};
    }
    doc["quantities"] = std::move(quantities);
    return doc;
}

// "Name:port", "[::1]:port" or "name." as the name alone, in lower case.
std::string HostName(const std::string& host) {
    // Both sides of a host comparison go through here: the allowed names when they are stored and
    // the Host or Origin when it is checked. Changing one side alone would make names stop
    // matching.
    std::string name = host;
    // A bracketed IPv6 address holds colons of its own, so the brackets mark its end: "[::1]:8080"
    // closes at 4 and leaves "::1". Without a closing bracket the text is kept whole and matches
    // no ordinary name.
    if (!name.empty() && name.front() == '[') {
        const auto close = name.find(']');
        name = close == std::string::npos ? name : name.substr(1, close - 1);
    } else if (const auto colon = name.find(':');
               colon != std::string::npos && name.find(':', colon + 1) == std::string::npos) {
        // Reached with exactly one colon, which must then start a port. A bare "::1" has more than
        // one and is left whole.
        name.resize(colon);
    }
    // Comes after the port is cut, so that "Localhost.:8080" also ends as "localhost".
    if (!name.empty() && name.back() == '.') name.pop_back();
    for (auto& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

// A POST's JSON object of texts (numbers are taken in their written form) as the parameters of a query.
std::vector<std::pair<std::string, std::string>> BodyParameters(const std::string& body) {
    // Gives a POST the same name and text pairs as a query, so its route reads them through Params
    // or walks them like any others.
    Json doc;
    try {
        // A syntax error becomes a request error on "body", which keeps the parser's own exception
        // from being answered as a fault of the server.
        doc = Json::parse(body);
    } catch (const Json::exception&) {
        throw RequestError("body", "not a JSON document");
    }
    if (!doc.is_object()) throw RequestError("body", "expected a JSON object of parameters");
    std::vector<std::pair<std::string, std::string>> params;
    for (const auto& [key, value] : doc.items()) {
        // Texts are taken without their quotes; dump would add them. Numbers and booleans are
        // dumped, so true becomes "true", which Flag accepts. A null is left out, as if the name
        // had not been given, while a nested array or object is refused.
        if (value.is_string())
            params.emplace_back(key, value.get<std::string>());
        else if (value.is_number() || value.is_boolean())
            params.emplace_back(key, value.dump());
        else if (!value.is_null())
            throw RequestError(key, "expected a text or a number");
    }
    return params;
}

}  // namespace

// Holds all that the request and drawing threads share. Options, route tables, host names and
// units are settled before Run and then only read, so handlers take no lock for them; the drawing
// queue is the one member that changes while requests run. Routes capture `this`, so an Impl must
// stay where it was made.
struct WebServer::Impl {
    using Route = std::function<void(Call&, sHttpResponse&)>;

    // A picture waiting for its turn.
    struct Drawing {
        // The only way back to the client: whoever takes a Drawing off the queue must answer this
        // exchange or find it gone.
        std::shared_ptr<HttpExchange> exchange;
        std::string extension;
        const char* type;
        // Draws into the file whose path it is given. It runs on another thread after the request
        // has ended, so it must hold its data by value.
        std::function<void(const std::string&)> draw;
    };

    // Read by handlers and drawing threads alike, and not changed after construction.
    sServeOptions options;
    std::unique_ptr<HttpServer> http;
    std::map<std::string, Route> routes;
    std::map<std::string, Route> posts;  // the routes that change a project: POST only
    std::set<std::string> hosts;         // the names a request's Host may give
    fs::path scratch;                    // private folder for pictures being drawn, emptied as each is sent
    Json units;                          // the page's units, read from the settings once, before any request runs

    // Handlers push, Render threads pop, and closing the queue both ends those threads and hands
    // back what was still waiting.
    WorkQueue<Drawing> drawings;

    // Only stores the options; the WebServer constructor does the checks and fills the rest.
    explicit Impl(sServeOptions o) : options(std::move(o)) {}

    // emplace keeps the first route given for a path, so registering one twice has no effect the
    // second time.
    void Get(const std::string& path, Route route) { routes.emplace(path, std::move(route)); }
    void Post(const std::string& path, Route route) { posts.emplace(path, std::move(route)); }

    // The project folder, or a not-found answer where the server was started without one.
    const std::string& Projects() const {
        // Throws instead of returning an empty folder, so a caller must be where failures become
        // an error document: inside Calculate, Serve or a try block that ends in Fail.
        if (options.projects.empty())
            throw UnknownProjectError("this server keeps no projects (start it with korvane serve --projects DIR)");
        return options.projects;
    }

    // Whether a POST comes from this server's own page: its body is JSON, which another site's page can
    // send only after asking leave (which is never given), and an Origin it names is one of our names.
    bool OwnPage(const sHttpRequest& request) const {
        // Only the start of the type is compared, so "application/json; charset=utf-8" passes as
        // well.
        const auto type = request.Header("content-type");
        if (!type || type->rfind("application/json", 0) != 0) return false;
        // A missing Origin is accepted, since clients other than browsers send none; the content
        // type has already been required by then.
        const auto origin = request.Header("origin");
        if (!origin) return true;
        const auto scheme = origin->find("://");
        return scheme != std::string::npos && hosts.count(HostName(origin->substr(scheme + 3))) > 0;
    }

    // Runs `answer`, turning failures into the error document; the calculators need no catalogue, so they
    // answer even while the catalogue file is being replaced.
    static void Calculate(sHttpResponse& response, const std::function<Json()>& answer) {
        try {
            // The answer is computed and turned into text before Send touches the response, so a
            // failure halfway leaves nothing of a good answer behind.
            Send(response, 200, JsonDocument::Text(answer()));
        } catch (const std::exception& e) {
            Fail(response, e);
        }
    }

    // The same with a catalogue handle of this request's own, read-only.
    void Serve(sHttpResponse& response, const std::function<Json()>& answer) {
        // The handle is opened inside the function Calculate runs, so a catalogue that cannot be
        // opened is reported as an error document like any other failure.
        Calculate(response, [&] { return Catalogue(options.catalogue).Read(answer); });
    }

    // Replaces the headers as a whole, so a header such as Allow has to be added after Send or
    // Fail, not before. Answers are marked no-store because they depend on the catalogue and
    // projects of the moment.
    static void Send(sHttpResponse& response, int status, std::string body, const char* type = "application/json") {
        response.status = status;
        response.headers = {
            {"Content-Type", type}, {"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}};
        response.body = std::move(body);
    }

    // Sorts failures by the kind in the error document. Anything not matched below stays a 400,
    // the fault of the request.
    static void Fail(sHttpResponse& response, const std::exception& e) {
        const Json doc = JsonDocument::Error(e);
        const std::string kind = doc["error"]["kind"];
        int status = 400;
        // Only an unknown pump or project is a 404. Other results of kind "not-found" belong to a
        // request that was understood but has no answer, and get 422. The test is on the
        // exception's class because the kind alone does not tell them apart.
        if (kind == "not-found")
            status = dynamic_cast<const UnknownPumpError*>(&e) != nullptr ||
                             dynamic_cast<const UnknownProjectError*>(&e) != nullptr
                         ? 404
                         : 422;
        else if (kind == "database" || kind == "file" || kind == "internal")
            status = 500;
        // The document is sent for server faults too, so a client can read the kind and message
        // whatever the status.
        Send(response, status, JsonDocument::Text(doc));
    }

    // For refusals decided here, where there is no exception and the status is already known.
    static void Fail(sHttpResponse& response, const HttpFailure& f) {
        Send(response, f.status, JsonDocument::Text(JsonDocument::Error(f.kind, f.message)));
    }

    // Given to HttpServer as a callback, so that a refusal it asks for has the same JSON shape as
    // the routes' own. Static, because it needs nothing from the server's state.
    static sHttpResponse Refusal(int status, const std::string& message) {
        sHttpResponse response;
        Fail(response, HttpFailure{status, status == 500 ? "internal" : "input", message});
        return response;
    }

    // A picture joins the drawing queue and is answered when drawn; beyond the queue's bound it is told to
    // come back. Pictures whose clients have gone leave the queue unanswered.
    void Picture(Call& call, sHttpResponse& response, const std::string& extension, const char* type,
                 std::function<void(const std::string&)> draw) {
        const std::size_t bound = static_cast<std::size_t>(options.queuedRenders);
        // The function passed in first drops waiting pictures whose clients have gone, then says
        // whether there is room. With a bound of 4 and 4 waiting, one of them gone, 3 remain and
        // the new picture joins. Without that first step, abandoned requests would keep live ones
        // out.
        call.bQueued = drawings.Push(Drawing{call.exchange, extension, type, std::move(draw)}, [bound](auto& waiting) {
            std::erase_if(waiting, [](const Drawing& d) { return d.exchange->Gone(); });
            return waiting.size() < bound;
        });
        // On refusal bQueued stays false and Handle sends this answer. Once queued, the response
        // here is left unused, because a Render thread makes its own.
        if (!call.bQueued)
            Fail(response, HttpFailure{503, "busy", "too many pictures are being drawn; try again shortly"});
    }

    // One drawing thread: takes the queue in turn until stopped.
    void Render() {
        // Pop gives nothing once the queue is closed, which ends the thread. The client is checked
        // again here because it may have left since the picture was queued, and drawing is the
        // costly part.
        while (auto d = drawings.Pop()) {
            if (d->exchange->Gone()) continue;
            sHttpResponse response;
            Draw(response, *d);
            d->exchange->Answer(std::move(response));
        }
    }

    // Draws to a file, since the drawing functions write files, then sends the bytes from memory.
    // Failures become an error document in the same response, so the caller has an answer to send
    // either way.
    void Draw(sHttpResponse& response, const Drawing& d) {
        // Shared by all drawing threads and atomic, so that two pictures drawn at once never get
        // the same file name.
        static std::atomic<std::uint64_t> counter{0};
        const fs::path file = scratch / ("picture-" + std::to_string(++counter) + d.extension);
        try {
            // Each drawing opens its own read-only catalogue handle, as a JSON request does; the
            // one of the request that queued it is long closed.
            Catalogue(options.catalogue).Read([&] { d.draw(file.string()); });
            std::ifstream in(file, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            // The form of remove with an error code does not throw, so a file that cannot be
            // deleted does not turn a finished picture into a failure.
            std::error_code ignored;
            fs::remove(file, ignored);
            Send(response, 200, bytes.str(), d.type);
        } catch (const std::exception& e) {
            // A drawing that failed midway may have left part of a file behind, so it is removed
            // here too.
            std::error_code ignored;
            fs::remove(file, ignored);
            Fail(response, e);
        }
    }

    // Whether the Host of a request is one of this server's names: a page of another site that has its own
    // name point at this machine (DNS rebinding) gets no answer.
    bool HostAllowed(const sHttpRequest& request) const {
        // HTTP/1.1 requires a Host header, while HTTP/1.0 does not, so only a 1.0 request may
        // leave it out.
        const auto host = request.Header("host");
        if (!host) return request.bHttp10;
        return hosts.count(HostName(*host)) > 0;
    }

    void Handle(const sHttpRequest& request, const std::shared_ptr<HttpExchange>& exchange);
    void Routes();
};

// Decides whether a request may run, then runs its route. The tests go from host to method to
// origin to path, and the first that fails gives the answer. Every path through here ends either
// with one Answer or with the picture in the queue.
void WebServer::Impl::Handle(const sHttpRequest& request, const std::shared_ptr<HttpExchange>& exchange) {
    sHttpResponse response;
    Call call{request, {}, {}, exchange};
    // The path alone picks the table, so a GET on a project-changing path is told 405 and not 404.
    const bool post = posts.count(request.path) > 0;
    const auto& table = post ? posts : routes;
    const auto route = table.find(request.path);
    // First of all tests, so a request under a foreign name learns nothing about which paths
    // exist.
    if (!HostAllowed(request)) {
        Fail(response, HttpFailure{403, "input",
                                   "this server does not answer for the host this request names "
                                   "(korvane serve --allow-host NAME adds a name)"});
    } else if (post && request.method != "POST") {
        Fail(response, HttpFailure{405, "input", "a project is changed with POST"});
        // Added after Fail, which sets the headers afresh and would wipe it out.
        response.headers.emplace_back("Allow", "POST");
    } else if (!post && request.method != "GET" && request.method != "HEAD") {
        Fail(response, HttpFailure{405, "input", "only GET and HEAD are served"});
        response.headers.emplace_back("Allow", "GET, HEAD");
    } else if (post && !OwnPage(request)) {
        Fail(response, HttpFailure{403, "input", "a project is changed only by this server's page, with a JSON body"});
    } else if (route == table.end()) {
        Fail(response, HttpFailure{404, "not-found", "no such page: " + request.path});
    } else {
        try {
            // The page keeps its own state in its address; only the API reads the query.
            if (request.path.rfind("/api/", 0) == 0) call.params = HttpRequest::Parameters(request.query);
            // Replaces what the query gave: a POST takes its parameters from the body alone, and
            // those in its address do not count.
            if (post) call.params = BodyParameters(request.body);
            // Runs from the last dot to the end, so "/api/sheet.png" gives ".png". A route shared
            // by several formats learns from this which one was asked for.
            if (const auto dot = request.path.rfind('.');
                dot != std::string::npos && request.path.rfind("/api/", 0) == 0)
                call.extension = request.path.substr(dot);
            route->second(call, response);
        } catch (const std::exception& e) {
            // Catches what the route does not handle itself, such as a body that is not JSON, so
            // that no exception leaves Handle without an answer.
            Fail(response, e);
        }
    }
    // A queued picture is answered by a Render thread; answering here as well would give one
    // exchange two answers.
    if (!call.bQueued) exchange->Answer(std::move(response));
}

// Fills both tables. Handlers follow two patterns: JSON routes build their request and call a
// service inside Calculate or Serve, while picture routes check the request first and then queue a
// function that holds a copy of it. In both, Params is built first so that unknown names are
// refused early. A new parameter must therefore also appear in the request's description, or it is
// rejected.
void WebServer::Impl::Routes() {
    Get("/api/units", [this](Call& req, sHttpResponse& res) {
        Calculate(res, [&] {
            // Nothing is read from it; building it is what refuses parameters this request does
            // not take.
            Params p(req, "units");
            return units;
        });
    });
    Get("/api/pumps", [this](Call& req, sHttpResponse& res) {
        Serve(res, [&] {
            Params p(req, "pumps");
            sPumpListRequest r;
            r.type = p.Text("type");
            if (auto s = p.Get("speed"); s && !s->empty()) r.speed = Params::Integer(*s, "speed");
            return CatalogueService::ListJson(CatalogueService::ListPumps(r));
        });
    });
    Get("/api/select", [this](Call& req, sHttpResponse& res) {
        Serve(res, [&] {
            Params p(req, "select");
            sSelectRequest r;
            r.duty = DutyOf(p, true);
            r.types = p.List("types");
            // Each entry must be a whole number; one bad entry refuses the request instead of
            // being skipped.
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
            // The price list is the server's own, named when it was started; a request never names a file.
            if (r.rank == "cost") r.prices = options.prices;
            // Naming a system, a set or a drive sends the same request to SystemService instead.
            if (Arranged(p)) {
                // These options have no meaning on the arranged path, so they are refused rather
                // than silently dropped: "parallel=2&rank=energy" is an error. A rank of "value"
                // passes because it is the default and cannot be told from not being given.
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
    Get("/api/compare", [this](Call& req, sHttpResponse& res) {
        Serve(res, [&] {
            Params p(req, "compare");
            sCompareRequest r;
            r.names = p.List("names");
            r.duty = DutyOf(p, true);
            r.npshRatio = NPSHRatioOf(p);
            r.profile = ProfileOf(p);
            if (auto h = p.Get("hours"); h && !h->empty()) r.hours = Params::Number(*h, "hours");
            if (auto t = p.Get("tariff"); t && !t->empty()) r.tariff = Params::Number(*t, "tariff");
            // Taken from the server's options whatever the request says, and not from a parameter.
            r.prices = options.prices;
            return CompareService::ToJson(CompareService::Compare(r));
        });
    });
    Get("/api/rate", [this](Call& req, sHttpResponse& res) {
        Serve(res, [&] {
            Params p(req, "rate");
            sRateRequest r;
            r.name = p.Required("name");
            r.duty = DutyOf(p, true);
            // As with the selection, naming part of a system or set moves the rating to
            // SystemService.
            if (Arranged(p)) return SystemService::ToJson(SystemService::Rate({r, ArrangementOf(p)}));
            return SelectService::ToJson(SelectService::Rate(r));
        });
    });
    Get("/api/energy", [this](Call& req, sHttpResponse& res) {
        Serve(res, [&] {
            Params p(req, "energy");
            sEnergyRequest r;
            r.name = p.Required("name");
            // False: this route does not read an available NPSH.
            r.duty = DutyOf(p, false);
            r.staticHead = p.Quantity("static-head", Quantity::Head);
            r.profile = ProfileOf(p);
            if (auto h = p.Get("hours"); h && !h->empty()) r.hours = Params::Number(*h, "hours");
            // The tariff has no default here, unlike in the selection and the comparison, where it
            // may be left out.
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
    Get("/api/motor", [this](Call& req, sHttpResponse& res) {
        Serve(res, [&] {
            Params p(req, "motor");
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
    Get("/api/equipment", [this](Call& req, sHttpResponse& res) {
        Serve(res, [&] {
            Params p(req, "equipment");
            sEquipmentRequest r;
            r.name = p.Required("name");
            // Tested by presence, so a blank "shafts=" is refused for having no parts instead of
            // being ignored. List drops empty entries, so "42," counts as one part and is refused
            // too.
            if (p.Get("shafts")) {
                const auto parts = p.List("shafts");
                if (parts.size() != 2)
                    throw RequestError("shafts", "expected the motor and pump shaft diameters, e.g. 42,32");
                // The order matters: motor shaft first, pump shaft second, so "42,32" is a 42
                // motor shaft and a 32 pump shaft.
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
    Get("/api/viscosity", [this](Call& req, sHttpResponse& res) {
        // Works from the given numbers alone, so it goes through Calculate and opens no catalogue.
        Calculate(res, [&] {
            Params p(req, "viscosity");
            sViscosityRequest r;
            r.qbep = p.RequiredQuantity("qbep", Quantity::Flow);
            r.hbep = p.RequiredQuantity("hbep", Quantity::Head);
            r.flow = p.RequiredQuantity("flow", Quantity::Flow);
            r.npshBep = p.Quantity("npsh-bep", Quantity::Head);
            r.speed = Params::Integer(p.Required("speed"), "speed");
            // A plain number here, read without a unit, unlike the viscosity of a duty.
            r.viscosity = Params::Number(p.Required("viscosity"), "viscosity");
            r.beff = Params::Number(p.Required("beff"), "beff");
            return CalculatorService::ToJson(CalculatorService::Viscosity(r));
        });
    });
    Get("/api/npsha", [this](Call& req, sHttpResponse& res) {
        Calculate(res, [&] {
            Params p(req, "npsha");
            sNpshaRequest r;
            r.pressure = p.RequiredQuantity("pressure", Quantity::Pressure);
            r.level = p.RequiredQuantity("level", Quantity::Head);
            r.losses = p.Quantity("losses", Quantity::Head);
            r.temperature = p.Quantity("temperature", Quantity::Temperature);
            // Also a plain number without a unit, unlike the density of a duty.
            if (const auto density = p.Get("density"); density && !density->empty())
                r.density = Params::Number(*density, "density");
            r.vapourPressure = p.Quantity("vapour-pressure", Quantity::Pressure);
            r.npshr = p.Quantity("npshr", Quantity::Head);
            return NpshService::ToJson(NpshService::Compute(r));
        });
    });
    Get("/api/convert", [this](Call& req, sHttpResponse& res) {
        Calculate(res, [&] {
            Params p(req, "convert");
            sConvertRequest r;
            r.value = Params::Number(p.Required("value"), "value");
            r.unit = p.Required("unit");
            r.bBack = p.Flag("back");
            return CalculatorService::ToJson(CalculatorService::Convert(r));
        });
    });

    // Static, so the route functions can use it after Routes has returned. The extensions looked
    // up come from the paths registered below, so each of those paths must end in one listed here
    // or at() throws.
    static const std::map<std::string, const char*> pictureTypes = {
        {".svg", "image/svg+xml"}, {".png", "image/png"}, {".pdf", "application/pdf"}};
    // One function serves three formats, and only the extension and content type differ between
    // them. All checks happen before the picture is queued, so a bad request is answered at once
    // and takes no place in the queue.
    const auto sheet = [this](Call& req, sHttpResponse& res) {
        const std::string extension = req.extension;
        sSheetRequest r;
        try {
            Params p(req, "sheet");
            r.name = p.Required("name");
            r.duty = DutyOf(p, false);
            if (auto w = p.Get("width"); w && !w->empty()) r.width = Params::Integer(*w, "width");
            // The drawing time grows with the square of the width: a bound on it bounds the wait behind it.
            if (r.width < 300 || r.width > options.maxPictureWidth)
                throw RequestError("width", "expected 300 to " + std::to_string(options.maxPictureWidth) + " pixels");
            r.options.bLiteral = p.Flag("literal");
            // Set only when named, so that the option's own default stands otherwise; Flag alone
            // would turn an absent parameter into false.
            if (p.Get("iso-efficiency")) r.options.bIsoEfficiency = p.Flag("iso-efficiency");
            if (p.Get("regions")) r.options.bRegions = p.Flag("regions");
            r.options.TestGrade = p.Text("test-grade");
            if (Arranged(p)) r.arrangement = ArrangementOf(p);
            // Called for what it throws: a sheet that cannot be drawn should fail here and not
            // after its wait in the queue.
            ChartService::Check(r);
        } catch (const std::exception& e) {
            Fail(res, e);
            return;
        }
        // The request is captured by value, since this function runs after the handler and its
        // locals are gone.
        Picture(req, res, extension, pictureTypes.at(extension),
                [r](const std::string& file) { ChartService::Sheet(r, file); });
    };
    for (const char* path : {"/api/sheet.svg", "/api/sheet.png", "/api/sheet.pdf"}) Get(path, sheet);
    Get("/api/datasheet.pdf", [this](Call& req, sHttpResponse& res) {
        sDataSheetRequest r;
        try {
            Params p(req, "datasheet");
            r.name = p.Required("name");
            r.duty = DutyOf(p, true);
            r.area = p.Text("area", AreaClass::SafeArea);
            // The result is not used; the call brings out a duty that does not resolve before the
            // picture is queued.
            Duty::Resolve(r.duty);
        } catch (const std::exception& e) {
            Fail(res, e);
            return;
        }
        // The data sheet is made as an offer of one pump: SinglePump builds the project and {0}
        // picks its first item.
        Picture(req, res, ".pdf", "application/pdf", [r](const std::string& file) {
            OfferService::Pages(OfferService::SinglePump(r), {0}, ".",
                                [&](const std::vector<sDocumentPage>& pages) { DocumentFile::WritePdf(file, pages); });
        });
    });
    Get("/api/compare.svg", [this](Call& req, sHttpResponse& res) {
        sCompareRequest r;
        try {
            Params p(req, "compare-chart");
            r.names = p.List("names");
            r.duty = DutyOf(p, false);
            r.staticHead = p.Quantity("static-head", Quantity::Head);
            // Counted after empty entries were dropped, so "a,,b" is two names and "a," only one.
            if (r.names.size() < 2 || r.names.size() > 4)
                throw RequestError("names", "expected two to four pump names, separated by commas");
            Duty::Resolve(r.duty);
        } catch (const std::exception& e) {
            Fail(res, e);
            return;
        }
        Picture(req, res, ".svg", "image/svg+xml", [r](const std::string& file) { CompareService::Chart(r, file); });
    });

    // Projects: names inside the server's folder, never paths; each change under the project file lock.
    Get("/api/projects", [this](Call& req, sHttpResponse& res) {
        // Listing projects reads no catalogue, so it works without a handle; the routes that
        // return a project's content use Serve.
        Calculate(res, [&] {
            Params p(req, "projects");
            Json doc = JsonDocument::New();
            doc["projects"] = ProjectStore::List(Projects());
            return doc;
        });
    });
    Get("/api/project", [this](Call& req, sHttpResponse& res) {
        Serve(res, [&] {
            Params p(req, "project");
            const std::string name = p.Required("project");
            return ProjectStore::ToJson(Projects(), name, ProjectStore::Read(Projects(), name));
        });
    });
    Post("/api/project/new", [this](Call& req, sHttpResponse& res) {
        Serve(res, [&] {
            // Params is not used here: every name other than "project" is taken for a field of the
            // new project and passed to Create in the order given.
            std::vector<std::pair<std::string, std::string>> fields;
            std::string name;
            for (const auto& [key, value] : req.params) {
                if (key == "project")
                    name = value;
                else
                    fields.emplace_back(key, value);
            }
            const sProject project = ProjectStore::Create(Projects(), name, fields);
            return ProjectStore::ToJson(Projects(), name, project);
        });
    });
    Post("/api/project/item", [this](Call& req, sHttpResponse& res) {
        Serve(res, [&] {
            Params p(req, "project-item");
            const std::string name = p.Required("project");
            // The path is not used. The call comes before the other parameters are read, so that
            // trouble with the project's name is reported ahead of trouble with the item.
            ProjectStore::PathOf(Projects(), name);
            sItemRequest r;
            r.pump = p.Required("name");
            r.duty = DutyOf(p, true);
            r.area = p.Text("area", AreaClass::SafeArea);
            r.service = p.Text("service");
            r.qty = p.Text("qty");
            r.liquidTemperature = p.Quantity("liquid-temperature", Quantity::Temperature);
            r.arrangement = ItemArrangementOf(p);
            // The pump is chosen before the project is locked: the rating reads the catalogue. The project's
            // basis (its frequency, its NPSH rule) rates it as the quotation will.
            const sProjectBasis basis = ProjectStore::Read(Projects(), name).Basis;
            // MakeItem fills this item and returns the rating, which is needed below to price the
            // set.
            sProjectItem item;
            const sItemRating rating = ProjectStore::MakeItem(r, item, basis);
            // The server's price list prices the set as the quotation would, kept as the item's own price.
            if (options.prices) {
                // Required by SetPrice but not used afterwards: without a price the item is added
                // with its UnitPrice left as it was.
                std::vector<std::string> unpriced;
                if (const auto price = Quotation::SetPrice(rating, *options.prices, unpriced)) {
                    char text[64];
                    // to_chars ignores the locale, so the price is stored with a point and two
                    // decimals on any machine: 1234.5 becomes "1234.50".
                    const auto end = std::to_chars(text, text + sizeof text, *price, std::chars_format::fixed, 2).ptr;
                    item.Price.UnitPrice.assign(text, end);
                }
            }
            // The change is one append, with the slow rating already done, which keeps the time
            // under the project lock short.
            const sProject project = ProjectStore::Change(
                Projects(), name, [&](sProject& changed) { changed.ProjectItems.push_back(item); });
            return ProjectStore::ToJson(Projects(), name, project);
        });
    });
    Post("/api/project/set", [this](Call& req, sHttpResponse& res) {
        Serve(res, [&] {
            Params p(req, "project-set");
            const std::string name = p.Required("project");
            const std::string field = p.Required("field");
            // May be blank, which is how a field is cleared or a duty point removed, so it is read
            // with Text and not Required.
            const std::string value = p.Text("value");
            // Without an item number the field belongs to the project itself.
            std::optional<std::int32_t> item;
            if (auto n = p.Get("item"); n && !n->empty()) item = Params::Integer(*n, "item");
            const sProject project = ProjectStore::Change(Projects(), name, [&](sProject& changed) {
                if (!item) {
                    ProjectStore::SetProjectField(changed, field, value);
                    return;
                }
                // Items are numbered from 1 in requests and from 0 in the vector: with three
                // items, 1 to 3 are accepted and 3 means index 2.
                if (*item < 1 || static_cast<std::size_t>(*item) > changed.ProjectItems.size())
                    throw RequestError("item", "the project has no item " + std::to_string(*item));
                auto& it = changed.ProjectItems[static_cast<std::size_t>(*item - 1)];
                try {
                    // A duty point whole, since one half-typed would not rate: "DutyPoints[K]" set to
                    // NAME:FLOW:HEAD (K the count adds one), or to nothing to remove it.
                    if (field.rfind("DutyPoints[", 0) == 0 && field.back() == ']') {
                        // "DutyPoints[" has 11 characters and the closing bracket one more, hence
                        // 11 and size - 12: "DutyPoints[2]" is 13 long, leaving the one character
                        // "2".
                        const auto k = Params::Integer(field.substr(11, field.size() - 12), "field");
                        // An index equal to the count is allowed for adding but not for removing.
                        // With two points, 0 and 1 replace or remove, 2 adds a third, and 3 is
                        // refused.
                        if (k < 0 || static_cast<std::size_t>(k) > it.DutyPoints.size() ||
                            (value.empty() && static_cast<std::size_t>(k) == it.DutyPoints.size()))
                            throw RequestError("field", "the item has no duty point " + std::to_string(k));
                        if (value.empty()) {
                            // Later points move down by one, so indexes a client held before the
                            // removal no longer fit.
                            it.DutyPoints.erase(it.DutyPoints.begin() + k);
                            return;
                        }
                        const sProjectDutyPoint point = PointOf(value, "value");
                        const std::string at = field + ".";
                        // SetField returns the changed item instead of altering it, so each step
                        // has to be assigned before the next builds on it.
                        it = ProjectFile::SetField(it, at + "Name", point.Name);
                        it = ProjectFile::SetField(it, at + "Flow", point.Flow);
                        it = ProjectFile::SetField(it, at + "Head", point.Head);
                        // Runs once all three parts are in place; checked after the name alone, a
                        // new point would still lack its flow and head.
                        ItemUnits::Check(it, "");
                        return;
                    }
                    it = ProjectFile::SetField(it, field, value);
                    ItemUnits::Check(it, "");
                } catch (const RequestError&) {
                    // Already names the parameter at fault, so it is passed on as it is; the
                    // handler below would label it anew.
                    throw;
                } catch (const Error& e) {
                    // A path the item does not have is the field's fault; anything else the value's.
                    const std::string why = e.what();
                    // Sorts by the wording of the message, so these phrases must stay in step with
                    // the texts the project code throws. A message that matches none of them is
                    // put down to the value.
                    const bool path = why.find("no such field") != std::string::npos ||
                                      why.find("no field named") != std::string::npos ||
                                      why.find("a line number") != std::string::npos ||
                                      why.find("does not exist") != std::string::npos;
                    throw RequestError(path ? "field" : "value", why);
                }
            });
            return ProjectStore::ToJson(Projects(), name, project);
        });
    });
    Get("/api/project/offer.pdf", [this](Call& req, sHttpResponse& res) {
        // The project is read now and copied into the queued function, so the offer shows it as it
        // was when asked for, even if it is changed while the picture waits.
        sProject project;
        std::string folder;
        try {
            Params p(req, "project");
            folder = Projects();
            project = ProjectStore::Read(folder, p.Required("project"));
            // Refused here, before queuing, so that an empty offer never takes a drawing slot.
            if (project.ProjectItems.empty()) throw RequestError("project", "the project has no items yet");
        } catch (const std::exception& e) {
            Fail(res, e);
            return;
        }
        // The offer as `datasheet FILE` writes it: the quotation first, then every item's sheets.
        Picture(req, res, ".pdf", "application/pdf", [project, folder](const std::string& file) {
            // Every item by index, in project order.
            std::vector<std::size_t> items;
            for (std::size_t i = 0; i < project.ProjectItems.size(); ++i) items.push_back(i);
            // The offer's own options; inside this function the name does not mean the server's.
            sOfferOptions options;
            options.bQuotation = true;
            OfferService::Pages(
                project, items, folder,
                [&](const std::vector<sDocumentPage>& pages) { DocumentFile::WritePdf(file, pages); }, options);
        });
    });

    // Works like the sheet above: checks first, then a queued function with its own copy of the
    // request. It is offered as SVG and PNG only.
    const auto coverage = [this](Call& req, sHttpResponse& res) {
        const std::string extension = req.extension;
        sCoverageRequest r;
        try {
            Params p(req, "coverage");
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
        Picture(req, res, extension, pictureTypes.at(extension),
                [r](const std::string& file) { ChartService::Coverage(r, file); });
    };
    for (const char* path : {"/api/coverage.svg", "/api/coverage.png"}) Get(path, coverage);

    const auto page = [](Call& req, sHttpResponse& res) {
        // The paths registered below must all be ones that Find knows, since the asset is used
        // directly.
        const auto asset = WebAssets::Find(req.http.path == "/" ? "/index.html" : req.http.path);
        // Unlike the API's no-store, no-cache lets a browser keep a copy but makes it ask again
        // before using it, so a newer program's page is picked up. The content policy limits
        // scripts and styles to this server's own files; blob and data addresses are allowed for
        // images only.
        res.headers = {{"Content-Type", asset->type},
                       {"Cache-Control", "no-cache"},
                       {"X-Content-Type-Options", "nosniff"},
                       {"Content-Security-Policy",
                        "default-src 'self'; img-src 'self' blob: data:; style-src 'self'; script-src 'self'"}};
        // Copies the built-in bytes, because the response owns its body.
        res.body = std::string(asset->content);
    };
    for (const char* path : {"/", "/index.html", "/app.js", "/style.css"}) Get(path, page);
}

// Prepares everything requests will read, and opens no port: that is left to Bind. Impl lives on
// the heap, so the references that the routes and the HTTP callback keep stay valid.
WebServer::WebServer(sServeOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {
    Impl& impl = *impl_;
    // The process serves this one catalogue and never writes it: every request reads it through a read-only
    // handle of its own, and the process-wide catalogue name is left as the program set it. The picture
    // loader is set once, so that a second server does not rewrite it under the first one's drawings.
    static std::once_flag loader;
    std::call_once(loader, [] { Picture::SetLoader(CairoBitmap::LoadPicture); });
    // Built once here, and the units route then returns a copy per request. Changed settings
    // therefore show only after a restart.
    impl.units = UnitsJson(impl.options.catalogue);
    impl.units["fields"] = FieldLabels::ToJson();
    // Tells the page whether a project folder was given, without naming the folder.
    impl.units["projects"] = !impl.options.projects.empty();
    // Without a request thread nothing would be handled, and without a drawing thread queued
    // pictures would wait forever.
    if (impl.options.threads < 1 || impl.options.renders < 1 || impl.options.queuedRenders < 0)
        throw Error("the server needs at least one thread and one drawing slot");
    // The names of the local machine are always accepted; the bind address and the names from the
    // options join them.
    impl.hosts = {"localhost", "127.0.0.1", "::1"};
    // The two wildcard addresses mean every interface and are no name a client would use, so they
    // are not added. A server bound that way answers to other names only when they are given in
    // the options.
    if (impl.options.bind != "0.0.0.0" && impl.options.bind != "::") impl.hosts.insert(HostName(impl.options.bind));
    for (const auto& name : impl.options.hosts) impl.hosts.insert(HostName(name));
    sHttpServerOptions http;
    http.bind = impl.options.bind;
    http.port = impl.options.port;
    http.threads = impl.options.threads;
    // One line may take at most half of what the whole head may: with a limit of 65536 bytes, a
    // line may have 32768.
    http.limits.maxLine = impl.options.maxRequestBytes / 2;
    http.limits.maxHead = impl.options.maxRequestBytes;
    http.limits.maxBody = impl.options.maxRequestBytes;
    http.requestTime = impl.options.requestTime;
    impl.http = std::make_unique<HttpServer>(
        http,
        [&impl](const sHttpRequest& request, std::shared_ptr<HttpExchange> exchange) {
            impl.Handle(request, exchange);
        },
        &Impl::Refusal);
    // Done before Run can be called, so no request meets a half-filled table.
    impl.Routes();
}

// Stops first and deletes the folder second. The scratch path is still empty if Bind was never
// called or could not make the folder, and then there is nothing to delete.
WebServer::~WebServer() {
    Stop();
    if (!impl_->scratch.empty()) {
        std::error_code ignored;
        fs::remove_all(impl_->scratch, ignored);
    }
}

std::int32_t WebServer::Bind() {
    Impl& impl = *impl_;
    // mkdtemp replaces the six X's in this string with a unique ending and makes the folder
    // readable by its owner only, so the string has to be writable and holds the real path
    // afterwards.
    std::string pattern = (fs::temp_directory_path() / "korvane-serve-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw FileError(pattern, "cannot make a scratch folder for pictures");
    // Set only after the folder exists, so the destructor never tries to delete one that was not
    // made.
    impl.scratch = pattern;
    return impl.http->Bind();
}

// Blocks until the HTTP server stops. Bind must have been called first, since the drawing threads
// write into its scratch folder.
void WebServer::Run() {
    Impl& impl = *impl_;
    std::vector<std::thread> renderers;
    for (std::int32_t i = 0; i < impl.options.renders; ++i) renderers.emplace_back([&impl] { impl.Render(); });
    // Closes the queue and joins the threads on the way out, also when the HTTP server throws. A
    // std::thread destroyed while still joinable ends the program. Declared after the vector, so
    // it is destroyed before it, while the threads still exist.
    struct Join {
        Impl& impl;
        std::vector<std::thread>& threads;
        ~Join() {
            // Must come before the joins: a Render thread waiting in Pop returns only once the
            // queue is closed.
            impl.drawings.Close();
            for (auto& t : threads) t.join();
        }
    } join{impl, renderers};
    impl.http->Run();
}

// Closing the queue hands back the waiting pictures and lets the Render threads finish. The HTTP
// server is told to stop last, after those clients have been given their answer.
void WebServer::Stop() {
    Impl& impl = *impl_;
    // Pictures still waiting are told so at once; the one being drawn is finished and sent.
    for (auto& d : impl.drawings.Close()) {
        sHttpResponse response;
        Impl::Fail(response, HttpFailure{503, "busy", "the server is stopping"});
        d.exchange->Answer(std::move(response));
    }
    impl.http->Stop();
}

}  // namespace korvane
