/*
 * Builds one table of request descriptions, with names, web paths, parameters and limits, and
 * answers questions about it. Small builders make a parameter, and wrappers such as Required or
 * Above take it by value and hand back a changed copy, so they nest freely. Describe joins the
 * results into one list of requests, which All keeps for the life of the program. Of and Find look
 * up entries in that list, while QueryNames and Schema turn an entry into accepted query names and
 * a JSON Schema. Names tie entries together as plain strings, so renaming a parameter means
 * renaming it wherever another one needs it.
 */
#include "service/RequestParameters.hpp"

#include "service/Quantities.hpp"
#include "service/SystemService.hpp"

#include "korvane/korvane.hpp"

#include <algorithm>
#include <stdexcept>

namespace korvane {

namespace {

using T = ParameterType;

// The parameters several requests share; a request may reword the help where the parameter means more there.
sParameter Pump(const std::string& help = "pump name, e.g. OH1-65-200-2900") {
    // Designated initialisers must follow the order in which sParameter declares its fields; the
    // fields left out keep their defaults. This holds for every builder below.
    return {.name = "name",
            .catalogueValues = ParameterValues::PumpNames,
            .bRequired = true,
            .bPositional = true,
            .example = "OH1-65-200-2900",
            .help = help};
}

// Here `unit` is the kind of quantity, not a unit name. Setting it is what gives the parameter a
// companion: Amount("flow", Quantity::Flow, ...) makes QueryNames list both "flow" and
// "flow-unit", and Schema describe both. The bounds put on amounts in this table are all 0,
// because a bound is published against the bare number whatever its unit; any other figure would
// mean a different amount in each unit.
sParameter Amount(const std::string& name, Quantity unit, const std::string& example, const std::string& help) {
    return {.name = name, .type = T::Number, .unit = unit, .example = example, .help = help};
}

// Changes its own copy and returns it, like the wrappers below, so a shared builder can be
// required in one request and optional in another: Speeds is optional for select and required for
// coverage.
sParameter Required(sParameter p) {
    p.bRequired = true;
    return p;
}

// An exclusive lower limit: with min 0, the value 0 is refused and 0.001 passes. Once set,
// bAboveMin stays set through a later AtLeast or Bounded, since neither clears it.
sParameter Above(sParameter p, double min) {
    p.min = min;
    p.bAboveMin = true;
    return p;
}

// An exclusive upper limit. Below(AtLeast(p, 0), 100), as used for the discount, accepts 0 and
// 99.9 but not 100.
sParameter Below(sParameter p, double max) {
    p.max = max;
    p.bBelowMax = true;
    return p;
}

// An inclusive lower limit, provided that Above has not already marked the parameter as exclusive.
sParameter AtLeast(sParameter p, double min) {
    p.min = min;
    return p;
}

// A parameter that applies only with another; none when `other` is empty.
sParameter Needs(sParameter p, const std::string& other) {
    // Adds to the list, so nested calls collect several needs. The empty case lets Sets() pass its
    // argument straight through when the set may stand alone.
    if (!other.empty()) p.needs.push_back(other);
    return p;
}

// Both ends are inclusive unless Above or Below has marked one as exclusive. Bounded(Above(p, 0),
// 0, 1) therefore means more than 0 and up to and including 1.
sParameter Bounded(sParameter p, double min, double max) {
    p.min = min;
    p.max = max;
    return p;
}

// A number without a quantity kind, so it gets no "-unit" companion and the help has to name its
// unit. Defaults are held as text; an empty one means that there is no default.
sParameter Number(const std::string& name, const std::string& example, const std::string& help,
                  const std::string& defaultValue = {}) {
    return {.name = name, .type = T::Number, .defaultValue = defaultValue, .example = example, .help = help};
}

// Takes no default argument: a default that applies when the parameter is left out is told in the
// help alone, and Schema publishes none.
sParameter Integer(const std::string& name, const std::string& example, const std::string& help) {
    return {.name = name, .type = T::Integer, .example = example, .help = help};
}

// A non-empty `values` closes the choice, and Schema publishes it as an enum. Left empty, as for
// impeller-type, any text fits the schema and the help merely gives examples.
sParameter Text(const std::string& name, const std::string& example, const std::string& help,
                const std::string& defaultValue = {}, std::vector<std::string> values = {}) {
    return {.name = name, .defaultValue = defaultValue, .values = std::move(values), .example = example, .help = help};
}

// The example is the value that changes something: "1" for a flag that is off by default, "0" for
// one that is on, such as the sheet's regions.
sParameter Flag(const std::string& name, const std::string& help, bool on = false) {
    return {
        .name = name, .type = T::Flag, .defaultValue = on ? "true" : "false", .example = on ? "0" : "1", .help = help};
}

sParameter Types(const std::string& help) {
    return {.name = "types",
            .type = T::List,
            .catalogueValues = ParameterValues::PumpTypes,
            .example = "OH1,SEW",
            .help = help};
}

// The limits of a list apply to each of its items, not to their count: "1450,2900" passes as two
// integers above 0, while "0,2900" breaks the limit on its first item.
sParameter Speeds(const std::string& help, const std::string& example = "1450,2900") {
    return {.name = "speeds",
            .type = T::List,
            .item = T::Integer,
            .min = 0,
            .bAboveMin = true,
            .catalogueValues = ParameterValues::Speeds,
            .example = example,
            .help = help};
}

// Each step is a text of two numbers joined by a colon, so the numeric limits used elsewhere
// cannot be stated here; Hours, for one, has a range and this has none.
sParameter Profile(const std::string& help) {
    return {.name = "profile", .type = T::List, .bRepeated = true, .example = "1:2000,0.5:3000", .help = help};
}

// The duty point and the liquid.
std::vector<sParameter> Duty() {
    // Flow and head are required in each request that joins this list. Viscosity and density have
    // no default value set, only the help's word on what applies without them, so Schema shows
    // them as optional with no default.
    return {Required(Above(Amount("flow", Quantity::Flow, "100", "duty flow"), 0)),
            Required(Above(Amount("head", Quantity::Head, "50", "duty head"), 0)),
            Above(Amount("viscosity", Quantity::Viscosity, "120",
                         "kinematic viscosity of the liquid, cSt (default 1, water)"),
                  0),
            Above(Amount("density", Quantity::Density, "850", "liquid density, kg/m3 (default 1000)"), 0)};
}

// NPSH is a height of liquid, so it is given as a head and takes the head units. Leaving it out is
// meaningful, since the help ties that to no NPSH test; a default here would take that choice
// away.
sParameter NPSHa() {
    return Above(Amount("npsha", Quantity::Head, "4", "NPSH available (default: no NPSH test)"), 0);
}

// Zero is allowed, unlike for the duty head: a system without any static lift is all friction.
// Friction and the sets of a rating refer to this parameter by its name.
sParameter StaticHead(const std::string& help) {
    return AtLeast(Amount("static-head", Quantity::Head, "20", help), 0);
}

// The need for static-head must be met by the same request, so a list that takes Friction has to
// take StaticHead as well, as rate and sheet do.
sParameter Friction() {
    return Needs(Above(Number("friction", "0.003",
                              "friction coefficient K of the system H = static head + K Q2, m/(m3/h)2 (default: "
                              "through the duty point)"),
                       0),
                 "static-head");
}

// A rating's set runs on a system, so there it needs the static head; a selection or a sheet takes a set alone.
std::vector<sParameter> Sets(const std::string& needs = {}) {
    // Both counts run from 1 to 20 inclusive, 1 being a single pump. With `needs` set to
    // "static-head", a request giving parallel=2 without a static head fails the schema; with
    // `needs` empty it passes.
    return {Needs(Bounded(Integer("parallel", "2", "N identical pumps in parallel share the duty flow"), 1, 20), needs),
            Needs(Bounded(Integer("series", "2", "N identical pumps in series share the duty head"), 1, 20), needs)};
}

// The parameters of Drive and MaxSpeed name this flag in their needs, so a request description
// that includes either of them must include this one too.
sParameter VariableSpeed(const std::string& help) {
    return Flag("variable-speed", help);
}

// The help text and the upper limit come from the same constant, so they cannot drift apart. It is
// kept out of Drive because the energy request takes the other drive settings without a highest
// speed.
sParameter MaxSpeed() {
    return Needs(Bounded(Integer("max-speed", "3000",
                                 "highest drive speed, rpm, up to " + std::to_string(kMaxDriveSpeed) +
                                     "; a pump above its catalogue speed is flagged overspeed (default: the pump's "
                                     "catalogue speed)"),
                         1, kMaxDriveSpeed),
                 "variable-speed");
}

// Neither setting is accepted by the schema without variable-speed, as each acts on the drive. The
// lowest speed shares the upper limit of the highest one; nothing here compares the two with each
// other.
std::vector<sParameter> Drive() {
    return {
        Needs(Bounded(Integer("min-speed", "1000", "lowest drive speed, rpm (default: no limit)"), 1, kMaxDriveSpeed),
              "variable-speed"),
        Needs(Text("impeller", "trimmed", "impeller the drive turns: largest or trimmed", "largest",
                   {"largest", "trimmed"}),
              "variable-speed")};
}

// The upper limit is 366 days of 24 hours, 8784, so a full leap year still fits.
sParameter Hours(const std::string& help) {
    return Bounded(Number("hours", "4000", help), 0, 8784);
}

// The caller chooses the default because its absence matters: select passes "0", whereas energy
// passes an empty text and marks the tariff as required.
sParameter Tariff(const std::string& help, const std::string& defaultValue) {
    return AtLeast(Number("tariff", "0.2", help, defaultValue), 0);
}

// A ratio of 1 means that NPSHa just equals NPSHr, so the lower limit keeps a request from
// accepting less than the pump needs.
sParameter NPSHRatio(const std::string& help) {
    return Bounded(Number("npsh-ratio", "1.2", help), 1, 10);
}

// Appends the lists from left to right, and that order is the order of the parameters in
// QueryNames. Braced lists cannot be deduced as template arguments, which is why callers spell out
// std::vector<sParameter>{...}. Nothing removes duplicates: if two lists held the same name, Find
// would return the first and Schema would keep the second.
template <typename... Lists>
std::vector<sParameter> Join(Lists... lists) {
    std::vector<sParameter> out;
    (out.insert(out.end(), lists.begin(), lists.end()), ...);
    return out;
}

// Each entry is filled by position: request name, command (empty for the web's own requests), web
// paths, parameters, and the options that belong to the command line. Request names must be
// unique, because Of returns the first match.
std::vector<sRequestDescription> Describe() {
    // Shared values for the last field of an entry. These options are not parameters, so
    // QueryNames does not list them and the schema refuses them as additional properties.
    const std::vector<std::string> machine = {"json"}, table = {"json", "csv"};
    std::vector<sRequestDescription> all;
    // Both parameters are optional filters, so an empty request is valid. Their possible values
    // come from the catalogue and are not fixed here.
    all.push_back({"pumps",
                   "pumps list",
                   {"/api/pumps"},
                   {{.name = "type",
                     .catalogueValues = ParameterValues::PumpTypes,
                     .example = "OH2",
                     .help = "only pumps of this type, e.g. OH1"},
                    {.name = "speed",
                     .type = T::Integer,
                     .catalogueValues = ParameterValues::Speeds,
                     .example = "1450",
                     .help = "only pumps of this speed, rpm"}},
                   table});
    // MaxSpeed and Drive follow VariableSpeed, which they need, and Sets() is called without a
    // need because a selection can take a set of pumps with no system curve.
    all.push_back(
        {"select",
         "select",
         {"/api/select"},
         Join(
             Duty(),
             std::vector<sParameter>{
                 NPSHa(), Types("pump types to consider, e.g. OH1,OH2 (default all)"),
                 Speeds("speeds to consider, rpm (default 960,1450,2900)"),
                 Text("impeller-type", "Vortex", "impeller type wanted for SEW pumps, e.g. Vortex or Channel", "All"),
                 Above(Integer("limit", "3", "show at most N candidates (with --batch: per row, default 1)"), 0),
                 Above(Integer("near", "3",
                               "also list up to N pumps that just miss, with what each fails and by how much "
                               "(shown anyway when no pump reaches the duty point)"),
                       0),
                 NPSHRatio("NPSH test as a least ratio NPSHa / NPSHr, e.g. 1.3 (default: NPSHr + 0.6 m)"),
                 Text("rank", "efficiency", "ranking rule: value, efficiency, power, energy or cost", "value",
                      {"value", "efficiency", "power", "energy", "cost"}),
                 Hours("hours a year at the duty point, for --rank energy or cost"),
                 Profile("load step FRACTION:HOURS (repeatable) in place of --hours, e.g. 0.75:3000"),
                 Tariff("price of a kWh, for --rank cost", "0"),
                 Bounded(Number("years", "20", "years of energy in the life-cycle cost", "10"), 1, 100),
                 Below(AtLeast(Number("discount", "5", "yearly discount rate of the life-cycle cost, %", "0"), 0), 100),
                 VariableSpeed("drive each pump at the speed at which its impeller meets the duty point"), MaxSpeed()},
             Drive(),
             std::vector<sParameter>{
                 StaticHead("static head of the system; the system curve runs through the duty point")},
             Sets()),
         // The price list is the server's own on the web; a batch file and the output forms are the command
         // line's.
         {"json", "csv", "prices", "batch", "keep-going"}});
    // The static head is listed among the command line's options here since only the chart uses
    // it. On the web the chart is a request of its own, compare-chart, which takes static-head as
    // a parameter.
    all.push_back(
        {"compare",
         "compare",
         {"/api/compare"},
         Join(std::vector<sParameter>{{.name = "names",
                                       .type = T::List,
                                       .catalogueValues = ParameterValues::PumpNames,
                                       .bRequired = true,
                                       .bPositional = true,
                                       .bRepeated = true,
                                       .example = "OH1-50-200-2900,SEW-65-200-2900",
                                       .help = "two or more pump names, e.g. OH1-65-200-2900 OH2-65-200-2900"}},
              Duty(),
              std::vector<sParameter>{NPSHa(),
                                      NPSHRatio("NPSH test as a least ratio NPSHa / NPSHr (default NPSHr + 0.6 m)"),
                                      Hours("hours a year at the duty point, for the energy"),
                                      Profile("load step FRACTION:HOURS (repeatable) in place of --hours"),
                                      Tariff("price of a kWh, for the energy cost", "0")}),
         // The chart of -o (and its system curve) is a file; the price list is the server's own on the web.
         {"json", "csv", "prices", "output", "force", "static-head", "static-head-unit"}});
    // The set needs the static head here, so parallel=2 alone is refused, and the same goes for
    // friction. The static head itself stays optional for a single pump.
    all.push_back(
        {"rate",
         "rate",
         {"/api/rate"},
         Join(std::vector<sParameter>{Pump()}, Duty(),
              std::vector<sParameter>{
                  NPSHa(), StaticHead("static head of the system; the system curve runs through the duty point"),
                  Friction()},
              Sets("static-head")),
         machine});
    // The tariff is required and has no default, unlike in select and compare. Hours and profile
    // are both optional in the schema, which does not express that one stands in for the other.
    all.push_back(
        {"energy",
         "energy",
         {"/api/energy"},
         Join(
             std::vector<sParameter>{Pump()}, Duty(),
             std::vector<sParameter>{
                 StaticHead("static head of the system (default 0: all friction); the system curve runs through "
                            "the duty point"),
                 Profile("a load step FRACTION:HOURS of the duty flow, e.g. 0.75:3000 (repeat)"),
                 Hours("hours a year at the duty point, without a profile"), Required(Tariff("price of a kWh", "")),
                 VariableSpeed("compare a variable-speed drive too")},
             Drive(),
             std::vector<sParameter>{
                 Text("motor-class", "IE4", "motor efficiency class: IE2, IE3 or IE4", "IE3", {"IE2", "IE3", "IE4"}),
                 Above(Number("motor-kw", "15", "rated motor power, kW (default: sized for the largest shaft power)"),
                       0),
                 Number("motor-efficiency", "92", "motor efficiency at rated load, % (default: the class)"),
                 Text("area", "Safe Area", "take the motor from the catalogue for this area class, e.g. \"Safe Area\""),
                 Number("drive-efficiency", "96",
                        "efficiency of the drive at every load, % (default: by size and load from the part-load "
                        "table)")}),
         {"json", "profile-file"}});
    // Temperature carries no lower limit, since a site may be below zero and the same number means
    // different temperatures in different units.
    all.push_back(
        {"motor",
         "motor",
         {"/api/motor"},
         Join(std::vector<sParameter>{Pump()}, Duty(),
              std::vector<sParameter>{
                  Text("area", "EExd II T4", "\"Safe Area\" or a hazardous-area class, e.g. \"EExd II T4\"",
                       "Safe Area"),
                  Amount("temperature", Quantity::Temperature, "55", "temperature for the derating (default 20 C)"),
                  Amount("altitude", Quantity::Length, "1800", "site altitude (default 0 m)"),
                  Flag("open-valve", "size at the end of the curve"),
                  Flag("end-of-curve", "size at the end of the curve, ignoring --derating and --recommended"),
                  Above(Number("derating", "1.1", "a factor that replaces the power margin, e.g. 1.1"), 0),
                  Text("recommended", "20 hp", "a rating chosen instead, e.g. \"15 kw\""),
                  Text("power-unit", "hp", "unit of the ratings on offer: kW or hp", "kW", {"kW", "hp"})}),
         machine});
    // Shafts and baseplate are lists of two dimensions, but the limit above 0 covers each figure
    // only; the number of figures is not part of the description.
    all.push_back({"equipment",
                   "equipment",
                   {"/api/equipment"},
                   {Pump(),
                    {.name = "shafts",
                     .type = T::List,
                     .item = T::Integer,
                     .min = 0,
                     .bAboveMin = true,
                     .example = "55,32",
                     .help = "motor and pump shaft diameters for the coupling, e.g. 42,32"},
                    {.name = "baseplate",
                     .type = T::List,
                     .item = T::Number,
                     .min = 0,
                     .bAboveMin = true,
                     .example = "800,400",
                     .help = "required baseplate dimensions L1,L2 (OH1, OH2)"},
                    Above(Amount("length", Quantity::Length, "1.5", "pump length for the VS4 weight"), 0)},
                   machine});
    // Viscosity is a plain number in cSt here, so this request has no viscosity-unit, unlike those
    // built on Duty. For beff, Above marks 0 as excluded and Bounded then adds the upper end: 0 is
    // refused, 0.75 and 1 pass.
    all.push_back(
        {"viscosity",
         "viscosity",
         {"/api/viscosity"},
         {Required(Above(Amount("qbep", Quantity::Flow, "100", "best-efficiency flow of the pump (water)"), 0)),
          Required(Above(Amount("hbep", Quantity::Head, "50", "best-efficiency head of the pump (water)"), 0)),
          Required(Above(Integer("speed", "2900", "pump speed, rpm"), 0)),
          Required(Above(Number("viscosity", "100", "kinematic viscosity of the liquid, cSt (1 is water)"), 0)),
          Required(Bounded(Above(Number("beff", "0.75", "best efficiency as a fraction, e.g. 0.75"), 0), 0, 1)),
          Required(AtLeast(Amount("flow", Quantity::Flow, "100", "flow at which the factors apply"), 0)),
          AtLeast(Amount("npsh-bep", Quantity::Head, "3", "NPSH required at the best-efficiency point (default 0)"),
                  0)},
         machine});
    // Density and vapour-pressure need each other, so a request gives both or neither. Level and
    // losses have no lower limit; a negative level is a suction lift. Density is a plain number in
    // kg/m3 and has no companion unit parameter.
    all.push_back(
        {"npsha",
         "npsha",
         {"/api/npsha"},
         {Required(Amount("pressure", Quantity::Pressure, "1.01325",
                          "pressure on the liquid surface, e.g. 1.01325 bara for an open tank")),
          Required(Amount("level", Quantity::Head, "2",
                          "liquid surface above the pump's centre line; negative for a suction lift")),
          Amount("losses", Quantity::Head, "0.5", "suction-line losses at the duty flow (default 0)"),
          Amount("temperature", Quantity::Temperature, "80",
                 "temperature of water: its density and vapour pressure follow"),
          Needs(Number("density", "850", "density of a liquid other than water, kg/m3"), "vapour-pressure"),
          Needs(Amount("vapour-pressure", Quantity::Pressure, "0.3", "vapour pressure of a liquid other than water"),
                "density"),
          Amount("npshr", Quantity::Head, "3", "NPSH required, for the margin and ratio")},
         machine});
    // The unit is free text and not the companion of an amount, because the value's quantity is
    // not known until its unit is read.
    all.push_back({"convert",
                   "convert",
                   {"/api/convert"},
                   {{.name = "value",
                     .type = T::Number,
                     .bRequired = true,
                     .bPositional = true,
                     .example = "440",
                     .help = "the value"},
                    {.name = "unit",
                     .bRequired = true,
                     .bPositional = true,
                     .example = "USgpm",
                     .help = "its unit, e.g. USgpm, ft, F, hp, psig, kPa"},
                    Flag("back", "convert from the working unit to UNIT instead")},
                   machine});
    // One description serves three paths, so the picture formats accept the same parameters. Two
    // flags are on by default and are given as 0 to switch them off. The test grade has an empty
    // default beside its closed choice, so Schema lists the grades and publishes no default.
    all.push_back(
        {"sheet",
         "sheet",
         {"/api/sheet.svg", "/api/sheet.png", "/api/sheet.pdf"},
         Join(std::vector<sParameter>{Pump()}, Duty(),
              std::vector<sParameter>{
                  {.name = "width",
                   .type = T::Integer,
                   .defaultValue = "900",
                   .min = 300,
                   .max = 10000,
                   .example = "600",
                   .help = "page width in pixels"},
                  Flag("iso-efficiency", "lines of equal efficiency on the head panel (the default)", true),
                  Flag("literal",
                       "draw the panels exactly as the chart operations do: labels where they fall, "
                       "efficiencies written on the curves, no lines of equal efficiency"),
                  Flag("regions", "shading of the preferred and allowable regions along the rated curve (the default)",
                       true),
                  Text("test-grade", "2B",
                       "draw the acceptance band of a pump-test grade around the duty point: 1B, 1E, 1U, 2B, 2U or 3B",
                       "", {"1B", "1E", "1U", "2B", "2U", "3B"}),
                  StaticHead("static head of the system; the system curve runs through the duty point"),
                  Friction()},
              Sets()),
         {"output", "force"}});
    // Speeds becomes required here, and its order matters because the first speed sets the
    // colours. The viscosity must be above 0 and may reach 1e6 inclusive, since Bounded keeps the
    // exclusive mark that Above has set.
    all.push_back(
        {"coverage",
         "coverage",
         {"/api/coverage.svg", "/api/coverage.png"},
         {{.name = "type",
           .catalogueValues = ParameterValues::PumpTypes,
           .bRequired = true,
           .example = "OH1",
           .help = "pump type, e.g. OH1"},
          Required(Speeds("speeds, rpm, e.g. 2900 or 1450,2900 (the first sets the colours)", "2900")),
          Bounded(Above(Number("viscosity", "100", "kinematic viscosity the areas are corrected for, cSt", "1"), 0), 0,
                  1e6),
          Bounded(Number("brightness", "0.7", "shade of the areas, 0 to 1", "0.5"), 0, 1),
          Flag("literal",
               "draw exactly as the chart operation does: labels where they fall, in their own colours, areas "
               "from zero flow, the grid toggled pixel by pixel (an SVG or PDF carries that picture)")},
         {"output", "force"}});
    // Flow and head are required through Duty, which fits the form that names a pump. The form
    // that names a project file belongs to the command line, so its item fields sit in the last
    // list.
    all.push_back(
        {"datasheet",
         "datasheet",
         {"/api/datasheet.pdf"},
         Join(std::vector<sParameter>{Pump("project file, or with --flow and --head a pump name")}, Duty(),
              std::vector<sParameter>{
                  NPSHa(), Text("area", "EExd II T4", "\"Safe Area\" or a hazardous-area class, e.g. \"EExd II T4\"",
                                "Safe Area")}),
         // A project file and the fields of a project item are the command line's: no request names a file.
         {"item", "output", "force", "prices", "calendar", "paper", "internal", "liquid", "liquid-temperature",
          "ambient", "altitude", "derating", "recommended", "end-of-curve", "length", "length-unit", "service",
          "qty"}});
    // The overlay chart of `compare -o FILE` and the project folder of `serve --projects`: the web's own
    // requests for what the command line does with files.
    all.push_back(
        {"compare-chart",
         "",
         {"/api/compare.svg"},
         Join(std::vector<sParameter>{{.name = "names",
                                       .type = T::List,
                                       .catalogueValues = ParameterValues::PumpNames,
                                       .bRequired = true,
                                       .example = "OH1-50-200-2900,SEW-65-200-2900",
                                       .help = "two to four pump names"}},
              Duty(), std::vector<sParameter>{StaticHead("static head of a system curve through the duty point")}),
         {}});
    // Copied into the three project requests below, so a change here reaches all of them.
    const sParameter project{
        .name = "project", .bRequired = true, .example = "Refinery", .help = "project name inside the folder"};
    // An entry without parameters is still useful: its schema accepts an empty object and refuses
    // any property.
    all.push_back({"projects", "", {"/api/projects"}, {}, {}});
    all.push_back({"project", "", {"/api/project", "/api/project/offer.pdf"}, {project}, {}});
    // Some values that look numeric are texts on purpose: qty may read "2 + 1", and frequency is a
    // choice between "50" and "60", which the schema compares as strings. A point packs a name and
    // two numbers into one item, read in the units given for flow and head.
    all.push_back(
        {"project-item",
         "",
         {"/api/project/item"},
         Join(std::vector<sParameter>{project, Pump()}, Duty(),
              std::vector<sParameter>{
                  NPSHa(),
                  Text("area", "EExd II T4", "\"Safe Area\" or a hazardous-area class", "Safe Area"),
                  Text("service", "Cooling water", "what the pump is for"),
                  Text("qty", "2 + 1", "pumps of the item, e.g. \"2 + 1\""),
                  Amount("liquid-temperature", Quantity::Temperature, "60", "liquid temperature (default unit C)"),
                  Flag("water", "the liquid is water: density and vapour pressure from its temperature"),
                  Amount("vapour-pressure", Quantity::Pressure, "0.3", "vapour pressure of another liquid"),
                  Amount("suction-pressure", Quantity::Pressure, "1.01325",
                         "pressure on the liquid surface of the suction vessel, for the NPSH available"),
                  Amount("suction-level", Quantity::Head, "2",
                         "liquid surface above the pump's centre line (negative below)"),
                  AtLeast(Amount("suction-losses", Quantity::Head, "0.5", "suction-line losses at the rated flow"), 0),
                  NPSHRatio("least NPSHa / NPSHr, 1 to 10 (default: the project's rule)"),
                  {.name = "point",
                   .type = T::List,
                   .bRepeated = true,
                   .example = "Minimum:40:58",
                   .help = "a further duty point NAME:FLOW:HEAD in the flow and head units (repeat)"}},
              Sets(),
              std::vector<sParameter>{
                  Bounded(Integer("standby", "1", "standby pumps besides those at work (default 0)"), 0, 20),
                  VariableSpeed("a drive sets the speed for each duty point"), MaxSpeed()},
              Drive(),
              std::vector<sParameter>{
                  StaticHead("static head of the system"),
                  Profile("a step of the year's load FRACTION:HOURS (repeat), e.g. 0.75:3000"),
                  Hours("hours a year at the duty point, without a profile"),
                  Tariff("price of a kWh, for the energy of the profile", ""),
                  Text("frequency", "60", "mains frequency, 50 or 60 Hz (default: the project's)", "", {"50", "60"})}),
         {}});
    // Item numbers start at 1. Leaving the item out selects a field of the project itself, so it
    // must stay optional.
    all.push_back({"project-set",
                   "",
                   {"/api/project/set"},
                   {project, AtLeast(Integer("item", "1", "item number; none for a project field"), 1),
                    Required(Text("field", "Customer.Name", "field path")), Text("value", "ACME", "its new value")},
                   {}});
    // The page's units: the web's alone, since the command line has no page to tell.
    all.push_back({"units", "", {"/api/units"}, {}, {}});
    return all;
}

// `type` is passed apart from `p` so that a list can have its items described: Schema passes
// p.item for a list and p.type otherwise, while the limits and choices come from `p` in both
// cases.
Json ValueSchema(ParameterType type, const sParameter& p) {
    Json s;
    switch (type) {
        case T::Number:
            s["type"] = "number";
            break;
        case T::Integer:
            s["type"] = "integer";
            break;
        case T::Flag:
            s["type"] = "boolean";
            break;
        case T::Text:
        case T::List:
            s["type"] = "string";
            break;
    }
    if (type == T::Number || type == T::Integer) {
        // The test asks whether a limit was set, not whether it is non-zero, so a minimum of 0 is
        // published. For the duty flow this gives "exclusiveMinimum": 0; for the static head,
        // "minimum": 0.
        if (p.min) s[p.bAboveMin ? "exclusiveMinimum" : "minimum"] = *p.min;
        if (p.max) s[p.bBelowMax ? "exclusiveMaximum" : "maximum"] = *p.max;
    }
    // Only fixed choices become an enum. Values that come from the catalogue, such as pump names,
    // are not written into the schema.
    if (type == T::Text && !p.values.empty()) s["enum"] = p.values;
    return s;
}

}  // namespace

// Built on the first call and never changed after it, so references and pointers into the list
// stay valid. The language makes this first construction happen once even when several threads
// call together.
const std::vector<sRequestDescription>& RequestParameters::All() {
    static const std::vector<sRequestDescription> all = Describe();
    return all;
}

// Meant for names written in the program, not for names from a user: an unknown one is a
// programming error and throws logic_error, not RequestError. The reference points into the list
// held by All.
const sRequestDescription& RequestParameters::Of(const std::string& request) {
    for (const auto& r : All())
        if (r.name == request) return r;
    throw std::logic_error("no request named " + request);
}

// Returns null for an unknown name, so callers must test the result. The companion unit names are
// not entries: "flow" is found, "flow-unit" is not. The pointer lives as long as `request` does.
const sParameter* RequestParameters::Find(const sRequestDescription& request, const std::string& name) {
    for (const auto& p : request.parameters)
        if (p.name == name) return &p;
    return nullptr;
}

// Each amount is followed directly by its unit name, the same "-unit" form that
// Quantities::Working uses in its errors. Duty yields flow, flow-unit, head, head-unit and so on.
std::vector<std::string> RequestParameters::QueryNames(const sRequestDescription& request) {
    std::vector<std::string> out;
    for (const auto& p : request.parameters) {
        out.push_back(p.name);
        if (p.unit) out.push_back(p.name + "-unit");
    }
    return out;
}

// Empty for a parameter without a quantity; otherwise the working unit comes first, an order on
// which Schema relies for its default.
std::vector<std::string> RequestParameters::UnitNames(const sParameter& parameter) {
    return parameter.unit ? Quantities::UnitNames(*parameter.unit) : std::vector<std::string>{};
}

// Walks the parameters once and fills three parts side by side: the properties, the names that
// must be present, and the names that call for others.
Json RequestParameters::Schema(const sRequestDescription& request) {
    // These start as an empty object or array because a default Json is null, and a request
    // without parameters would then publish null where a schema needs {} or [].
    Json properties = Json::object();
    Json required = Json::array();
    Json dependent = Json::object();
    for (const auto& p : request.parameters) {
        Json s;
        if (p.type == T::List) {
            // Limits belong to the items: shafts becomes an array whose items are integers with an
            // exclusive minimum of 0.
            s["type"] = "array";
            s["items"] = ValueSchema(p.item, p);
        } else {
            s = ValueSchema(p.type, p);
        }
        // An empty text means no default, so the key is left out instead of publishing "".
        if (!p.defaultValue.empty()) {
            // The stored text is published in the parameter's own JSON type: "true" becomes true
            // and the sheet width "900" becomes a number. std::stod throws on text that does not
            // start with a number, so a numeric default must be written as one.
            if (p.type == T::Flag)
                s["default"] = p.defaultValue == "true";
            else if (p.type == T::Number || p.type == T::Integer)
                s["default"] = std::stod(p.defaultValue);
            else
                s["default"] = p.defaultValue;
        }
        s["description"] = p.help;
        properties[p.name] = std::move(s);
        // The unit is never added to the required names, even for a required amount, since the
        // working unit applies without it. Taking front() relies on each quantity having at least
        // one unit name; for viscosity, cSt is both the only choice and the default.
        if (p.unit)
            properties[p.name + "-unit"] = Json{{"type", "string"},
                                                {"enum", UnitNames(p)},
                                                {"default", UnitNames(p).front()},
                                                {"description", "unit of " + p.name}};
        if (p.bRequired) required.push_back(p.name);
        // Under dependentRequired, a name that is present demands the listed ones: friction yields
        // "friction": ["static-head"]. It looks at presence alone, not at the value given.
        if (!p.needs.empty()) dependent[p.name] = p.needs;
    }
    // Refusing additional properties makes a misspelt parameter fail instead of being ignored, so
    // a new parameter must be added to the table before this schema accepts it.
    return Json{{"$schema", "https://json-schema.org/draft/2020-12/schema"},
                {"$id", request.name + ".request.schema.json"},
                {"title", "korvane " + request.command + " request"},
                {"type", "object"},
                {"properties", std::move(properties)},
                {"required", std::move(required)},
                {"dependentRequired", std::move(dependent)},
                {"additionalProperties", false}};
}

}  // namespace korvane
