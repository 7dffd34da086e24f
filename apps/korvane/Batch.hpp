#pragma once

// Selection for many enquiries at once: `select --batch FILE`.

#include "Cli.hpp"

namespace korvane::cli {

struct BatchOptions {
    std::string file;
    bool keepGoing = false;
    CLI::Option* option = nullptr;

    void Add(CLI::App& cmd);
    bool Given() const { return option != nullptr && option->count() > 0; }
};

// Selects for every row of the file; `limit` candidates per row (1 for the best only).
void RunBatch(Context& ctx, const BatchOptions& batch, std::size_t limit, bool json);

// The CSV columns of a ranked candidate, the same in `select --csv` and the batch output: rank, name,
// value, red, impeller_mm, efficiency_pct, power_kW, npshr_m, qbep_m3h, then one column per defect flag.
std::vector<std::string> CandidateCsvHeader();

// The defect flags' columns, named as the tables name the flags, and their true or false for a rating.
std::vector<std::string> FlagCsvHeader();
std::vector<std::string> FlagCsvFields(const sPumpSpec& spec);

// Those fields of the candidate of 1-based `rank`; `power` is its shaft power at the duty, W.
std::vector<std::string> CandidateCsvFields(std::size_t rank, const sRankedCandidate& candidate);

}  // namespace korvane::cli
