/*
 * Builds the preset spare-part lists of the pump types. Each setter passes its name and number
 * pairs through one helper and assigns the result over the old list, so quantities and prices
 * typed earlier are lost when a setter runs. The flag for recommended quantities is not touched.
 */
#include "korvane/project/sProjectSpareParts.hpp"

#include <initializer_list>
#include <utility>

namespace korvane {

namespace {

using NameAndNumber = std::pair<const char*, const char*>;

// A fresh list: quantities and prices start empty on every line.
std::vector<sProjectSparePartItem> List(std::initializer_list<NameAndNumber> parts) {
    std::vector<sProjectSparePartItem> list;
    list.reserve(parts.size());
    // The braces follow the field order of the record: name, number, start-up quantity, five-year
    // quantity, price. Reordering those fields would silently put values in the wrong column,
    // since they are all strings.
    for (const auto& [name, number] : parts) list.push_back({name, number, "", "", ""});
    return list;
}

}  // namespace

sProjectSpareParts::sProjectSpareParts() {
    SetOH1();
}

void sProjectSpareParts::SetOH1() {
    SparePart = List({{"Shaft", "210"},
                      {"Shaft sleeve", "220"},
                      {"Impeller", "230"},
                      {"Case wear ring", "502.01"},
                      {"Shaft sealing assembly", "443"},
                      {"Bearing - outboard", "320.01"},
                      {"Bearing - inboard", "320.02"},
                      {"Set of gasket", "932"}});
}

// The OH1 lines plus an impeller wear ring and a throat bushing.
void sProjectSpareParts::SetOH2() {
    SparePart = List({{"Shaft", "210"},
                      {"Shaft sleeve", "220"},
                      {"Impeller", "230"},
                      {"Case wear ring", "502.01"},
                      {"Impeller wear ring", "502.02"},
                      {"Throat bushing", "552"},
                      {"Shaft sealing assembly", "443"},
                      {"Bearing - outboard", "320.01"},
                      {"Bearing - inboard", "320.02"},
                      {"Set of gasket", "932"}});
}

// Has no shaft, sleeve or case wear ring, but adds coupling hubs, mid couplings and plain
// bearings.
void sProjectSpareParts::SetVS4() {
    SparePart = List({{"Impeller", "230"},
                      {"Impeller wear ring", "502.02"},
                      {"Shaft sealing assembly", "433"},
                      {"Bearing - outboard", "320.01"},
                      {"Bearing - inboard", "320.02"},
                      {"Set of gasket", "932"},
                      {"Coupling hubs", "115"},
                      {"Mid couplings", "116"},
                      {"Plain bearings", "330"}});
}

// Lists a rotor in place of the shaft, and one shaft seal for each side.
void sProjectSpareParts::SetSEW() {
    SparePart = List({{"Rotor", "380"},
                      {"Impeller", "230"},
                      {"Suction bush", "502"},
                      {"Shaft seal - motor side", "433.01"},
                      {"Shaft seal - pump side", "433.02"},
                      {"Bearing - outboard", "320.01"},
                      {"Bearing - inboard", "320.02"},
                      {"Set of O-rings", "932"}});
}

}  // namespace korvane
