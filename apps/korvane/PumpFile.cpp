/*
 * Turns the JSON text of a pump curve file into sPump values, or stops with a UserError at the
 * first fault it meets. ParsePumpFile checks nesting, syntax and the outer object, then goes
 * through the pumps in file order, and ReadCurve fills each impeller slot. Both fetch their values
 * through Reader, whose checks throw with the JSON path of the value, so a value that has been
 * returned is already within its limits. Keys that are not expected are refused too, which catches
 * a misspelt optional field. The curve coefficients are left for the caller to fit.
 */
#include "PumpFile.hpp"

#include "Support.hpp"

#include "service/CatalogueService.hpp"
#include "service/SelectService.hpp"

#include "korvane/JsonNesting.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <set>
#include <tuple>

namespace korvane::cli {

using nlohmann::json;

namespace {

// An impeller slot written as every number 0, as an export writes an empty slot between measured curves.
bool IsEmptySlot(const json& c) {
    const auto zero = [](const json& v) { return v.is_number() && v.get<double>() == 0; };
    for (const auto& [key, value] : c.items()) {
        // all_of holds for an empty array, so "Q": [] counts as zeros here. A text, a null or a
        // nested object is no number and makes the slot a real curve, to be checked as one.
        if (value.is_array() ? !std::all_of(value.begin(), value.end(), zero) : !zero(value)) return false;
    }
    return true;
}

// Walks the document and reports the first fault with the JSON path of the value.
class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}

    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        // An empty path stands for the whole document and is left out. With one, the message reads
        // like "FILE: pumps[2].speed: must be at least 1".
        throw UserError(source_ + ": " + (path.empty() ? "" : path + ": ") + problem);
    }

    // The result refers into the parsed document, so it is valid no longer than that document.
    const json& Member(const json& obj, const std::string& path, const std::string& key) const {
        const auto it = obj.find(key);
        if (it == obj.end()) Fail(path, "missing \"" + key + "\"");
        return *it;
    }

    void OnlyKeys(const json& obj, const std::string& path, const std::set<std::string>& keys) const {
        for (const auto& [key, value] : obj.items())
            if (!keys.contains(key)) Fail(path, "unknown field \"" + key + "\"");
    }

    const json& Object(const json& v, const std::string& path) const {
        if (!v.is_object()) Fail(path, "expected an object");
        return v;
    }

    std::int32_t Int(const json& v, const std::string& path, std::int64_t min) const {
        // The parser stores 2900.0 as a floating-point value, so it is refused here although it is
        // whole; 2900 passes.
        if (!v.is_number_integer()) Fail(path, "expected a whole number");
        // Large unsigned values are caught before the conversion to a signed type. Past the signed
        // 64-bit range the conversion would give a negative number, and the message would then
        // call a huge value too small.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX))
            Fail(path, "number too large");
        const auto i = v.get<std::int64_t>();
        if (i < min || i > INT32_MAX)
            Fail(path, i < min ? "must be at least " + std::to_string(min) : "number too large");
        return static_cast<std::int32_t>(i);
    }

    std::string Text(const json& v, const std::string& path) const {
        if (!v.is_string()) Fail(path, "expected a text");
        return v.get<std::string>();
    }

    // A finite number that fits a 32-bit float, at least `min` (and above it when `strict`).
    float Number(const json& v, const std::string& path, double min, bool strict = false) const {
        if (!v.is_number()) Fail(path, "expected a number");
        const double d = v.get<double>();
        if (!std::isfinite(d)) Fail(path, "not a finite number");
        // The range is tested on the double, because converting a value beyond FLT_MAX to float
        // has no defined result.
        if (std::fabs(d) > FLT_MAX) Fail(path, "too large for a 32-bit number");
        if (d < min || (strict && d == min))
            Fail(path, std::string("must be ") + (strict ? "above " : "at least ") + FormatNumber(min, 0));
        return static_cast<float>(d);
    }

    // An array of numbers of a length within [minLen, maxLen], strictly ascending when asked.
    std::vector<float> Numbers(const json& v, const std::string& path, std::size_t minLen, std::size_t maxLen,
                               bool ascending) const {
        if (!v.is_array()) Fail(path, "expected an array of numbers");
        if (v.size() < minLen || v.size() > maxLen) {
            const std::string want =
                minLen == maxLen ? std::to_string(minLen) : std::to_string(minLen) + " to " + std::to_string(maxLen);
            Fail(path, "expected " + want + " numbers, found " + std::to_string(v.size()));
        }
        std::vector<float> out;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::string p = path + "[" + std::to_string(i) + "]";
            out.push_back(Number(v[i], p, 0));
            // The comparison uses the values after rounding to float, as they will be stored.
            // Flows of 100 and 100.000001 differ in the file but become the same float, so they
            // are refused as not rising.
            if (ascending && i > 0 && !(out[i] > out[i - 1])) Fail(p, "flows must rise from point to point");
        }
        return out;
    }

private:
    std::string source_;
};

void ReadCurve(const Reader& r, const json& c, const std::string& path, sPumpCurve& curve) {
    r.Object(c, path);
    r.OnlyKeys(c, path,
               {"ImpSize", "Q", "H", "QPower", "Power", "QNPSH", "NPSH", "ImpSizeNPSH", "QBEP", "HBEP", "BEP"});
    // The three keys are asked for because an object without fields would also pass IsEmptySlot.
    // Such a {} goes on instead and is reported as missing "ImpSize".
    if (c.contains("ImpSize") && c.contains("Q") && c.contains("H") && IsEmptySlot(c)) return;  // stays empty
    curve.ImpSize = r.Number(r.Member(c, path, "ImpSize"), path + ".ImpSize", 0, true);
    const auto q = r.Numbers(r.Member(c, path, "Q"), path + ".Q", 5, 5, true);
    const auto h = r.Numbers(r.Member(c, path, "H"), path + ".H", 5, 5, false);
    // Numbers already lets no head fall below 0; the first must also differ from 0, while the
    // later ones may reach it.
    if (!(h[0] > 0)) r.Fail(path + ".H[0]", "the first head must be above 0");
    const auto qp = r.Numbers(r.Member(c, path, "QPower"), path + ".QPower", 5, 5, true);
    const auto p = r.Numbers(r.Member(c, path, "Power"), path + ".Power", 5, 5, false);
    std::copy(q.begin(), q.end(), curve.Q.begin());
    std::copy(h.begin(), h.end(), curve.H.begin());
    std::copy(qp.begin(), qp.end(), curve.QPower.begin());
    std::copy(p.begin(), p.end(), curve.Power.begin());

    const bool hasQ = c.contains("QNPSH"), hasN = c.contains("NPSH");
    if (hasQ != hasN) r.Fail(path, hasQ ? "\"QNPSH\" given without \"NPSH\"" : "\"NPSH\" given without \"QNPSH\"");
    // Given together or not at all, so testing one is enough. The test also has to come before
    // c["QNPSH"], since indexing a const JSON object needs the key to exist.
    if (hasQ) {
        const auto qn = r.Numbers(c["QNPSH"], path + ".QNPSH", 0, 10, true);
        // The flow count sets both limits, so 7 flows ask for exactly 7 NPSH values. Two empty
        // arrays are accepted and leave the curve without NPSH points.
        const auto n = r.Numbers(c["NPSH"], path + ".NPSH", qn.size(), qn.size(), false);
        for (std::size_t i = 0; i < qn.size(); ++i) {
            // A (0, 0) pair ends the NPSH points in the catalogue, so it cannot be a point.
            if (qn[i] == 0 && n[i] == 0)
                r.Fail(path + ".NPSH[" + std::to_string(i) + "]", "a point (0, 0) is not allowed");
            curve.QNPSH[i] = qn[i];
            curve.NPSH[i] = n[i];
        }
    }
    if (c.contains("ImpSizeNPSH")) curve.ImpSizeNPSH = r.Number(c["ImpSizeNPSH"], path + ".ImpSizeNPSH", 0);
    curve.QBEP = r.Number(r.Member(c, path, "QBEP"), path + ".QBEP", 0, true);
    curve.HBEP = r.Number(r.Member(c, path, "HBEP"), path + ".HBEP", 0, true);
    curve.BEP = r.Number(r.Member(c, path, "BEP"), path + ".BEP", 0, true);
    if (curve.BEP > 100) r.Fail(path + ".BEP", "an efficiency above 100 %");
}

}  // namespace

std::vector<sPump> ParsePumpFile(const std::string& text, const std::string& source) {
    const Reader r(source);
    // Depth is judged on the raw text, before the parser builds a document from it.
    if (const auto deep = JsonNesting::TooDeep(text)) r.Fail("", JsonNesting::Problem(*deep));
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        std::string what = e.what();
        // Drops the library's own "[json.exception...] " tag, so the message starts with the
        // description of the error.
        if (const auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
        r.Fail("", "not valid JSON: " + what);
    }
    r.Object(doc, "");
    r.OnlyKeys(doc, "", {"pumps"});
    const json& list = r.Member(doc, "", "pumps");
    if (!list.is_array()) r.Fail("pumps", "expected an array of pumps");

    std::vector<sPump> pumps;
    // What makes a pump unique within the file: type, speed, both model numbers and suffix. Two
    // entries that differ only in sizes or curves therefore count as the same pump.
    std::set<std::tuple<std::string, int, int, int, std::string>> keys;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = "pumps[" + std::to_string(i) + "]";
        const json& p = r.Object(list[i], path);
        r.OnlyKeys(p, path, {"type", "model1", "model2", "suffix", "speed", "size1", "size2", "curves"});
        sPump pump;
        pump.type = r.Text(r.Member(p, path, "type"), path + ".type");
        if (const auto& all = SelectService::PumpTypes(); std::find(all.begin(), all.end(), pump.type) == all.end())
            r.Fail(path + ".type", "unknown pump type \"" + pump.type + "\" (use OH1, OH2, OH3, VS4 or SEW)");
        pump.model1 = r.Int(r.Member(p, path, "model1"), path + ".model1", 0);
        pump.model2 = r.Int(r.Member(p, path, "model2"), path + ".model2", 0);
        pump.suffix = p.contains("suffix") ? r.Text(p["suffix"], path + ".suffix") : "";
        if (pump.suffix.find('-') != std::string::npos)
            r.Fail(path + ".suffix", "a suffix cannot hold \"-\" (it separates the parts of a pump name)");
        // A tab or line end would split the pump's row in every listing and export.
        if (std::any_of(pump.suffix.begin(), pump.suffix.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
            r.Fail(path + ".suffix", "a suffix cannot hold control characters (tabs, line ends)");
        pump.speed = r.Int(r.Member(p, path, "speed"), path + ".speed", 1);
        pump.size1 = p.contains("size1") ? r.Int(p["size1"], path + ".size1", 0) : 0;
        pump.size2 = p.contains("size2") ? r.Int(p["size2"], path + ".size2", 0) : 0;

        const json& curves = r.Member(p, path, "curves");
        // The upper limit has to be checked before the loop below, which uses k as an index into
        // the pump's fixed set of curve slots.
        if (!curves.is_array() || curves.empty() || curves.size() > 5)
            r.Fail(path + ".curves", "expected 1 to 5 curves");
        // An empty slot (every number 0) may stand between measured curves, as the catalogue allows.
        const sPumpCurve* larger = nullptr;
        for (std::size_t k = 0; k < curves.size(); ++k) {
            const std::string cp = path + ".curves[" + std::to_string(k) + "]";
            ReadCurve(r, curves[k], cp, pump.pumpCurves[k]);
            // An empty slot does not become the curve to compare with. For impellers 250, empty,
            // 220 the 220 is measured against the 250, and a second 250 in its place would be
            // refused.
            if (CatalogueService::IsEmptyCurve(pump.pumpCurves[k])) continue;
            if (larger && !(pump.pumpCurves[k].ImpSize < larger->ImpSize))
                r.Fail(cp + ".ImpSize", "curves must come largest impeller first");
            larger = &pump.pumpCurves[k];
        }
        if (!keys.emplace(pump.type, pump.speed, pump.model1, pump.model2, pump.suffix).second)
            r.Fail(path, "pump " + pump.GetPumpName() + " is listed twice");
        // `larger` points into `pump`, so the move must stay after the curve loop.
        pumps.push_back(std::move(pump));
    }
    return pumps;
}

std::vector<sPump> ReadPumpFile(const std::string& path) {
    return ParsePumpFile(ReadInput(path), InputName(path));
}

}  // namespace korvane::cli
