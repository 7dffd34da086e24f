/*
 * Walks a JSON value and its schema side by side and gathers the mismatches as text instead of
 * stopping at the first. The public Check loads the named schema and hands both to the private
 * Check, which calls itself for members, array items and references, with all levels appending to
 * one list. Schema files are read on demand through a cache that the instance keeps. Mismatches in
 * the value become entries in the list, while a schema that is absent, malformed or badly
 * referenced ends in an exception.
 */
#pragma once

// Checks JSON values against the schema files of docs/schemas, with the part of JSON Schema those files use:
// type, enum, properties, required, additionalProperties (false or a schema), items, and $ref to
// "#/$defs/X" or "file.schema.json#/$defs/X" beside the schema. Any other keyword is reported, so a schema
// never seems to check what the checker ignores.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvane::test {

class JsonSchema {
public:
    explicit JsonSchema(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The problems found, each "path: what"; empty when the value fits the schema of `file`.
    std::vector<std::string> Check(const nlohmann::json& value, const std::string& file) {
        std::vector<std::string> problems;
        // "$" stands for the root; each level down appends to it, so the third item of a member
        // "pumps" is reported as "$.pumps[2]".
        Check(value, Load(file), file, "$", problems);
        return problems;
    }

private:
    using json = nlohmann::json;

    // The returned reference must outlast later loads, since a running Check still holds it when a
    // $ref brings in another file; std::map keeps its elements in place on insertion. A file that
    // fails to parse throws before anything is cached.
    const json& Load(const std::string& file) {
        auto it = files_.find(file);
        if (it == files_.end()) {
            std::ifstream in(folder_ / file);
            if (!in) throw std::runtime_error("no schema file " + (folder_ / file).string());
            it = files_.emplace(file, json::parse(in)).first;
        }
        return it->second;
    }

    static bool HasType(const json& v, const std::string& type) {
        if (type == "object") return v.is_object();
        if (type == "array") return v.is_array();
        if (type == "string") return v.is_string();
        if (type == "number") return v.is_number();
        // Goes by how the number is stored: 3 passes, but 3.0 is parsed as floating point and does
        // not, though both pass as "number".
        if (type == "integer") return v.is_number_integer();
        if (type == "boolean") return v.is_boolean();
        if (type == "null") return v.is_null();
        throw std::runtime_error("unknown type " + type);
    }

    void Check(const json& v, const json& schema, const std::string& file, const std::string& path,
               std::vector<std::string>& out) {
        static const std::set<std::string> annotations = {"$schema", "$id", "title", "description", "$defs", "default"};
        for (const auto& [key, rule] : schema.items()) {
            if (annotations.contains(key)) continue;
            if (key == "$ref") {
                const std::string ref = rule;
                const auto hash = ref.find('#');
                // A reference starting with '#' stays in the current file.
                // "a.schema.json#/$defs/X" gives the target "a.schema.json" and the pointer
                // "/$defs/X". The target is passed on as the file, so that local references inside
                // the definition resolve there; at() throws if the pointer leads nowhere.
                const std::string target = hash == 0 ? file : ref.substr(0, hash);
                Check(v, Load(target).at(json::json_pointer(ref.substr(hash + 1))), target, path, out);
            } else if (key == "type") {
                const std::vector<std::string> types =
                    rule.is_array() ? rule.get<std::vector<std::string>>() : std::vector<std::string>{rule};
                bool any = false;
                for (const auto& t : types) any = any || HasType(v, t);
                if (!any) out.push_back(path + ": expected " + rule.dump() + ", found " + v.dump());
            } else if (key == "enum") {
                if (std::find(rule.begin(), rule.end(), v) == rule.end())
                    out.push_back(path + ": " + v.dump() + " is not one of " + rule.dump());
            } else if (key == "minimum" || key == "exclusiveMinimum" || key == "maximum" || key == "exclusiveMaximum") {
                // Bounds say nothing about other types; a wrong type is left to the "type"
                // keyword.
                if (!v.is_number()) continue;
                const double x = v.get<double>(), bound = rule.get<double>();
                const bool fits = key == "minimum"            ? x >= bound
                                  : key == "exclusiveMinimum" ? x > bound
                                  : key == "maximum"          ? x <= bound
                                                              : x < bound;
                if (!fits) out.push_back(path + ": " + v.dump() + " breaks " + key + " " + rule.dump());
            } else if (key == "dependentRequired") {
                if (v.is_object())
                    for (const auto& [name, needs] : rule.items())
                        for (const auto& other : needs)
                            if (v.contains(name) && !v.contains(other.get<std::string>()))
                                out.push_back(path + ": " + name + " needs " + other.dump());
            } else if (key == "required") {
                // Only the key's presence counts: a member holding null satisfies this.
                if (v.is_object())
                    for (const auto& name : rule)
                        if (!v.contains(name.get<std::string>())) out.push_back(path + ": no " + name.dump());
            } else if (key == "properties") {
                if (v.is_object())
                    for (const auto& [name, sub] : rule.items())
                        if (v.contains(name)) Check(v[name], sub, file, path + "." + name, out);
            } else if (key == "additionalProperties") {
                if (!v.is_object()) continue;
                // Names listed in the sibling "properties" are exempt, being checked there. With
                // the rule true, neither branch below applies and extra keys pass.
                const json& known = schema.contains("properties") ? schema["properties"] : json::object();
                for (const auto& [name, item] : v.items()) {
                    if (known.contains(name)) continue;
                    if (rule.is_boolean() && !rule.get<bool>())
                        out.push_back(path + ": undocumented key \"" + name + "\"");
                    else if (rule.is_object())
                        Check(item, rule, file, path + "." + name, out);
                }
            } else if (key == "items") {
                if (v.is_array())
                    for (std::size_t i = 0; i < v.size(); ++i)
                        Check(v[i], rule, file, path + "[" + std::to_string(i) + "]", out);
            } else {
                // Reported only when the walk gets here: an unknown keyword under an optional
                // property stays unnoticed while the value lacks that property.
                out.push_back(path + ": the checker does not know the keyword " + key);
            }
        }
    }

    std::filesystem::path folder_;
    std::map<std::string, json> files_;
};

}  // namespace korvane::test
