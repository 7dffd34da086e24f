#pragma once

// Selection for many enquiries at once: `select --batch FILE`.

#include "Cli.hpp"

namespace korvane::cli {

// One candidate of a selection as `select --json` prints it.
Json CandidateJson(const sSelectedPump& candidate, const sPumpSelector& selector, float density);

// The defect flags set in a rating, by the names select prints: "NPSH allowable ...".
std::string DefectFlags(const sPumpSpec& spec);

struct BatchOptions {
    std::string file;
    bool keepGoing = false;
    CLI::Option* option = nullptr;

    void Add(CLI::App& cmd);
    bool Given() const { return option != nullptr && option->count() > 0; }
};

// Selects for every row of the file; `limit` candidates per row (1 for the best only).
void RunBatch(Context& ctx, const BatchOptions& batch, std::size_t limit, bool json);

}  // namespace korvane::cli
