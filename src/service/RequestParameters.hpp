#pragma once

// Every parameter of every request, described once. The web server takes its parameter names from here, the
// command line its help texts and completion values, and the docs tables and request schemas are checked
// against it, so that a parameter exists in both faces or in neither.

#include "service/JsonDocument.hpp"

#include "korvane/units/Quantity.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

// What a parameter's value is, as written on the command line and in a query.
enum class ParameterType : std::int32_t {
    Number = 0,   // a decimal number, "1.5"
    Integer = 1,  // a whole number
    Text = 2,     // free text or one of `values`
    Flag = 3,     // on or off: --name (--no-name where on by default); name=1 or name=0
    List = 4,     // items separated by commas, "OH1,OH2"
};

// The completion values a parameter takes beyond a fixed list: read from the catalogue in use.
enum class ParameterValues : std::int32_t {
    Free = 0,       // any value (or `values`)
    PumpTypes = 1,  // the catalogue's pump types
    Speeds = 2,     // the catalogue's speeds
    PumpNames = 3,  // the catalogue's pump names
};

// One parameter of a request.
struct sParameter {
    std::string name{};                        // "flow": the option --flow and the query parameter flow
    ParameterType type = ParameterType::Text;  // how its value is written
    ParameterType item = ParameterType::Text;  // the type of each item of a list
    std::optional<Quantity> unit{};            // the quantity whose unit "`name`-unit" names; none for a plain value
    std::string defaultValue{};                // as text; empty when there is none (the help says what absence means)
    std::optional<double> min{}, max{};        // bounds of a number or of each item, when it has them
    bool bAboveMin = false;                    // `min` itself is refused ("above 0")
    bool bBelowMax = false;                    // `max` itself is refused ("below 100")
    std::vector<std::string> values{};         // the words it takes, empty when free
    ParameterValues catalogueValues = ParameterValues::Free;  // the catalogue's values it takes, for completion
    bool bRequired = false;                                   // the request fails without it
    bool bPositional = false;                                 // on the command line an argument (NAME), not an option
    bool bRepeated = false;            // on the command line one item per option or argument, not a comma list
    std::vector<std::string> needs{};  // parameters it applies with only ("variable-speed" for "min-speed")
    std::string example{};             // a value that reads, for the docs, the schemas and the tests
    std::string help{};                // the help text the command line prints
};

// One request: the command that asks it and the endpoints that answer it.
struct sRequestDescription {
    std::string name;                      // "select"
    std::string command;                   // the command words, "pumps list"
    std::vector<std::string> endpoints;    // "/api/select"; several for a picture in several formats
    std::vector<sParameter> parameters;    // in the order the help lists them
    std::vector<std::string> commandOnly;  // options the command has beyond the request: files, output forms
};

class RequestParameters {
public:
    // Every request, in the order of the docs.
    static const std::vector<sRequestDescription>& All();

    // The request of that name; a logic error when there is none, since the names are the program's own.
    static const sRequestDescription& Of(const std::string& request);

    // The parameter of that name of a request, if it has one.
    static const sParameter* Find(const sRequestDescription& request, const std::string& name);

    // The query parameter names of a request: each parameter, and "`name`-unit" after one with a unit.
    static std::vector<std::string> QueryNames(const sRequestDescription& request);

    // The unit names a parameter's unit takes, the working unit first; none without a unit.
    static std::vector<std::string> UnitNames(const sParameter& parameter);

    // The JSON Schema of a request written as a JSON object: each parameter by its name, with its type, bounds,
    // words, default and help.
    static Json Schema(const sRequestDescription& request);
};

}  // namespace korvane
