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

}  // namespace korvane::cli
