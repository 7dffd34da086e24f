#pragma once

// Project files from the command line: the options that describe one pump item, shared by
// `project item add` and `datasheet NAME`.

#include "Cli.hpp"

#include "korvane/korvane.hpp"

#include "service/OfferService.hpp"

#include <string>

namespace korvane::cli {

struct ItemOptions {
    std::string flow, flowUnit, head, headUnit, npsha, viscosity, density, types, speeds, impellerType = "All";
    std::string pump, area = "Safe Area", fluid, liquidTemperature, ambient, altitude, service, qty, derating,
                      recommended, length, lengthUnit;
    bool endOfCurve = false;
    // Further duty points (NAME:FLOW:HEAD), the set, the drive, the system, the load, the liquid, the
    // suction side, the frequency and the NPSH rule.
    std::vector<std::string> points, profile;
    std::string running, standby, minSpeed, maxSpeed, impeller, staticHead, tariff, frequency, vapourPressure,
        suctionPressure, suctionLevel, suctionLosses, npshRatio, temperatureUnit, pressureUnit;
    bool series = false, variableSpeed = false, water = false;

    // Adds the options; `selection` adds those that choose the pump (types, speeds, impeller type, --pump).
    void Add(CLI::App& cmd, bool selection);
    // Writes the typed values into the item's fields, checked, numbers with a decimal point.
    void Apply(sProjectItem& item) const;
    // The set, drive, system, load, liquid, suction side, frequency and NPSH rule, through ProjectFile::SetField.
    void ApplyArrangement(sProjectItem& item) const;
    // The pump types to select from, all when none are given.
    std::vector<std::string> Types() const;
};

// Reads a project file; a user error when there is none, `hint` saying what to do instead.
sProject LoadProject(const std::string& file, const std::string& hint);

// The 0-based index of the item numbered `text` from 1; `option` names the number in the error.
std::size_t ItemIndex(const sProject& project, const std::string& text, const std::string& option);

// Chooses the item's pump (the best candidate, or `pumpName`), sets its type and presets, and stores the
// coupling size and motor data the sizing used. Returns the rating.
sItemRating ChoosePump(Context& ctx, sProjectItem& item, const ItemOptions& options, const sProjectBasis& basis = {});

// Writes the data sheet and curve-sheet pages of the chosen items; PNG and SVG give one file per page,
// all of them or none, and pages of an earlier, longer document under the same name are removed.
// `projectFolder` is where the customer's logo is looked for; `force` replaces read-only files.
void WriteOffer(const sProject& project, const std::vector<std::size_t>& items, const std::string& projectFolder,
                const std::string& output, const sOfferOptions& options, bool force);

// Adds --calendar and --paper, the look of a project's documents.
void AddOfferLook(CLI::App& cmd, std::string& calendar, std::string& paper);
// The paper's name as a project keeps it, "A4" or "Letter", from any case of it.
std::string PaperName(const std::string& paper);
// Sets the project's calendar (any case of its name; empty leaves it) and shows its dates in it.
void SetCalendar(sProject& project, const std::string& calendar);

void AddProjectCommands(CLI::App& app, Context& ctx);
void AddDataSheetCommand(CLI::App& app, Context& ctx);

}  // namespace korvane::cli
