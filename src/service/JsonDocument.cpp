/*
 * Builds the JSON documents for answers and failures and turns them into text. An answer starts in
 * New with its full table of units, gets its fields from the caller, and is trimmed by Text, which
 * keeps just the units whose keys occur. Failures are sorted by exception type into a kind, a
 * message and the details that type carries.
 */
#include "service/JsonDocument.hpp"

#include "service/RequestError.hpp"

#include "korvane/Error.hpp"
#include "korvane/Version.hpp"

#include <charconv>
#include <cmath>
#include <set>

namespace korvane {

Json JsonFloat(float value) {
    // JSON has no way to write NaN or infinity as a number.
    if (!std::isfinite(value)) return nullptr;
    char buf[64];
    // The shortest text of the float is read back as a double. Converting directly would turn 0.1f
    // into 0.10000000149011612 in the output; this way it prints 0.1.
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    double d = 0;
    std::from_chars(buf, res.ptr, d);
    return d;
}

std::string JsonDocument::Version() {
    return korvane::Version;
}

Json JsonDocument::New(Json units) {
    return Json{{"version", Version()}, {"units", std::move(units)}};
}

std::string JsonDocument::Text(const Json& document) {
    // Every answer states units only for what it holds, whichever command made it.
    Json out = document;
    // Works on the copy, so the caller's document keeps its full table.
    KeepUsedUnits(out);
    return out.dump(2) + "\n";
}

Json JsonDocument::Error(const std::string& kind, const std::string& message) {
    return Json{{"version", Version()}, {"error", Json{{"kind", kind}, {"message", message}}}};
}

Json JsonDocument::Error(const std::exception& failure,
                         const std::function<std::string(const std::string&)>& parameterName) {
    // The specific types are tested before the general korvane::Error. A derived type placed after
    // it would be reported as plain "input", without its details.
    if (const auto* e = dynamic_cast<const RequestError*>(&failure)) {
        // Only the message uses the front end's spelling. For "flow" written as "--flow", the
        // message begins "--flow: " while the "parameter" field stays "flow".
        const std::string name = parameterName ? parameterName(e->Parameter()) : e->Parameter();
        Json out = Error("input", name + ": " + e->what());
        out["error"]["parameter"] = e->Parameter();
        return out;
    }
    if (const auto* e = dynamic_cast<const ImportError*>(&failure)) {
        Json out = Error("import", e->what());
        Json& error = out["error"];
        error["file"] = e->File();
        error["line"] = e->Line();
        error["field"] = e->Field();
        error["column"] = e->Column();
        // A huge bad field (a whole file on one line) would make the document as large; its start says enough.
        error["text"] = e->Text().substr(0, 200);
        error["expected"] = e->Expected();
        return out;
    }
    if (const auto* e = dynamic_cast<const FileError*>(&failure)) {
        Json out = Error("file", e->what());
        out["error"]["file"] = e->Path();
        return out;
    }
    if (const auto* e = dynamic_cast<const DatabaseError*>(&failure)) {
        Json out = Error("database", e->what());
        out["error"]["file"] = e->File();
        return out;
    }
    if (dynamic_cast<const NotFoundError*>(&failure) != nullptr) return Error("not-found", failure.what());
    // The library's other failures describe what the caller gave it.
    if (dynamic_cast<const korvane::Error*>(&failure) != nullptr) return Error("input", failure.what());
    return Error("internal", std::string("internal error: ") + failure.what());
}

namespace {

// Walks objects and arrays to any depth. A key counts whatever its value, even null.
void CollectKeys(const Json& v, std::set<std::string>& keys) {
    if (v.is_object())
        for (const auto& [key, item] : v.items()) {
            keys.insert(key);
            CollectKeys(item, keys);
        }
    if (v.is_array())
        for (const auto& item : v) CollectKeys(item, keys);
}

}  // namespace

void JsonDocument::KeepUsedUnits(Json& document) {
    // A document without units, such as an error, is left as it is.
    if (!document.is_object() || !document.contains("units")) return;
    std::set<std::string> keys;
    // The units object itself is passed over, since otherwise each of its keys would count as used
    // and nothing would be dropped.
    for (const auto& [key, item] : document.items())
        if (key != "units") {
            keys.insert(key);
            CollectKeys(item, keys);
        }
    Json units = Json::object();
    for (const auto& [key, unit] : document["units"].items())
        if (keys.contains(key)) units[key] = unit;
    document["units"] = std::move(units);
}

}  // namespace korvane
