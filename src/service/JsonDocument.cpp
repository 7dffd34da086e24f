#include "service/JsonDocument.hpp"

#include "service/RequestError.hpp"

#include "korvane/Error.hpp"
#include "korvane/Version.hpp"

#include <charconv>
#include <cmath>
#include <set>

namespace korvane {

Json JsonFloat(float value) {
    if (!std::isfinite(value)) return nullptr;
    char buf[64];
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

namespace {

void CollectKeys(const Json& value, std::set<std::string>& keys) {
    if (value.is_object())
        for (const auto& [key, item] : value.items()) {
            keys.insert(key);
            CollectKeys(item, keys);
        }
    else if (value.is_array())
        for (const auto& item : value) CollectKeys(item, keys);
}

}  // namespace

std::string JsonDocument::Text(const Json& document) {
    if (!document.is_object() || !document.contains("units")) return document.dump(2) + "\n";
    // A unit is stated for the keys the document holds; a key left out (no candidates, no drive) takes its
    // unit along.
    Json rest = document;
    rest.erase("units");
    std::set<std::string> keys;
    CollectKeys(rest, keys);
    Json out = document;
    Json& units = out["units"];
    for (const auto& [key, unit] : document["units"].items())
        if (!keys.contains(key)) units.erase(key);
    return out.dump(2) + "\n";
}

Json JsonDocument::Error(const std::string& kind, const std::string& message) {
    return Json{{"version", Version()}, {"error", Json{{"kind", kind}, {"message", message}}}};
}

Json JsonDocument::Error(const std::exception& failure,
                         const std::function<std::string(const std::string&)>& parameterName) {
    if (const auto* e = dynamic_cast<const RequestError*>(&failure)) {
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
        error["text"] = e->Text();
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

}  // namespace korvane
