/*
 * Keeps one unit name per kind of quantity in shared static strings and moves them to and from a
 * text file, one name per line. A load overwrites the strings; if the file does not read, it sets
 * the defaults, writes them out and reads them back. Loading takes names as they stand, so Check
 * must be called separately to reject those their quantity does not know.
 */
#include "korvane/units/DefaultUnits.hpp"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "korvane/Error.hpp"
#include "korvane/units/TextFile.hpp"
#include "korvane/units/UnitNames.hpp"

namespace korvane {

std::string DefaultUnits::Length;
std::string DefaultUnits::FlowRate;
std::string DefaultUnits::Power;
std::string DefaultUnits::Temperature;
std::string DefaultUnits::Density;
std::string DefaultUnits::Viscosity;
std::string DefaultUnits::Pressure;

namespace {

// The fields in the order of the file's lines.
std::array<std::reference_wrapper<std::string>, 7> Fields() {
    // Returns references, so callers write straight into the statics. This order is the file
    // format and is matched by index in Check's kinds; changing it would misread files already
    // saved.
    return {DefaultUnits::Length,  DefaultUnits::FlowRate,  DefaultUnits::Power,   DefaultUnits::Temperature,
            DefaultUnits::Density, DefaultUnits::Viscosity, DefaultUnits::Pressure};
}

void ReadFields(const std::string& fileName) {
    const std::vector<std::string> lines = TextFile::SplitLines(TextFile::Read(fileName, false));
    auto fields = Fields();
    // A file of three lines sets Length, FlowRate and Power and empties the other four; lines past
    // the seventh are ignored. If Read throws, no field has been touched yet.
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i].get() = i < lines.size() ? lines[i] : std::string();
}

}  // namespace

void DefaultUnits::LoadDefaultUnits(const std::string& fileName) {
    try {
        ReadFields(fileName);
        return;
    } catch (const FileError&) {
    }
    Reset();
    // A FileError from this write reaches the caller, with the defaults already set.
    SaveDefaultUnits(fileName);
    // The file was just written; should it still not read, the defaults stay and nothing is retried.
    try {
        ReadFields(fileName);
    } catch (const FileError&) {
        Reset();
    }
}

void DefaultUnits::SaveDefaultUnits(const std::string& fileName) {
    // The UTF-8 byte order mark; Read strips it again, so it does not become part of Length.
    std::string out = "\xEF\xBB\xBF";
    for (const std::string& field : Fields()) out += field + "\r\n";
    TextFile::WriteAtomically(fileName, out);
}

void DefaultUnits::Check(const std::string& fileName) {
    // The length unit serves head and NPSH too, so it takes the head units.
    static constexpr std::array<std::pair<const char*, Quantity>, 7> kinds{{{"Length", Quantity::Head},
                                                                            {"FlowRate", Quantity::Flow},
                                                                            {"Power", Quantity::Power},
                                                                            {"Temperature", Quantity::Temperature},
                                                                            {"Density", Quantity::Density},
                                                                            {"Viscosity", Quantity::Viscosity},
                                                                            {"Pressure", Quantity::Pressure}}};
    const auto fields = Fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string& unit = fields[i].get();
        if (unit.empty()) continue;
        UnitNames::Check(kinds[i].second, unit,
                         fileName + " line " + std::to_string(i + 1) + " (" + kinds[i].first + ")");
    }
}

void DefaultUnits::Reset() {
    Length = "m";
    FlowRate = "m3/h";
    Power = "kw";
    Temperature = "C";
    Density = "kg/m3";
    Viscosity = "cp";
    Pressure = "bara";
}

}  // namespace korvane
