// Many drawings and selections at once, as the web server runs them: each answer must be the bytes of the same
// call made alone. Chart scales shared between drawings, or catalogue reads shared between threads, show here
// as pictures or documents that differ (and as races under ThreadSanitizer).

#include "service/ChartService.hpp"
#include "service/JsonDocument.hpp"
#include "service/SelectService.hpp"
#include "service/SystemService.hpp"

#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

// A viscosity of exactly 1 leaves the field as sDutyRequest starts it, so Duty(100, 50) passes
// none on, while Duty(90, 45, 80) sets it to 80.
sDutyRequest Duty(double flow, double head, double viscosity = 1) {
    sDutyRequest d;
    d.flow = {flow, "", ""};
    d.head = {head, "", ""};
    if (viscosity != 1) d.viscosity = sQuantity{viscosity, "", ""};
    return d;
}

// Binary mode keeps line ends untranslated, so the strings compare byte for byte. A file that
// cannot be opened comes back as an empty string, not as an error.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(ConcurrencyTest, DrawingsAndSelectionsSideBySideGiveTheBytesOfEachAlone) {
    TempDir dir;
    fs::copy_file(KORVANE_DEMO_CATALOGUE, dir.Path() / "demo.db");
    // This name is shared by the whole process, so it is set before any thread starts and stays
    // unchanged while they run.
    SqlQuery::dataBaseName = dir.File("demo.db");

    // Each job draws into a file of its own name (`file` is unique per run) or answers a document.
    using Job = std::function<std::string(const std::string& file)>;
    // The request and extension are held by value, so one Job can run on several threads without
    // touching the caller's variables. The directory is held by reference and must outlive the
    // jobs.
    auto sheet = [&dir](sSheetRequest r, const std::string& ext) {
        return Job([&dir, r, ext](const std::string& file) {
            const std::string path = dir.File(file + ext);
            ChartService::Sheet(r, path);
            return Contents(path);
        });
    };
    auto coverage = [&dir](sCoverageRequest r, const std::string& ext) {
        return Job([&dir, r, ext](const std::string& file) {
            const std::string path = dir.File(file + ext);
            ChartService::Coverage(r, path);
            return Contents(path);
        });
    };
    sSheetRequest published;
    published.name = "OH1-65-200-2900";
    published.duty = Duty(100, 50);
    // Copies come after the name and duty are filled in, so each variant differs from the
    // published sheet only by the lines that follow it.
    sSheetRequest literal = published;
    literal.options.bLiteral = true;
    sSheetRequest viscous = published;
    viscous.duty = Duty(90, 45, 80);
    viscous.options.TestGrade = "2B";
    sSheetRequest onSystem = published;
    onSystem.arrangement = sArrangementRequest{};
    onSystem.arrangement->staticHead = sQuantity{20, "m", ""};
    onSystem.arrangement->parallel = 2;
    sCoverageRequest range;
    range.type = "OH1";
    range.speeds = {2900};
    sCoverageRequest literalRange = range;
    literalRange.speeds = {1450, 2900};
    literalRange.bLiteral = true;
    sSelectRequest select;
    select.duty = Duty(100, 50);
    sSelectRequest viscousSelect;
    viscousSelect.duty = Duty(40, 30, 100);
    viscousSelect.near = 3;
    sArrangedSelectRequest driven;
    driven.select.duty = Duty(100, 50);
    driven.drive.variableSpeed = true;

    // The document jobs ignore the file name and read their requests by reference, so those
    // requests must not change once threads run.
    const std::vector<Job> jobs = {
        sheet(published, ".svg"),
        sheet(literal, ".svg"),
        sheet(viscous, ".png"),
        sheet(onSystem, ".svg"),
        coverage(range, ".svg"),
        coverage(range, ".png"),
        coverage(literalRange, ".png"),
        [&](const std::string&) { return JsonDocument::Text(SelectService::ToJson(SelectService::Select(select))); },
        [&](const std::string&) {
            return JsonDocument::Text(SelectService::ToJson(SelectService::Select(viscousSelect)));
        },
        [&](const std::string&) { return JsonDocument::Text(SystemService::ToJson(SystemService::Select(driven))); },
    };
    // Reference answers are made one after another on this thread, before any other exists.
    std::vector<std::string> alone;
    for (std::size_t j = 0; j < jobs.size(); ++j) alone.push_back(jobs[j]("alone-" + std::to_string(j)));
    // Two empty answers would compare equal, so an empty reference would let a failed drawing pass
    // below.
    for (const auto& a : alone) ASSERT_FALSE(a.empty());

    // Every thread runs every job, each starting at another one, so that different drawings overlap.
    constexpr int kThreads = 8;
    // All slots exist before the threads start. Each thread writes only its own row and nothing is
    // resized, so no lock is needed.
    std::vector<std::vector<std::string>> together(kThreads, std::vector<std::string>(jobs.size()));
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (std::size_t k = 0; k < jobs.size(); ++k) {
                // With ten jobs, thread 3 at k = 8 takes job 11 % 10 = 1, and its first job is 3.
                const std::size_t j = (k + static_cast<std::size_t>(t)) % jobs.size();
                try {
                    together[t][j] = jobs[j]("thread-" + std::to_string(t) + "-" + std::to_string(j));
                } catch (const std::exception&) {
                    // An exception leaving a thread function would end the process, so it is
                    // counted here. Its slot stays empty and also fails the comparison.
                    ++failures;
                }
            }
        });
    // Joining makes the threads' writes visible here, so the results are read without a lock.
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    for (int t = 0; t < kThreads; ++t)
        for (std::size_t j = 0; j < jobs.size(); ++j)
            EXPECT_TRUE(together[t][j] == alone[j]) << "job " << j << " on thread " << t << " differs";
}

// Threads reading two catalogues at once through handles of their own, with no process-wide catalogue: each
// answer is the one its catalogue gives alone.
TEST(ConcurrencyTest, HandlesOnTwoCataloguesSideBySideEachReadTheirOwn) {
    TempDir dir;
    const std::string demo = dir.File("demo.db"), empty = dir.File("empty.db");
    fs::copy_file(KORVANE_DEMO_CATALOGUE, demo);
    DataBase::CreateNewDataBase(empty);
    // Clears a name left by an earlier test in the same process, so the answers depend on the
    // handles alone.
    SqlQuery::dataBaseName.clear();
    sSelectRequest select;
    select.duty = Duty(100, 50);
    // Select is not told which catalogue to use: it runs inside Read of a handle made for this one
    // call.
    auto answer = [&select](const std::string& file) {
        return Catalogue(file).Read(
            [&] { return JsonDocument::Text(SelectService::ToJson(SelectService::Select(select))); });
    };
    const std::string fromDemo = answer(demo), fromEmpty = answer(empty);
    // If both catalogues gave the same answer, a read from the wrong one would go unnoticed.
    ASSERT_NE(fromDemo, fromEmpty);

    constexpr int kThreads = 8, kRounds = 4;
    std::vector<std::vector<std::string>> answers(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Even sums read the demo: thread 3 reads the empty catalogue in round 0 and the demo
            // in round 1. The check below must use the same rule.
            for (int r = 0; r < kRounds; ++r) answers[t].push_back(answer((t + r) % 2 == 0 ? demo : empty));
        });
    for (auto& t : threads) t.join();
    for (int t = 0; t < kThreads; ++t)
        for (int r = 0; r < kRounds; ++r)
            EXPECT_TRUE(answers[t][r] == ((t + r) % 2 == 0 ? fromDemo : fromEmpty)) << "thread " << t << " round " << r;
    // The handles must not have set the process-wide name along the way.
    EXPECT_TRUE(SqlQuery::dataBaseName.empty());
}

}  // namespace
}  // namespace korvane::test
