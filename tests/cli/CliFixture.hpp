#pragma once

// The fixture of the command-line tests: a temporary folder to run korvane in, and the demo catalogue.

#include "cli/RunKorvane.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace korvane::test {

class CliTest : public ::testing::Test {
protected:
    TempDir dir;

    CliResult Run(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {}) {
        return RunKorvane(args, dir.Path(), env);
    }

    // The same with `input` piped into standard input and the temporary folder in `tmp`.
    CliResult RunWithInput(const std::vector<std::string>& args, const std::string& input) {
        std::filesystem::create_directories(dir.Path() / "tmp");
        return RunKorvane(args, dir.Path(), {{"TMPDIR", (dir.Path() / "tmp").string()}}, input);
    }

    // A private copy of the demo catalogue made by the build.
    std::string Demo() {
        std::filesystem::copy_file(KORVANE_DEMO_CATALOGUE, dir.Path() / "demo.db",
                                   std::filesystem::copy_options::overwrite_existing);
        return "demo.db";
    }

    // Runs a command that must succeed and returns its standard output.
    std::string Ok(const std::vector<std::string>& args) {
        const CliResult r = Run(args);
        EXPECT_EQ(r.code, 0) << r.err;
        return r.out;
    }

    nlohmann::json OkJson(const std::vector<std::string>& args) { return nlohmann::json::parse(Ok(args)); }
};

}  // namespace korvane::test
