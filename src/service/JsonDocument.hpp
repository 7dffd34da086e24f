#pragma once

// The JSON documents the front ends print or serve: one object per answer, with the program's version and
// the units of its numbers stated once at the top.

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <exception>
#include <functional>
#include <string>

namespace korvane {

// JSON written by the front ends keeps its fields in the documented order.
using Json = nlohmann::ordered_json;

// A 32-bit value as the JSON number that prints as its shortest decimal form; null when not finite.
Json JsonFloat(float value);

// A fixed array of 32-bit values as a JSON array of such numbers.
template <std::size_t N>
Json JsonFloats(const std::array<float, N>& values, std::size_t count = N) {
    Json out = Json::array();
    for (std::size_t i = 0; i < count && i < N; ++i) out.push_back(JsonFloat(values[i]));
    return out;
}

class JsonDocument {
public:
    // The program's version, as the build declares it ("0.1.0").
    static std::string Version();

    // A new document: {"version": ..., "units": units}; the units object maps a key of the document to the
    // unit of its numbers.
    static Json New(Json units = Json::object());

    // Drops from the document's units every key that no part of the document holds: a document whose parts
    // depend on the request states the units of what it has.
    static void KeepUsedUnits(Json& document);

    // The document as the front ends send it: indented by two, one newline at the end, its used units only.
    static std::string Text(const Json& document);

    // {"version": ..., "error": {"kind": kind, "message": message}}.
    static Json Error(const std::string& kind, const std::string& message);

    // The error document of a failure: the library's errors with their details (parameter, file, line, field),
    // anything else an internal error. `parameterName` says how the front end writes a parameter in a message
    // ("--flow" on the command line); as given when empty.
    static Json Error(const std::exception& failure,
                      const std::function<std::string(const std::string&)>& parameterName = {});
};

}  // namespace korvane
