// Project files: a customer's enquiry kept as pump items, each with its chosen pump.

#include "Project.hpp"

#include "ProjectLock.hpp"
#include "Table.hpp"

#include "service/OfferService.hpp"
#include "service/ProjectService.hpp"
#include "service/ProjectStore.hpp"

#include <charconv>
#include <filesystem>
#include <iostream>

namespace korvane::cli {

namespace {

namespace fs = std::filesystem;

// Numbers are kept in a project item as text. The value is narrowed to float first, so about seven
// significant digits survive, whatever was typed.
std::string Stored(double value) {
    return OfferService::Stored(static_cast<float>(value));
}

// A typed value checked in the user's number format and kept with its unit.
void Keep(const std::string& text, const std::string& option, Quantity quantity, const std::string& unit,
          std::string& value, std::string& unitField) {
    // An option left out leaves the item's value and its unit as they were, even when only the
    // unit was typed: a new unit beside an old number would change what the number means.
    if (text.empty()) return;
    if (!unit.empty()) Quantities::CheckUnit(quantity, unit, "--" + option + "-unit");
    // `option` comes without its dashes, because both names are made from it: "flow" gives --flow
    // here and --flow-unit in the check above. The value is replaced only after the unit has
    // passed.
    value = Stored(ParseNumber(text, "--" + option));
    if (!unit.empty()) unitField = unit;
}

// The text Format returns is not used; the call is there for the errors it throws. The project
// itself is then written to the temporary name that WriteAtomically hands over, not straight to
// `file`. `force` is passed through to it.
void Save(const std::string& file, const sProject& project, bool force) {
    try {
        // Checked before anything is written: a text too long or not UTF-8 is the user's to mend.
        ProjectFile::Format(project);
    } catch (const Error& e) {
        throw UserError(file + ": " + e.what());
    }
    WriteAtomically(
        file, [&project](const std::string& temp) { ProjectFile::Write(temp, project); }, force);
}

// What an item holds beyond one pump at one point at 50 Hz, for the listing; empty for such an item.
std::string ArrangementText(const sItemRating& r, const sProjectItem& item) {
    // Each property that departs from the plain case adds one phrase. Two pumps in parallel with
    // one standby at 60 Hz give " (2 in parallel + 1 standby, 60 Hz)". The leading space lets the
    // caller append the result directly to the duty text.
    std::vector<std::string> words;
    if (r.Working > 1 || r.Standby > 0)
        words.push_back(std::to_string(r.Working) + (r.bSeries ? " in series" : " in parallel") +
                        (r.Standby > 0 ? " + " + std::to_string(r.Standby) + " standby" : ""));
    if (r.bVariableSpeed) words.push_back("drive, " + std::to_string(r.Running.speed) + " rpm");
    if (r.Frequency != 50) words.push_back(std::to_string(r.Frequency) + " Hz");
    if (!item.DutyPoints.empty()) words.push_back("+" + Counted(item.DutyPoints.size(), "point"));
    std::string out;
    // The first phrase brings the opening bracket in place of a comma, so the closing one is added
    // only when there was a phrase.
    for (const auto& w : words) out += (out.empty() ? " (" : ", ") + w;
    return out.empty() ? out : out + ")";
}

// Rating and frame of the chosen motor, or "-" when none was sized. KW is in kilowatts and is
// converted only for a US project; the unit is part of the text, so the column heading need not
// name it.
std::string MotorText(const sItemRating& r, bool us = false) {
    if (!r.Motor) return "-";
    return (us ? FormatNumber(Conversion::FromWorking(r.Motor->KW, "hp"), 2) + " hp "
               : FormatFloat(r.Motor->KW) + " kW ") +
           r.Motor->Frame;
}

// A unit name no quantity knows would be taken as the working unit: 100 "gpm" rated as 100 m3/h.
void CheckUnits(const std::string& file, const sProject& project, std::size_t first, std::size_t end) {
    // Checks the items from `first` up to but not including `end`, which may lie beyond the last
    // item. The message counts from 0 as record paths do, while the commands count from 1: a fault
    // in item 3 is reported under ProjectItems[2].
    for (std::size_t i = first; i < end && i < project.ProjectItems.size(); ++i) {
        try {
            ItemUnits::Check(project.ProjectItems[i], "ProjectItems[" + std::to_string(i) + "].");
        } catch (const Error& e) {
            throw UserError(file + ": " + e.what());
        }
    }
}

// The project as the file holds it, its unit names not yet checked: for the commands that repair an item.
sProject ReadProject(const std::string& file, const std::string& hint) {
    // Comes first because a folder is not a regular file either, and the test below would call it
    // a missing project.
    RefuseFolder(file);
    // Only a regular file is read: a pipe would wait for a writer and a device might never end.
    if (!fs::is_regular_file(file)) throw UserError(file + ": no such project file (" + hint + ")");
    return ProjectFile::Read(file);
}

std::string NewHint(const std::string& file) {
    return "make one with 'korvane project new " + file + "'";
}

sProject Load(const std::string& file) {
    return LoadProject(file, NewHint(file));
}

// Reads, changes and writes the project under its lock, so that a change made meanwhile by another
// process is never lost. `mending` reads the file with its unit names unchecked, for the commands that
// can mend a faulty item; they check what they leave.
void Change(const std::string& file, bool force, const std::function<void(sProject&)>& change, bool mending = false) {
    // A name that holds no project is said so before a lock file is made beside it.
    if (!fs::is_regular_file(file)) Load(file);
    // Held until this function returns, so that reading, changing and writing are one step for
    // every process that takes the lock. The file is read under the lock, even if the caller has
    // loaded it before: that earlier copy may be out of date by now.
    const ProjectLock lock(file);
    sProject p = mending ? ReadProject(file, NewHint(file)) : Load(file);
    // When the change throws, Save is not reached and the file keeps its content. A callback may
    // therefore stop halfway through its edits.
    change(p);
    Save(file, p, force);
}

// A text of the file shown on the terminal: its control characters escaped, never sent raw.
std::string Shown(const std::string& text) {
    return EscapeControls(text);
}

}  // namespace

// check() tests the text without altering it, so "letter" is accepted and arrives as typed;
// PaperName and SetCalendar receive it in that form. The defaults belong to the caller: `new`
// starts with gregorian and A4, `offer` with empty texts.
void AddOfferLook(CLI::App& cmd, std::string& calendar, std::string& paper) {
    cmd.add_option("--calendar", calendar, "dates of the documents: gregorian (2027-01-02) or persian (1405/10/12)")
        ->check(CLI::IsMember({"gregorian", "persian"}, CLI::ignore_case));
    cmd.add_option("--paper", paper, "paper of the documents: A4 or Letter")
        ->check(CLI::IsMember({"A4", "Letter"}, CLI::ignore_case));
}

std::string PaperName(const std::string& paper) {
    return ProjectStore::PaperName(paper);
}

void SetCalendar(sProject& project, const std::string& calendar) {
    ProjectStore::SetCalendar(project, calendar);
}

// The ordinary way to read a project: every item has passed the unit check when it returns.
// Commands that mend a faulty item must use ReadProject through Change, or the fault would keep
// them from loading the file.
sProject LoadProject(const std::string& file, const std::string& hint) {
    sProject project = ReadProject(file, hint);
    CheckUnits(file, project, 0, project.ProjectItems.size());
    return project;
}

// Turns the number a user types, counted from 1, into an index: "3" gives 2. Zero and negative
// numbers are refused before the cast to an unsigned type. In a project without items every number
// is refused, so the result can be used as an index without another test.
std::size_t ItemIndex(const sProject& project, const std::string& text, const std::string& option) {
    const auto n = ParseInt(text, option);
    if (n < 1 || static_cast<std::size_t>(n) > project.ProjectItems.size())
        throw UserError(option + ": the project has " + Counted(project.ProjectItems.size(), "item") +
                        "; there is no item " + text);
    return static_cast<std::size_t>(n - 1);
}

// Binds the numeric options to text members and not to numbers. Apply can then read them in the
// user's number format, and an empty text tells an option left out from a typed 0. The members are
// bound by reference, so the object must live until the command has run.
void ItemOptions::Add(CLI::App& cmd, bool selection) {
    cmd.add_option("--flow", flow, "rated flow")->required();
    cmd.add_option("--flow-unit", flowUnit, "unit of --flow: m3/h, lit/s, lit/min, USgpm (default: the user's)");
    cmd.add_option("--head", head, "differential head")->required();
    cmd.add_option("--head-unit", headUnit, "unit of --head and --npsha: m, ft (default: the user's)");
    cmd.add_option("--npsha", npsha, "NPSH available (default: no NPSH test)");
    cmd.add_option("--viscosity", viscosity, "kinematic viscosity of the liquid, cSt (default 1, water)");
    cmd.add_option("--density", density, "liquid density, kg/m3 (default 1000)");
    cmd.add_option("--liquid", fluid, "name of the liquid");
    cmd.add_option("--liquid-temperature", liquidTemperature, "liquid temperature, C (or --temperature-unit)");
    cmd.add_option("--temperature-unit", temperatureUnit,
                   "unit of --liquid-temperature and --ambient: C or F (default C)")
        ->check(CLI::IsMember({"C", "F"}));
    cmd.add_flag("--water", water, "the liquid is water: density and vapour pressure from its temperature");
    cmd.add_option("--vapour-pressure", vapourPressure, "vapour pressure of another liquid (--pressure-unit)");
    cmd.add_option("--pressure-unit", pressureUnit,
                   "unit of --vapour-pressure and --suction-pressure: bara, barg, psia, psig, kPa, ... (default bara)");
    cmd.add_option("--suction-pressure", suctionPressure,
                   "pressure on the liquid surface of the suction vessel (--pressure-unit), for the NPSH available");
    cmd.add_option("--suction-level", suctionLevel,
                   "liquid surface above the pump's centre line (negative below), in the head unit");
    cmd.add_option("--suction-losses", suctionLosses, "suction-line losses at the rated flow, in the head unit");
    cmd.add_option("--npsh-ratio", npshRatio, "least NPSHa / NPSHr, 1 to 10 (default: the project's rule)");
    // `points` collects one text for each repeated option; ApplyArrangement takes the texts apart.
    cmd.add_option("--point", points,
                   "a further duty point NAME:FLOW:HEAD in the flow and head units, e.g. "
                   "Minimum:40:58; repeat for more");
    cmd.add_option("--running", running, "pumps at work together (default 1)");
    cmd.add_option("--standby", standby, "standby pumps (default 0)");
    cmd.add_flag("--series", series, "the pumps at work run in series (default in parallel)");
    cmd.add_flag("--variable-speed", variableSpeed, "a drive sets the speed for each duty point");
    cmd.add_option("--min-speed", minSpeed, "lowest drive speed, rpm");
    cmd.add_option("--max-speed", maxSpeed, "highest drive speed, rpm (default the pump's)");
    cmd.add_option("--impeller", impeller, "impeller the drive turns: largest or trimmed")
        ->check(CLI::IsMember({"largest", "trimmed"}));
    cmd.add_option("--static-head", staticHead, "static head of the system, in the head unit");
    cmd.add_option("--profile", profile, "a step of the year's load FRACTION:HOURS, e.g. 0.75:3000; repeat");
    cmd.add_option("--tariff", tariff, "price of a kWh, for the energy of the profile");
    cmd.add_option("--frequency", frequency, "mains frequency, 50 or 60 Hz (default: the project's)")
        ->check(CLI::IsMember({"50", "60"}));
    cmd.add_option("--ambient", ambient,
                   "ambient temperature for the motor derating, C (default 20; or --temperature-unit)");
    cmd.add_option("--altitude", altitude, "site altitude, m (default 0)");
    cmd.add_option("--area", area, "\"Safe Area\" or a hazardous-area class, e.g. \"EExd II T4\"")
        ->capture_default_str();
    cmd.add_option("--derating", derating, "a factor that replaces the motor power margin, e.g. 1.1");
    cmd.add_option("--recommended", recommended, "a motor rating chosen instead, e.g. \"15 kw\"");
    cmd.add_flag("--end-of-curve", endOfCurve, "size the motor at the end of the curve");
    cmd.add_option("--length", length, "pump length of a VS4 pump, for its weight");
    cmd.add_option("--length-unit", lengthUnit, "unit of --length: mm, m, ft (default: the user's)");
    cmd.add_option("--service", service, "what the pump is for, e.g. \"Cooling water\"");
    cmd.add_option("--qty", qty, "number of pumps of the item");
    // Only for a command that chooses a pump. Without these options the members keep their initial
    // values, and an empty `types` is read as all types.
    if (selection) {
        cmd.add_option("--types", types, "pump types to select from, e.g. OH1,OH2 (default all)");
        cmd.add_option("--speeds", speeds, "speeds to select from, rpm (default 960,1450,2900)");
        cmd.add_option("--impeller-type", impellerType, "impeller type wanted for SEW pumps")->capture_default_str();
        cmd.add_option("--pump", pump, "take this catalogue pump instead of the best candidate");
    }
}

// Collects the typed values in a request and leaves checking and storing them to
// ProjectStore::Arrange. The texts are turned into numbers here, because only the command line
// knows the user's number format and the option to name in a message.
void ItemOptions::ApplyArrangement(sProjectItem& item) const {
    // The values go through the arrangement a server writes too, so both check them alike.
    sItemArrangementRequest a;
    // An option left out becomes nullopt and not 0: `--suction-level 0` is a real level, the
    // pump's centre line.
    const auto number = [](const std::string& text, const char* option) -> std::optional<double> {
        if (text.empty()) return std::nullopt;
        return ParseNumber(text, option);
    };
    const auto integer = [](const std::string& text, const char* option) -> std::optional<std::int32_t> {
        if (text.empty()) return std::nullopt;
        return static_cast<std::int32_t>(ParseInt(text, option));
    };
    // `--liquid water --liquid-temperature 60` counts as --water. With --density added it does
    // not, as the user has then given a figure of their own. Only the spellings "water" and
    // "Water" are recognised; an explicit --water holds in any case.
    a.water = water || (liquidTemperature.size() > 0 && density.empty() && (fluid == "water" || fluid == "Water"));
    a.vapourPressure = number(vapourPressure, "--vapour-pressure");
    a.suctionPressure = number(suctionPressure, "--suction-pressure");
    // One --pressure-unit serves both pressures, so they cannot be typed in different units in one
    // command.
    a.vapourPressureUnit = a.suctionPressureUnit = pressureUnit;
    a.suctionLevel = number(suctionLevel, "--suction-level");
    a.suctionLosses = number(suctionLosses, "--suction-losses");
    a.npshRatio = number(npshRatio, "--npsh-ratio");
    for (const auto& point : points) {
        std::vector<std::string> parts;
        // Splits at every colon and keeps empty parts, so that the count below is reliable:
        // "Minimum:40:58" gives three parts, "40:58" two, and "a:b:40:58" four. A name therefore
        // cannot contain a colon. After the last colon substr gets npos and takes the rest.
        for (std::size_t pos = 0;;) {
            const auto colon = point.find(':', pos);
            parts.push_back(point.substr(pos, colon == std::string::npos ? colon : colon - pos));
            if (colon == std::string::npos) break;
            pos = colon + 1;
        }
        if (parts.size() != 3) throw UserError("--point: '" + point + "' is not NAME:FLOW:HEAD");
        // No unit goes with a point: its flow and head are in the units of the item's rated flow
        // and head.
        a.points.push_back(
            {parts[0], Stored(ParseNumber(parts[1], "--point")), Stored(ParseNumber(parts[2], "--point"))});
    }
    a.running = integer(running, "--running");
    a.standby = integer(standby, "--standby");
    a.series = series;
    a.variableSpeed = variableSpeed;
    a.minSpeed = integer(minSpeed, "--min-speed");
    a.maxSpeed = integer(maxSpeed, "--max-speed");
    a.impeller = impeller;
    a.staticHead = number(staticHead, "--static-head");
    a.profile = profile;
    a.tariff = number(tariff, "--tariff");
    a.frequency = frequency;
    // What Arrange refuses was typed by the user, so its error is passed on as a UserError with
    // the same text.
    try {
        ProjectStore::Arrange(a, item);
    } catch (const Error& e) {
        throw UserError(e.what());
    }
}

// Gives the typed list in its own order, or all types when nothing was typed. Names must match
// exactly, letter case included; the first unknown one ends the command.
std::vector<std::string> ItemOptions::Types() const {
    const auto& all = SelectService::PumpTypes();
    auto list = SplitList(types);
    for (const auto& t : list)
        if (std::find(all.begin(), all.end(), t) == all.end())
            throw UserError("--types: unknown pump type '" + t + "' (use OH1, OH2, OH3, VS4, SEW)");
    return list.empty() ? all : list;
}

// Moves the typed options into the item's record. A numeric option left out keeps what the record
// holds, so its defaults show through; the area, the end-of-curve switch and the impeller type are
// written every time. The first bad value throws and leaves the item partly filled, so such an
// item must be dropped, as `item add` does with its new one.
void ItemOptions::Apply(sProjectItem& item) const {
    auto& d = item.ProcessData;
    Keep(flow, "flow", Quantity::Flow, flowUnit, d.RatedFlow, d.UnitRatedFlow);
    Keep(head, "head", Quantity::Head, headUnit, d.DiffHead, d.UnitDiffHead);
    Keep(npsha, "npsha", Quantity::Head, headUnit, d.NPSHa, d.UnitNPSHa);
    // Keep gets no unit here and would leave the record's old one beside the new number, so cSt,
    // the unit the option promises, is set by hand.
    if (!viscosity.empty()) {
        Keep(viscosity, "viscosity", Quantity::Viscosity, "", d.Viscosity, d.UnitViscosity);
        d.UnitViscosity = "cSt";
    }
    Keep(density, "density", Quantity::Density, "", d.Density, d.UnitDensity);
    const std::string tUnit = temperatureUnit.empty() ? "C" : temperatureUnit;
    Keep(liquidTemperature, "liquid-temperature", Quantity::Temperature, "", d.FluidTemp, d.UnitFluidTemp);
    // Set only together with a value. A --temperature-unit typed for --ambient alone must not
    // reinterpret the liquid temperature that the item already holds.
    if (!liquidTemperature.empty()) d.UnitFluidTemp = tUnit;
    Keep(length, "length", Quantity::Length, lengthUnit, d.PumpLength, d.UnitPumpLength);
    if (!fluid.empty()) d.FluidName = fluid;
    const auto speedList = SplitList(speeds);
    if (!speedList.empty()) {
        // The typed speeds replace the record's list instead of adding to it. The text is rebuilt
        // from the parsed numbers, so it holds plain integers joined by commas.
        d.Speed.clear();
        for (const auto& s : speedList) {
            const auto speed = ParseInt(s, "--speeds");
            if (speed <= 0) throw UserError("--speeds: a speed must be above 0");
            d.Speed += (d.Speed.empty() ? "" : ",") + std::to_string(speed);
        }
    }
    auto& site = item.SiteConditions;
    Keep(ambient, "ambient", Quantity::Temperature, "", site.AmbTemperature, site.UnitAmbTemperature);
    if (!ambient.empty()) site.UnitAmbTemperature = tUnit;
    Keep(altitude, "altitude", Quantity::Length, "", site.Altitude, site.UnitAltitude);
    // The altitude option has no unit switch and is in metres, whatever length unit the record had
    // before.
    if (!altitude.empty()) site.UnitAltitude = "m";
    auto& m = item.MotorData;
    // Written without a test, since the option has a default that is shown in the help.
    m.AreaClassification = area;
    if (!derating.empty()) {
        const double factor = ParseNumber(derating, "--derating");
        // The negated form refuses NaN as well as 0 and negative factors.
        if (!(factor > 0)) throw UserError("--derating: the factor must be above 0");
        m.DeratingFactor = Stored(factor);
    }
    if (!recommended.empty()) {
        // Cut at the first space: "15 kw" gives the rating 15 and the unit "kw". A text without a
        // space has no unit and is refused, not guessed.
        const auto space = recommended.find(' ');
        if (space == std::string::npos)
            throw UserError("--recommended: expected a rating and a unit, such as \"15 kw\" or \"20 hp\"");
        const double kw = ParseNumber(recommended.substr(0, space), "--recommended");
        if (!(kw > 0)) throw UserError("--recommended: the rating must be above 0");
        Quantities::CheckUnit(Quantity::Power, recommended.substr(space + 1), "--recommended");
        // substr(space) keeps the space, so the stored number and " kw" join to "15 kw" again.
        // Only the number is rewritten, from the user's format into the stored one.
        m.RecommendedPower = Stored(kw) + recommended.substr(space);
    }
    m.bMotorSizingBasedOnEndCurve = endOfCurve;
    if (!service.empty()) item.PumpType.PumpSubject = service;
    if (!qty.empty()) {
        if (ParseInt(qty, "--qty") < 1) throw UserError("--qty: expected a count from 1");
        // Written back from the parsed integer, so the record holds the count in one plain form.
        item.PumpType.QTY = std::to_string(ParseInt(qty, "--qty"));
    }
    // "All" is the option's word for no restriction; the record expresses that with an empty text.
    item.PumpType.ImpellerType = impellerType == "All" ? "" : impellerType;
    // Called after the fields above, because the points, levels and losses are given in the flow
    // and head units that are set there.
    ApplyArrangement(item);
    // The offer's curve sheet marks the flow limits, as `korvane sheet` does.
    item.Selector.bShowQmin = item.Selector.bShowQmax = true;
}

// Works out what a single pump has to do at 50 Hz, takes the first candidate for that duty or the
// pump named by --pump, and hands item and name to OfferService for the rating. Only the selector
// `s` is reduced; the item keeps the whole duty. The item must have been through
// ItemOptions::Apply, as its arrangement is read here.
sItemRating ChoosePump(Context& ctx, sProjectItem& item, const ItemOptions& options, const sProjectBasis& basis) {
    sPumpSelector s;
    try {
        s = ItemRating::ReadDuty(item);
    } catch (const Error& e) {
        throw UserError(e.what());
    }
    // Read even when --pump is given, so an unknown name in --types is an error in both cases.
    s.types = options.Types();
    // A set is chosen for each pump's share; at 60 Hz among the pumps whose 50 Hz curves reach the duty
    // brought back by the affinity laws (the rating then runs each at its 60 Hz speed).
    const auto& arrangement = item.Arrangement;
    const std::int32_t running = arrangement.Running.empty() ? 1 : ParseInt(arrangement.Running, "--running");
    // Pumps in series share the head, pumps in parallel the flow. Three pumps for 300 m3/h at 60
    // m: in parallel each is sought at 100 m3/h and 60 m, in series at 300 m3/h and 20 m.
    if (running > 1 && arrangement.Connection == "series")
        s.H /= static_cast<float>(running);
    else if (running > 1)
        s.Q /= static_cast<float>(running);
    // The speed ratio is 60 / 50 = 1.2; flow goes with the ratio and head with its square, 1.44. A
    // duty of 120 m3/h at 72 m is sought as 100 m3/h at 50 m. This comes on top of the share: 240
    // m3/h for two in parallel ends at 100 too.
    if (ItemRating::ReadFrequency(item, basis) == 60) {
        s.Q = static_cast<float>(s.Q / 1.2);
        s.H = static_cast<float>(s.H / 1.44);
    }
    std::string name = options.pump;
    if (name.empty()) {
        ctx.OpenCatalogue();
        const auto found = PumpSelector::SelectPumps(s, ItemRating::ReadDensity(item));
        // The message gives the figures of the search, so one pump's share brought back to 50 Hz.
        // For a set or at 60 Hz they differ from what was typed.
        if (found.empty())
            throw UserError("no pump of the catalogue reaches " + FormatFloat(s.Q) + " m3/h at " + FormatFloat(s.H) +
                            " m (give --pump NAME to choose one anyway)");
        // Relies on SelectPumps putting the best candidate first.
        name = found.front().pump.GetPumpName();
    } else {
        // On this path there is no search, so the reduced duty and the typed speeds do not limit
        // the choice.
        FindPump(ctx, name);
    }
    const sItemRating r = OfferService::ChoosePump(item, name, basis);
    // A note and not an error: the pump may have been named on purpose, and the item is still
    // returned and kept. It goes to standard error, apart from the command's result.
    if (!r.bInside)
        std::cerr << "korvane: note: the duty point lies outside the curves of " << name
                  << "; the motor is not sized\n";
    return r;
}

// Declares the project commands. Their option targets are shared objects captured by the run
// callbacks, because the parser fills them after this function has returned. Commands that edit an
// existing file do so through Change; `new` takes the lock itself, as it has no project to read
// first.
void AddProjectCommands(CLI::App& app, Context& ctx) {
    auto* project = app.add_subcommand("project", "project files: a customer's enquiry as pump items");
    project->require_subcommand(1);
    {
        auto* cmd = project->add_subcommand("new", "create a project file, dated today");
        struct Args {
            std::string file, number, name, client, orderNo, rev, customer, address, tel, fax, contact, logo;
            std::string calendar = "gregorian", paper = "A4";
            bool force = false;
        };
        auto a = std::make_shared<Args>();
        cmd->add_option("FILE", a->file, "project file to create, e.g. enquiry.kvp")->required();
        cmd->add_option("--number", a->number, "project number");
        cmd->add_option("--name", a->name, "project name");
        cmd->add_option("--client", a->client, "client");
        cmd->add_option("--order-no", a->orderNo, "order number");
        cmd->add_option("--rev", a->rev, "revision (default A0)");
        cmd->add_option("--customer", a->customer, "customer's company name");
        cmd->add_option("--address", a->address, "customer's address");
        cmd->add_option("--tel", a->tel, "customer's telephone");
        cmd->add_option("--fax", a->fax, "customer's fax");
        cmd->add_option("--contact", a->contact, "person to address");
        cmd->add_option("--logo", a->logo, "customer's logo, a PNG file in the project's folder");
        AddOfferLook(*cmd, a->calendar, a->paper);
        cmd->get_option("--calendar")->capture_default_str();
        cmd->get_option("--paper")->capture_default_str();
        cmd->add_flag("--force", a->force, "replace an existing file, also a read-only one");
        OnRun(*cmd, ctx, [a] {
            RefuseFolder(a->file);
            // Empty for a bare file name such as enquiry.kvp. The logo is checked against this
            // folder before the lock is taken and before anything is written.
            const std::string folder = fs::path(a->file).parent_path().string();
            if (!a->logo.empty()) {
                try {
                    OfferService::CheckLogo(a->logo, folder);
                } catch (const Error& e) {
                    throw UserError(std::string("--logo: ") + e.what());
                }
            }
            // Taken before the test for an existing file, and held until the callback ends. Were
            // it taken later, two runs with the same name could both find the name free and the
            // second would overwrite the first.
            const ProjectLock lock(a->file);
            if (fs::exists(a->file) && !a->force)
                throw UserError(a->file + ": the file exists (pass --force to replace it)");
            sProject p;
            auto& info = p.ProjectInformation;
            info.ProjectNo = a->number;
            info.ProjectName = a->name;
            info.Client = a->client;
            info.OrderNo = a->orderNo;
            // Tested because the record has a revision of its own, which an empty text would wipe
            // out. The fields around it are copied as typed, empty or not.
            if (!a->rev.empty()) info.RevNo = a->rev;
            auto& c = p.CustomerInformation;
            c.Name = a->customer;
            c.Address = a->address;
            c.Tel = a->tel;
            c.Fax = a->fax;
            c.ContactPerson = a->contact;
            c.LogoFileName = a->logo;
            SetCalendar(p, a->calendar);
            p.Offer.Paper = PaperName(a->paper);
            Save(a->file, p, a->force);
            // `info` refers into `p`, so the date printed is the one in the project after
            // SetCalendar, the same one that was saved.
            std::cout << "created " << a->file << " (dated " << info.OrderDate << ")\n";
        });
    }
    {
        auto* cmd = project->add_subcommand("offer", "set how the offer goes out: calendar, paper, prices and terms");
        struct Args {
            std::string file, calendar, paper, prices, validUntil, delivery, terms, test, preparedBy;
            bool force = false;
        };
        auto a = std::make_shared<Args>();
        cmd->add_option("FILE", a->file, "project file")->required();
        AddOfferLook(*cmd, a->calendar, a->paper);
        cmd->add_option("--prices", a->prices, "price list in the project's folder (see docs/formats.md)");
        cmd->add_option("--valid-until", a->validUntil, "date the offer holds to (default: the price list's)");
        cmd->add_option("--delivery", a->delivery, "delivery time, e.g. \"10 weeks after order\"");
        cmd->add_option("--terms", a->terms, "payment and delivery terms");
        cmd->add_option("--test", a->test, "performance test and grade (default \"ISO 9906 grade 2B\")");
        cmd->add_option("--prepared-by", a->preparedBy, "name of the engineer who signs the offer");
        AddForce(*cmd, a->force, "the project file");
        OnRun(*cmd, ctx, [a] {
            sProject p;
            Change(a->file, a->force, [&](sProject& changed) {
                if (!a->prices.empty()) {
                    // Both paths are made absolute and normalised, so that different spellings
                    // compare equal. With the project in /w/a, a list at /w/a/prices.tsv becomes
                    // "prices.tsv"; one at /w/b/prices.tsv becomes "../b/prices.tsv" and is
                    // refused. A bare project name has an empty parent, which stands for the
                    // current folder.
                    const fs::path parent = fs::path(a->file).parent_path();
                    const fs::path folder = fs::absolute(parent.empty() ? fs::path(".") : parent).lexically_normal();
                    const fs::path relative = fs::absolute(a->prices).lexically_normal().lexically_relative(folder);
                    if (relative.empty() || *relative.begin() == "..")
                        throw UserError("--prices: the price list must be a file inside the project's folder");
                    // Read only for its errors: a list that does not read is reported now, and its
                    // name never gets into the project.
                    PriceList::Read(a->prices);
                    // Stored relative to the project's folder and with forward slashes, so the two
                    // files can be moved together.
                    changed.Offer.PriceList = relative.generic_string();
                }
                if (!a->paper.empty()) changed.Offer.Paper = PaperName(a->paper);
                if (!a->validUntil.empty()) changed.Offer.ValidUntil = a->validUntil;
                SetCalendar(changed, a->calendar);
                if (!a->delivery.empty()) changed.Offer.Delivery = a->delivery;
                if (!a->terms.empty()) changed.Offer.Terms = a->terms;
                if (!a->test.empty()) changed.Offer.TestStandard = a->test;
                if (!a->preparedBy.empty()) changed.Offer.PreparedBy = a->preparedBy;
                // A copy for the report below, as `changed` ends with the call. It is printed only
                // when the save has succeeded.
                p = changed;
            });
            const auto& o = p.Offer;
            std::cout << a->file << ": " << o.Calendar << " dates, " << o.Paper << " paper, price list "
                      << (o.PriceList.empty() ? "-" : o.PriceList) << '\n';
        });
    }
    {
        auto* cmd = project->add_subcommand(
            "basis", "set what holds for every item: mains frequency, the documents' units and the NPSH rule");
        struct Args {
            std::string file, frequency, units, both, ratio;
            bool fixedMargin = false, force = false;
        };
        auto a = std::make_shared<Args>();
        cmd->add_option("FILE", a->file, "project file")->required();
        cmd->add_option("--frequency", a->frequency, "mains frequency: 50 or 60 Hz")
            ->check(CLI::IsMember({"50", "60"}));
        cmd->add_option("--units", a->units, "units of the documents and of project show: SI or US")
            ->check(CLI::IsMember({"SI", "US"}));
        cmd->add_option("--both-units", a->both, "print SI beside the US figures: yes or no")
            ->check(CLI::IsMember({"yes", "no"}));
        // Kept so that --fixed-margin can exclude it: one run cannot both set the ratio and clear
        // it.
        auto* ratio = cmd->add_option("--npsh-ratio", a->ratio, "least NPSHa / NPSHr of every item, 1 to 10");
        cmd->add_flag("--fixed-margin", a->fixedMargin, "the rating's fixed NPSH margin again")->excludes(ratio);
        AddForce(*cmd, a->force, "the project file");
        OnRun(*cmd, ctx, [a] {
            sProjectBasis b;
            Change(a->file, a->force, [&](sProject& p) {
                try {
                    // SetBasisField returns the changed basis, which must be assigned back. The
                    // options are applied one after the other, each on the result of the one
                    // before, and an option left out keeps the file's value.
                    if (!a->frequency.empty()) p.Basis = ProjectFile::SetBasisField(p.Basis, "Frequency", a->frequency);
                    if (!a->units.empty()) p.Basis = ProjectFile::SetBasisField(p.Basis, "Units", a->units);
                    // The option speaks of yes and no, the field takes "true" and "false". Left
                    // out, the text is empty and must not be read as no.
                    if (!a->both.empty())
                        p.Basis =
                            ProjectFile::SetBasisField(p.Basis, "bBothUnits", a->both == "yes" ? "true" : "false");
                    if (!a->ratio.empty())
                        p.Basis = ProjectFile::SetBasisField(p.Basis, "NPSHRatio",
                                                             Stored(ParseNumber(a->ratio, "--npsh-ratio")));
                    // An empty ratio is how the basis says that the fixed margin holds; the report
                    // below reads it the same way.
                    if (a->fixedMargin) p.Basis.NPSHRatio.clear();
                } catch (const Error& e) {
                    throw UserError(e.what());
                }
                b = p.Basis;
            });
            std::cout << a->file << ": " << b.Frequency << " Hz, " << b.Units << " units"
                      << (b.Units == "US" && b.bBothUnits ? " with SI beside" : "") << ", NPSH "
                      << (b.NPSHRatio.empty() ? "fixed margin" : "ratio " + b.NPSHRatio) << '\n';
        });
    }
    auto* item = project->add_subcommand("item", "add, edit and remove the pump items of a project");
    item->require_subcommand(1);
    {
        auto* cmd = item->add_subcommand("add", "add a pump item and choose its pump");
        auto file = std::make_shared<std::string>();
        auto units = std::make_shared<std::string>();
        auto a = std::make_shared<ItemOptions>();
        auto force = std::make_shared<bool>(false);
        cmd->add_option("FILE", *file, "project file")->required();
        a->Add(*cmd, true);
        cmd->add_option("--units", *units,
                        "the user's default-units file for the item's units (default: $KORVANE_UNITS, else the "
                        "built-in units)");
        AddForce(*cmd, *force, "the project file");
        OnRun(*cmd, ctx, [a, file, units, force, &ctx] {
            // This first read is done without the lock and only for the basis. It also makes a
            // missing or faulty project fail before a pump is sought.
            const sProjectBasis basis = Load(*file).Basis;
            // Has to come before Apply: options typed without a unit are meant in the units loaded
            // here.
            LoadUnits(*units);
            sProjectItem newItem;
            a->Apply(newItem);
            // The pump is chosen before the project is locked: the selection may take a while.
            const sItemRating r = ChoosePump(ctx, newItem, *a, basis);
            std::size_t number = 0;
            // Change reads the project afresh, so an item that another process added during the
            // selection is kept. The number reported is the size after the append, which is the
            // new item's number counted from 1.
            Change(*file, *force, [&](sProject& p) {
                p.ProjectItems.push_back(newItem);
                number = p.ProjectItems.size();
            });
            std::cout << "item " << number << ": " << r.Pump.GetPumpName() << ", impeller "
                      << FormatNumber(r.Spec.ImpSize, 1) << " mm, " << FormatNumber(r.Spec.Efficiency, 1)
                      << " %, motor " << (r.Motor ? MotorText(r) : r.MotorNote) << '\n';
        });
    }
    {
        auto* cmd = item->add_subcommand("set", "set fields of an item by their record path");
        auto file = std::make_shared<std::string>();
        auto n = std::make_shared<std::string>();
        auto assignments = std::make_shared<std::vector<std::string>>();
        auto force = std::make_shared<bool>(false);
        cmd->add_option("FILE", *file, "project file")->required();
        cmd->add_option("N", *n, "item number, from 1")->required();
        cmd->add_option("FIELD=VALUE", *assignments, "e.g. ProcessData.FluidName=Brine or Materials.PumpMaterial=S6")
            ->required();
        AddForce(*cmd, *force, "the project file");
        OnRun(*cmd, ctx, [file, n, assignments, force] {
            // An item whose unit name the file got wrong is mended here, so only the result is checked.
            Change(
                *file, *force,
                [&](sProject& p) {
                    const std::size_t index = ItemIndex(p, *n, "N");
                    sProjectItem& it = p.ProjectItems[index];
                    // Applied in the order typed, each to the result of the one before. The file
                    // is saved only after the last has passed, so one bad assignment leaves all of
                    // them undone.
                    for (const auto& a : *assignments) {
                        // Cut at the first equals sign, so a value may contain more:
                        // ProcessData.FluidName=A=B sets the name "A=B". "FIELD=" passes an empty
                        // value on.
                        const auto eq = a.find('=');
                        if (eq == std::string::npos) throw UserError(Quoted(a) + ": expected FIELD=VALUE");
                        try {
                            it = ProjectFile::SetField(it, a.substr(0, eq), a.substr(eq + 1));
                        } catch (const Error& e) {
                            throw UserError(e.what() + std::string(" (see docs/formats.md, project file)"));
                        }
                    }
                    // Limited to the item just edited. Another item with a faulty unit name does
                    // not stand in the way, so a file with several of them can be mended one item
                    // at a time.
                    CheckUnits(*file, p, index, index + 1);
                },
                true);
            std::cout << "item " << *n << ": " << Counted(assignments->size(), "field") << " set\n";
        });
    }
    {
        auto* cmd = item->add_subcommand("remove", "remove an item; the later ones move up");
        auto file = std::make_shared<std::string>();
        auto n = std::make_shared<std::string>();
        auto force = std::make_shared<bool>(false);
        cmd->add_option("FILE", *file, "project file")->required();
        cmd->add_option("N", *n, "item number, from 1")->required();
        AddForce(*cmd, *force, "the project file");
        OnRun(*cmd, ctx, [file, n, force] {
            std::size_t left = 0;
            // Removing an item with a faulty unit name mends the file.
            Change(
                *file, *force,
                [&](sProject& p) {
                    // ItemIndex throws for a number outside the project, so erase always gets an
                    // existing item. The numbers of the later items drop by one: after removing
                    // item 2 of 3, the former item 3 is item 2.
                    p.ProjectItems.erase(p.ProjectItems.begin() + static_cast<std::ptrdiff_t>(ItemIndex(p, *n, "N")));
                    left = p.ProjectItems.size();
                },
                true);
            std::cout << "item " << *n << " removed; " << Counted(left, "item") << " left\n";
        });
    }
    {
        auto* cmd = item->add_subcommand("preset", "replace an item's material or spare-part lists by a preset");
        auto file = std::make_shared<std::string>();
        auto n = std::make_shared<std::string>();
        auto materials = std::make_shared<std::string>();
        auto spares = std::make_shared<std::string>();
        cmd->add_option("FILE", *file, "project file")->required();
        cmd->add_option("N", *n, "item number, from 1")->required();
        cmd->add_option("--materials", *materials, "material lists of OH1, OH2, VS4 or SEW (SEW: the seal list only)")
            ->check(CLI::IsMember({"OH1", "OH2", "VS4", "SEW"}));
        cmd->add_option("--spares", *spares, "spare-part list of OH1, OH2, VS4 or SEW")
            ->check(CLI::IsMember({"OH1", "OH2", "VS4", "SEW"}));
        auto force = std::make_shared<bool>(false);
        AddForce(*cmd, *force, "the project file");
        OnRun(*cmd, ctx, [file, n, materials, spares, force] {
            // Without this test the command would rewrite the file unchanged and report presets as
            // applied.
            if (materials->empty() && spares->empty()) throw UserError("give --materials TYPE, --spares TYPE or both");
            Change(*file, *force, [&](sProject& p) {
                // An option that was left out reaches ApplyPresets as an empty text. ItemIndex
                // runs under the lock, on the project as it is at that moment.
                OfferService::ApplyPresets(p.ProjectItems[ItemIndex(p, *n, "N")], *materials, *spares);
            });
            std::cout << "item " << *n << ": presets applied\n";
        });
    }
    {
        auto* cmd = project->add_subcommand("show", "list a project's items with their chosen pumps");
        auto file = std::make_shared<std::string>();
        auto json = std::make_shared<bool>(false);
        cmd->add_option("FILE", *file, "project file")->required();
        AddJson(*cmd, *json);
        OnRun(*cmd, ctx, [file, json, &ctx] {
            const sProject p = Load(*file);
            // The catalogue is needed only to rate chosen pumps, so a project in which no item has
            // one can be listed without opening it.
            const bool anyPump = std::any_of(p.ProjectItems.begin(), p.ProjectItems.end(),
                                             [](const auto& i) { return !i.Selector.SelectedPumpName.empty(); });
            if (anyPump) ctx.OpenCatalogue();
            const sProjectSummary summary = ProjectService::Summarize(p);
            if (*json) {
                PrintJson(ProjectService::ToJson(summary));
                return;
            }
            const auto& info = p.ProjectInformation;
            // Eight headings, eight flags and eight cells in each row below must stay in step; the
            // flags are true for the number columns. A US project shows its power with "hp" in the
            // cell, so the heading leaves the unit out.
            TextTable t({"item", "service", "duty", "pump", p.Basis.Units == "US" ? "impeller in" : "impeller mm",
                         "eff %", p.Basis.Units == "US" ? "power" : "power kW", "motor"},
                        {true, false, false, false, true, true, true, false});
            for (const auto& s : summary.items) {
                // The summary numbers the items from 1, the vector from 0.
                const auto& it = p.ProjectItems[s.item - 1];
                const auto& d = it.ProcessData;
                const bool us = p.Basis.Units == "US";
                // In the project's units; a US project shows its duty converted, whatever units were typed.
                std::string duty =
                    us ? FormatNumber(Conversion::FromWorking(s.duty.Q, "USgpm"), 1) + " USgpm at " +
                             FormatNumber(Conversion::FromWorking(s.duty.H, "ft"), 1) + " ft"
                       : d.RatedFlow + " " + d.UnitRatedFlow + " at " + d.DiffHead + " " + d.UnitDiffHead;
                // The arrangement is told from the rating, so an item without one shows its bare
                // duty.
                if (s.rating) duty += ArrangementText(*s.rating, it);
                duty = Shown(duty);
                const std::string service = Shown(it.PumpType.PumpSubject);
                // An item ends in one of three ways: usable figures fill the row; a rating without
                // usable figures names the pump and says it is far outside its curves; no rating
                // at all shows the summary's note. The last two fill the number columns with
                // dashes, so that the row keeps its eight cells.
                if (s.rating && s.rating->bFiguresUsable) {
                    const sItemRating& r = *s.rating;
                    // The rating gives the shaft power in watts: 7500 becomes 7.5 kW, and that
                    // figure is what the US branch converts to hp.
                    const double kw = r.ShaftPower / 1000.0;
                    t.Add({std::to_string(s.item), service, duty, Shown(r.Pump.GetPumpName()),
                           us ? FormatNumber(r.Spec.ImpSize / 25.4f, 2) : FormatNumber(r.Spec.ImpSize, 1),
                           FormatNumber(r.Spec.Efficiency, 1),
                           us ? FormatNumber(Conversion::FromWorking(kw, "hp"), 2) + " hp" : FormatNumber(kw, 2),
                           Shown(MotorText(r, us))});
                } else {
                    t.Add({std::to_string(s.item), service, duty,
                           Shown(s.rating ? it.Selector.SelectedPumpName + " (far outside its curves)" : s.note), "-",
                           "-", "-", "-"});
                }
            }
            // The client falls back on the customer's name when none was entered. The texts come
            // from the file, so each passes through Shown before it reaches the terminal.
            std::cout << "Project " << Shown(info.ProjectNo.empty() ? "-" : info.ProjectNo) << "  "
                      << Shown(info.ProjectName) << "  client "
                      << Shown(info.Client.empty() ? p.CustomerInformation.Name : info.Client) << "  rev "
                      << Shown(info.RevNo) << "  " << Shown(info.OrderDate) << '\n';
            // The project's heading line is printed in any case; without items a hint takes the
            // place of an empty table.
            if (p.ProjectItems.empty()) {
                std::cout << "No items yet (add one with 'korvane project item add " << *file
                          << " --flow Q --head H').\n";
                return;
            }
            t.Print(std::cout);
        });
    }
}

}  // namespace korvane::cli
