// Long imports killed outright at several moments leave a sound catalogue with all old or all new rows.

#include "cli/CliFixture.hpp"
#include "support/SchemaCheck.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

extern char** environ;

namespace korvane::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class KillTest : public CliTest {
protected:
    // Starts korvane with its output discarded.
    static pid_t Start(const std::vector<std::string>& args) {
        std::vector<std::string> words = {KORVANE_BIN};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, KORVANE_BIN, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    static std::string Count(const std::string& file, const std::string& table) {
        return RawDb(file).Rows("SELECT COUNT(*) FROM " + table).at(0).at(0);
    }

    // Runs the import on a fresh copy of the demo catalogue for each moment, killing it with SIGKILL after
    // that many milliseconds unless it has ended, until one run ends on its own; the last run is left to
    // end (a slow machine or a sanitizer build may take longer than every moment). After every run the file
    // passes the engine's integrity check and `table` holds either the old rows or all the new ones.
    void KillAtSeveralMoments(const std::vector<std::string>& import, const std::string& table,
                              const std::string& newRows) {
        const std::string cat = (dir.Path() / "kill.db").string();
        int killed = 0, keptOld = 0;
        bool ended = false;
        for (const int ms : {0, 3, 10, 25, 50, 80, 120, 180, 260, 380, 550, 800, 1200, 1800, 2700, -1}) {
            SCOPED_TRACE(std::to_string(ms) + " ms");
            fs::copy_file(KORVANE_DEMO_CATALOGUE, cat, fs::copy_options::overwrite_existing);
            fs::remove(cat + "-journal");
            const std::string oldRows = Count(cat, table);
            std::vector<std::string> args = import;
            args.insert(args.end(), {"--catalogue", cat});
            const pid_t pid = Start(args);
            std::this_thread::sleep_for(std::chrono::milliseconds(std::max(ms, 0)));
            int status = 0;
            if (waitpid(pid, &status, ms < 0 ? 0 : WNOHANG) == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                ++killed;
            } else {
                ended = true;
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            }
            EXPECT_EQ(RawDb(cat).Rows("PRAGMA integrity_check"), std::vector<std::vector<std::string>>{{"ok"}});
            const std::string rows = Count(cat, table);
            EXPECT_TRUE(rows == oldRows || rows == newRows) << rows << " rows, " << oldRows << " before";
            keptOld += rows == oldRows ? 1 : 0;
            if (ended) {
                EXPECT_EQ(rows, newRows);
                break;
            }
        }
        EXPECT_TRUE(ended);
        EXPECT_GE(killed, 4);
        std::printf("%s: %d kills, %d left the old rows, %d all the new ones, none anything else\n", table.c_str(),
                    killed, keptOld, killed - keptOld);
    }
};

TEST_F(KillTest, AKilledTableImportLeavesTheOldRowsOrAllTheNewOnes) {
    const std::string file = (dir.Path() / "couplings.txt").string();
    {
        std::ofstream out(file);
        for (int size = 1; size <= 300000; ++size) out << size << "\t10\t42\t32\t100\t5\t1.5\n";
    }
    KillAtSeveralMoments({"import", "couplings", file}, "Couplings", "300000");
}

TEST_F(KillTest, AKilledPumpImportLeavesTheOldPumpsOrAllTheNewOnes) {
    // The demo pumps fifty times over under new model numbers.
    const json demo = json::parse(ReadText(fs::path(KORVANE_DEMO_DIR) / "pumps.json"));
    json pumps = json::array();
    for (int copy = 0; copy < 50; ++copy)
        for (std::size_t i = 0; i < demo["pumps"].size(); ++i) {
            json p = demo["pumps"][i];
            p["model1"] = 1000 + copy * 100 + static_cast<int>(i);
            pumps.push_back(p);
        }
    const std::string file = (dir.Path() / "pumps.json").string();
    WriteText(file, json{{"pumps", pumps}}.dump());
    KillAtSeveralMoments({"pumps", "import", file}, "Pumps", std::to_string(pumps.size() + demo["pumps"].size()));
}

}  // namespace
}  // namespace korvane::test
