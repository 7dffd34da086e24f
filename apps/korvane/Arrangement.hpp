#pragma once

// Options beyond a fixed-speed duty point: the system curve, pumps in parallel or in series, and the
// variable-speed drive; shared by select, rate, sheet and energy.

#include "Cli.hpp"

#include "service/SystemService.hpp"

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

    // Adds those `request` describes.
    void Add(CLI::App& cmd, const std::string& request);
    // Whether any of the options was given.
    bool Given() const;
    sArrangementRequest Request() const;
};

// --variable-speed, --max-speed, --min-speed and --impeller.
struct SpeedArgs {
    bool variable = false;
    std::string maxSpeed, minSpeed, impeller = "largest";

    // Adds --variable-speed and those `request` describes.
    void Add(CLI::App& cmd, const std::string& request);
    sDriveRequest Request() const;
};

// select with --variable-speed, --parallel, --series or --static-head.
void RunArrangedSelect(const sArrangedSelectRequest& request, bool json, bool csv);

// rate with --static-head: the rating at the pump's share, then where its impellers run on the system.
void PrintOperatingPoints(const sOperatingResult& result);

// Adds the energy command.
void AddEnergyCommand(CLI::App& app, Context& ctx);

}  // namespace korvane::cli
