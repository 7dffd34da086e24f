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

// Selects for every row of the file; `limit` candidates per row (1 for the best only) and, when `near` is
// above 0, up to that many near misses of each row.
// `margins` adds the margin columns to the CSV.
void RunBatch(Context& ctx, const BatchOptions& batch, std::size_t limit, bool json, std::size_t near = 0,
              bool margins = false);

// A near miss in words: its name, then each constraint it fails with its amount in the flow and head units
// named (working units where empty): "OH1-50-160-2900: head short at the largest impeller by 1.02 m".
std::string NearMissText(const sNearMiss& miss, const std::string& flowUnit = "", const std::string& headUnit = "");

// The CSV columns of a ranked candidate, the same in `select --csv` and the batch output: rank, name,
// value, red, impeller_mm, efficiency_pct, power_kW, npshr_m, qbep_m3h, one column per defect flag, then with
// `margins` the NPSH test (npsh_test), npsh_margin_m, npsh_ratio and head_reserve_m.
std::vector<std::string> CandidateCsvHeader(bool margins = false);

// The defect flags' columns, named as the tables name the flags, and their true or false for a rating.
std::vector<std::string> FlagCsvHeader();
std::vector<std::string> FlagCsvFields(const sPumpSpec& spec);

// Those fields of the candidate of 1-based `rank`, with its margins where given.
std::vector<std::string> CandidateCsvFields(std::size_t rank, const sRankedCandidate& candidate,
                                            const sMargins* margins = nullptr);

}  // namespace korvane::cli
