#pragma once

// Options beyond a fixed-speed duty point: the system curve, pumps in parallel or in series, and the
// variable-speed drive; shared by select, rate, sheet and energy.

#include "Cli.hpp"

#include "korvane/korvane.hpp"

#include <memory>
#include <string>

namespace korvane::cli {

// --static-head, --friction, --parallel and --series.
struct SystemArgs {
    std::shared_ptr<QuantityOption> staticHead;
    std::string friction, parallel, series;
    CLI::Option* frictionOption = nullptr;
    CLI::Option* parallelOption = nullptr;
    CLI::Option* seriesOption = nullptr;

    // withFriction adds --friction; withSets adds --parallel and --series.
    void Add(CLI::App& cmd, bool withFriction, bool withSets);
    bool HasSystem() const { return staticHead && staticHead->Given(); }
    // The system curve: from --static-head through the duty point, or with --friction its own.
    sSystemCurve System(const sPumpSelector& duty) const;
    std::int32_t Parallel() const;  // 1 unless --parallel
    std::int32_t Series() const;    // 1 unless --series
    std::int32_t Count() const { return Parallel() * Series(); }
    // The share of the duty point each pump of the set takes.
    sPumpSelector Share(const sPumpSelector& duty) const;
};

// --variable-speed, --max-speed, --min-speed and --impeller.
struct SpeedArgs {
    bool variable = false;
    std::string maxSpeed, minSpeed, impeller = "largest";
    CLI::Option* variableOption = nullptr;

    // withFlag adds --variable-speed; without it the speed options always apply.
    void Add(CLI::App& cmd, bool withFlag);
    // A user error when a drive option is given without --variable-speed.
    void CheckUsed() const;
    // The drive's limits and impeller; a user error for a bad speed or impeller name.
    sVariableSpeedQuery Query() const;
};

// The rating record as JSON, and the defect flags as the CLI names them.
Json SpecJson(const sPumpSpec& spec);
std::string Flags(const sPumpSpec& spec);

// select with --variable-speed, --parallel, --series or --static-head: prints the selection.
void RunArrangedSelect(const sPumpSelector& duty, float density, std::size_t limit, const SpeedArgs& speed,
                       const SystemArgs& system, bool json);

// What rate adds with --static-head: the system and where the pump's impellers (or a set of them) run on
// it; printed as text or returned as JSON.
void PrintOperatingPoints(const sPump& pump, const sPumpSelector& duty, float density, const SystemArgs& system);
Json OperatingPointsJson(const sPump& pump, const sPumpSelector& duty, float density, const SystemArgs& system);

// Adds the energy command.
void AddEnergyCommand(CLI::App& app, Context& ctx);

}  // namespace korvane::cli
