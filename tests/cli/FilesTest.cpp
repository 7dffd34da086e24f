// The files the tool writes and reads under contention, kills, planted links, odd modes and hostile
// contents: no update lost, nothing written through a link, nothing half-replaced, nothing left behind.

#include "cli/CliFixture.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

// Runs the korvane program on real files in a test folder and judges it by exit code, message and
// the bytes left on disk. Each test begins with the project p.kvp holding one item, made in SetUp.
// Where a test needs overlap, a kill or a file size limit, Start forks a process that runs beside
// the test and Wait collects its exit code; a held child also needs Release between the two. The
// other commands go one at a time through the fixture's Run, Ok and OkJson. Refusals are checked
// twice over: the message must match and the files must be unchanged.
extern char** environ;

namespace korvane::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class FilesTest : public CliTest {
protected:
    // Tests address this first item as "1" and count on it being the only one; the add rounds and
    // the page tests build on that number.
    void SetUp() override {
        cat = Demo();
        Ok({"project", "new", "p.kvp", "--catalogue", cat});
        Ok({"project", "item", "add", "p.kvp", "--flow", "100", "--head", "50", "--catalogue", cat});
    }

    // A started korvane in the test folder, its output discarded; `beforeExec` runs in the child.
    struct Child {
        pid_t pid = -1;
        int wake = -1;  // the child waits for a byte here before it starts korvane, when asked to
    };
    // The argument text and the pointer array are built before the fork, because allocating memory
    // in the child is not async-signal-safe. With `held` the child stops on a pipe until Release,
    // so a test can act on its pid before korvane runs. The defaults start it at once and without
    // a size limit.
    Child Start(const std::vector<std::string>& args, bool held = false, rlim_t fileLimit = RLIM_INFINITY) {
        words_.assign({KORVANE_BIN});
        words_.insert(words_.end(), args.begin(), args.end());
        // The pointers lead into words_, so it must be complete before this loop; adding a word
        // later could move the strings. execve needs the closing null.
        std::vector<char*> argv;
        for (auto& w : words_) argv.push_back(w.data());
        argv.push_back(nullptr);
        int gate[2] = {-1, -1};
        if (held) {
            EXPECT_EQ(pipe(gate), 0);
        }
        const std::string folder = dir.Path().string();
        Child c;
        c.pid = fork();
        if (c.pid == 0) {
            // Only async-signal-safe calls between fork and exec.
            if (held) {
                char byte = 0;
                // The child drops its own copy of the write end. Otherwise the read could never
                // see end of file if the test ended without a Release, and the child would hang
                // instead of leaving with 126.
                close(gate[1]);
                if (read(gate[0], &byte, 1) != 1) _exit(126);
            }
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            if (chdir(folder.c_str()) != 0) _exit(126);
            // The limit is set last before exec, which preserves it. It caps the size of each file
            // written, not their sum.
            if (fileLimit != RLIM_INFINITY) {
                const rlimit limit{fileLimit, fileLimit};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            execve(KORVANE_BIN, argv.data(), environ);
            // Reached only when execve fails. 127 then tells a program that did not start from
            // 126, a failed gate or folder change.
            _exit(127);
        }
        // The parent keeps only the write end, which the caller must hand to Release exactly once.
        if (held) {
            close(gate[0]);
            c.wake = gate[1];
        }
        return c;
    }
    // One byte matches the child's one-byte read. Closing the descriptor here means a second
    // Release of the same child would write to a closed one.
    static void Release(const Child& c) {
        EXPECT_EQ(write(c.wake, "x", 1), 1);
        close(c.wake);
    }
    // Waits for the child, at most 60 s (a writer waits 3 s for the lock), and gives its exit code.
    static int Wait(const Child& c) {
        int status = 0;
        // 6000 polls of 10 ms make the 60 s. WNOHANG returns 0 while the child still runs, so a
        // hung korvane fails the test and does not block the run.
        for (int i = 0; i < 6000; ++i) {
            // A child ended by a signal has no exit code and gives -1, which differs from every
            // real code (0 to 255).
            if (waitpid(c.pid, &status, WNOHANG) == c.pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // After SIGKILL the blocking wait reaps the child, so no zombie outlives the test.
        kill(c.pid, SIGKILL);
        waitpid(c.pid, &status, 0);
        ADD_FAILURE() << "korvane did not end within 60 s";
        return -1;
    }

    // The parser throws on incomplete JSON, so a half-written project fails the test here too.
    json File(const std::string& name) { return json::parse(ReadText(dir.Path() / name)); }
    static unsigned Mode(const fs::path& file) {
        struct stat st {};
        EXPECT_EQ(stat(file.c_str(), &st), 0);
        // The mask drops the file type and keeps the permission bits with setuid, setgid and
        // sticky, so the result compares directly with a value such as 0600.
        return st.st_mode & 07777;
    }
    // A process id that no process has any more.
    static pid_t DeadPid() {
        // The child exits at once, but its id stays taken until the wait below reaps it. The
        // system may hand the id out again later, so use it soon.
        const pid_t dead = fork();
        if (dead == 0) _exit(0);
        waitpid(dead, nullptr, 0);
        return dead;
    }
    // The names in the test folder that begin with `prefix`.
    std::vector<std::string> Entries(const std::string& prefix) {
        std::vector<std::string> names;
        // Looks only at the top level and in no set order; callers compare with an empty list or a
        // count, not with a sequence.
        for (const auto& e : fs::directory_iterator(dir.Path()))
            if (e.path().filename().string().starts_with(prefix)) names.push_back(e.path().filename().string());
        return names;
    }

    std::string cat;

private:
    // Owns the text that argv points to until the fork. The next Start overwrites it, which does
    // not disturb a child already forked, since that has its own copy of the memory.
    std::vector<std::string> words_;
};

TEST_F(FilesTest, TwoWritersAtOnceLoseNoUpdate) {
    const std::vector<std::string> catalogue = {"--catalogue", cat};
    // The two writers set different fields of the same item. If one saved over the other's change,
    // that field would still show the value of the round before, which is why the values carry the
    // round number.
    for (int round = 0; round < 15; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string a = "A" + std::to_string(round), b = "B" + std::to_string(round);
        const Child first = Start({"project", "item", "set", "p.kvp", "1", "ProcessData.FluidName=" + a});
        const Child second = Start({"project", "item", "set", "p.kvp", "1", "PumpType.PumpSubject=" + b});
        EXPECT_EQ(Wait(first), 0);
        EXPECT_EQ(Wait(second), 0);
        const json item = File("p.kvp")["ProjectItems"][0];
        EXPECT_EQ(item["ProcessData"]["FluidName"], a);
        EXPECT_EQ(item["PumpType"]["PumpSubject"], b);
    }
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("add round " + std::to_string(round));
        // Both processes run the identical command, so only the item count can show that one
        // addition was lost.
        const std::vector<std::string> add = {"project", "item", "add",    "p.kvp",           "--flow",      "100",
                                              "--head",  "50",   "--pump", "OH1-65-200-2900", "--catalogue", cat};
        const Child first = Start(add), second = Start(add);
        EXPECT_EQ(Wait(first), 0);
        EXPECT_EQ(Wait(second), 0);
        // One item from SetUp plus two for each round so far: 3 after round 0, 5 after round 1, 17
        // after round 7.
        EXPECT_EQ(File("p.kvp")["ProjectItems"].size(), 3u + 2u * static_cast<unsigned>(round));
    }
}

TEST_F(FilesTest, AWriterGivesUpOnAProjectLockedTooLongAndChangesNothing) {
    const std::string before = ReadText(dir.Path() / "p.kvp");
    // The test plays the other writer by holding the lock file itself: the project's name with a
    // dot before it and ".lock" after. O_CREAT covers the case where no such file exists yet.
    const int fd = open((dir.Path() / ".p.kvp.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    const auto start = std::chrono::steady_clock::now();
    const CliResult r = Run({"project", "item", "set", "p.kvp", "1", "ProcessData.FluidName=late"});
    const auto waited = std::chrono::steady_clock::now() - start;
    // Closing the descriptor gives up the lock, after the elapsed time has been taken.
    close(fd);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("'p.kvp' is being changed by another process (waited 3 s)"), std::string::npos) << r.err;
    // 100 ms below the 3 s of the message, to leave room for timer rounding.
    EXPECT_GE(waited, std::chrono::milliseconds(2900));
    EXPECT_EQ(ReadText(dir.Path() / "p.kvp"), before);
}

// Each bad assignment must be refused by `set` itself, with the field named, and not first when
// the project is next used.
TEST_F(FilesTest, AValueIsCheckedWhenItIsSet) {
    const std::string before = ReadText(dir.Path() / "p.kvp");
    const struct {
        std::string assignment, message;
    } cases[] = {
        {"ProcessData.RatedFlow=abc", "ProcessData.RatedFlow: 'abc' is not a number"},
        {"ProcessData.RatedFlow=", "ProcessData.RatedFlow: the value is missing"},
        {"ProcessData.DiffHead=-5", "ProcessData.DiffHead: the value must be above 0"},
        {"ProcessData.UnitRatedFlow=gpm", "ProcessData.UnitRatedFlow: unknown unit 'gpm'"},
        {"ProcessData.UnitPumpLength=in", "ProcessData.UnitPumpLength: unknown unit 'in'"},
        {"SiteConditions.Altitude=high", "SiteConditions.Altitude: 'high' is not a number"},
        {"ProcessData.Speed=fast", "ProcessData.Speed: 'fast' is not \"All\" or a list of speeds"},
        {"PumpType.QTY=0", "PumpType.QTY: '0' is not a count from 1"},
        {"MotorData.DeratingFactor=0", "MotorData.DeratingFactor: the factor must be above 0"},
    };
    for (const auto& c : cases) {
        const CliResult r = Run({"project", "item", "set", "p.kvp", "1", c.assignment});
        EXPECT_EQ(r.code, 1) << c.assignment;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_EQ(ReadText(dir.Path() / "p.kvp"), before);
    // Two assignments in one call. 440 USgpm is about 99.9 m3/h, close to the item's first flow of
    // 100, and the unit differs from the refused 'gpm' only in its prefix.
    Ok({"project", "item", "set", "p.kvp", "1", "ProcessData.RatedFlow=440", "ProcessData.UnitRatedFlow=USgpm"});
    Ok({"project", "show", "p.kvp", "--catalogue", cat});
}

// Four commands read nested JSON: two on a project, one on a pump import and one on a lab test.
// The 100000 levels are far past the limit, so a reader that recursed without a bound could
// exhaust its stack.
TEST_F(FilesTest, JsonFilesNestedTooDeeplyAreRefusedWithThePath) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    WriteText(dir.Path() / "deep.kvp", R"({"version": 1, "ProjectItems": )" + deep + "}");
    WriteText(dir.Path() / "deep.json", R"({"pumps": [{"curves": )" + deep + "}]}");
    std::string objects;
    for (int i = 0; i < 200; ++i) objects += R"({"a": )";
    // 201 closing braces: 200 for the nested objects and one for the outer object that holds
    // "measured".
    WriteText(dir.Path() / "lab.json", R"({"measured": )" + objects + "1" + std::string(201, '}'));
    // The key ProjectItems is the first step down and 63 indices follow, which makes 64. For the
    // import, `pumps`, `[0]` and `curves` already take three steps, so substr(6) cuts two "[0]"
    // and leaves 61.
    std::string path64;
    for (int i = 0; i < 63; ++i) path64 += "[0]";
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"project", "show", "deep.kvp"}, "ProjectItems" + path64 + ": the values are nested deeper than 64 levels"},
        {{"datasheet", "deep.kvp", "-o", "offer.pdf"}, "ProjectItems" + path64},
        {{"pumps", "import", "deep.json", "--catalogue", cat}, "pumps[0].curves" + path64.substr(6)},
        {{"labtest", "lab.json"}, "measured.a.a.a"},
    };
    for (const auto& c : cases) {
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.code, 1) << c.args[0] << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("nested deeper than 64 levels"), std::string::npos) << r.err;
    }
}

TEST_F(FilesTest, ALinkPlantedUnderTheOldTemporaryNameIsNotWrittenThrough) {
    WriteText(dir.Path() / "outside.txt", "keep me");
    // Held, because the link names contain the pid, known only after the fork. exec keeps the pid,
    // so korvane runs under the very number the links carry.
    const Child c = Start({"project", "item", "set", "p.kvp", "1", "ProcessData.FluidName=Brine"}, true);
    // The names a writer of this process id would have used; a link there led out of the folder.
    const std::string pid = std::to_string(c.pid);
    fs::create_symlink(dir.Path() / "outside.txt", dir.Path() / (".korvane-" + pid + "-p.kvp"));
    fs::create_symlink(dir.Path() / "outside.txt", dir.Path() / (".p.kvp." + pid + ".0.tmp"));
    Release(c);
    EXPECT_EQ(Wait(c), 0);
    EXPECT_EQ(ReadText(dir.Path() / "outside.txt"), "keep me");
    // Renaming a planted link onto the project would leave outside.txt untouched yet turn p.kvp
    // into a link, so both are checked.
    EXPECT_FALSE(fs::is_symlink(dir.Path() / "p.kvp"));
    EXPECT_EQ(File("p.kvp")["ProjectItems"][0]["ProcessData"]["FluidName"], "Brine");
}

TEST_F(FilesTest, AReplacedFileKeepsItsModeAndAReadOnlyOneNeedsForce) {
    const fs::path project = dir.Path() / "p.kvp";
    chmod(project.c_str(), 0600);
    Ok({"project", "item", "set", "p.kvp", "1", "ProcessData.FluidName=Brine"});
    EXPECT_EQ(Mode(project), 0600u);

    // Replacing a file by rename needs write permission on the folder only, so mode 0444 alone
    // would not stop it; the tool has to look at the mode itself.
    chmod(project.c_str(), 0444);
    WriteText(dir.Path() / "offer.pdf", "old");
    chmod((dir.Path() / "offer.pdf").c_str(), 0444);
    const std::string before = ReadText(project);
    const struct {
        std::vector<std::string> args;
        std::string file;
    } cases[] = {
        {{"project", "item", "set", "p.kvp", "1", "ProcessData.FluidName=Oil"}, "p.kvp"},
        {{"project", "item", "remove", "p.kvp", "1"}, "p.kvp"},
        {{"project", "new", "p.kvp"}, "p.kvp"},
        {{"datasheet", "p.kvp", "-o", "offer.pdf", "--catalogue", cat}, "offer.pdf"},
    };
    for (const auto& c : cases) {
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.code, 1) << c.args[1];
        // Either message will do, as a command may stop at the file's existence before it looks at
        // the mode.
        EXPECT_TRUE(r.err.find("'" + c.file + "' is read-only (pass --force to replace it)") != std::string::npos ||
                    r.err.find("the file exists") != std::string::npos)
            << r.err;
    }
    EXPECT_EQ(ReadText(project), before);
    EXPECT_EQ(ReadText(dir.Path() / "offer.pdf"), "old");
    // The settings writer keeps a read-only setting.cfg too.
    WriteText(dir.Path() / "setting.cfg", "old.db\r\n");
    chmod((dir.Path() / "setting.cfg").c_str(), 0444);
    // This message offers no --force, unlike the one for projects and offers.
    const CliResult use = Run({"use", cat});
    EXPECT_EQ(use.code, 1);
    EXPECT_NE(use.err.find("is read-only and is not replaced"), std::string::npos) << use.err;
    EXPECT_EQ(ReadText(dir.Path() / "setting.cfg"), "old.db\r\n");
    Ok({"project", "item", "set", "p.kvp", "1", "ProcessData.FluidName=Oil", "--force"});
    Ok({"datasheet", "p.kvp", "-o", "offer.pdf", "--force", "--catalogue", cat});
    EXPECT_EQ(File("p.kvp")["ProjectItems"][0]["ProcessData"]["FluidName"], "Oil");
    // Forcing replaces the content but not the protection: the new file is read-only again, so the
    // next change needs --force as well.
    EXPECT_EQ(Mode(project), 0444u);
    EXPECT_EQ(ReadText(dir.Path() / "offer.pdf").substr(0, 5), "%PDF-");
}

TEST_F(FilesTest, AnOfferInPagesIsWrittenWholeOrNotAtAllAndLeavesNoStalePages) {
    Ok({"project", "item", "add", "p.kvp", "--flow", "50", "--head", "40", "--catalogue", cat});
    // Counts the lines of the command's output, taken as one for each page written; the reads of
    // offer-1.png onwards below rely on that.
    const auto written = [](const std::string& out) {
        return static_cast<int>(std::count(out.begin(), out.end(), '\n'));
    };
    const int longer = written(Ok({"datasheet", "p.kvp", "-o", "offer.png", "--catalogue", cat}));
    ASSERT_GE(longer, 4);
    std::vector<std::string> pages;
    for (int k = 1; k <= longer; ++k) pages.push_back(ReadText(dir.Path() / ("offer-" + std::to_string(k) + ".png")));
    // Guards the comparison further down: empty pages would compare equal and prove nothing.
    ASSERT_TRUE(std::all_of(pages.begin(), pages.end(), [](const std::string& p) { return p.size() > 1000; }));

    // A file size limit stands in for a full disk: the first page fits, a later one does not.
    Ok({"project", "item", "set", "p.kvp", "1", "ProcessData.FluidName=Brine"});
    const auto smallest =
        std::min_element(pages.begin(), pages.end(), [](auto& a, auto& b) { return a.size() < b.size(); });
    const auto largest =
        std::max_element(pages.begin(), pages.end(), [](auto& a, auto& b) { return a.size() < b.size(); });
    // Halfway between the smallest and the largest page, so at least one page exceeds it if the
    // sizes differ. With pages of 20000 and 60000 bytes the limit would be 40000.
    const rlim_t limit = (smallest->size() + largest->size()) / 2;
    const Child full = Start({"datasheet", "p.kvp", "-o", "offer.png", "--catalogue", cat}, false, limit);
    // Passing the limit may end the process by signal, which Wait gives as -1, or as an ordinary
    // write error with its own code; both count as failure.
    EXPECT_NE(Wait(full), 0);
    // The fluid name was changed before the failed run, so a page replaced by it would differ from
    // the stored bytes. Pages count from 1, the vector from 0.
    for (int k = 1; k <= longer; ++k)
        EXPECT_EQ(ReadText(dir.Path() / ("offer-" + std::to_string(k) + ".png")), pages[k - 1]) << "page " << k;

    // A shorter offer under the same name takes the pages of the longer one away.
    Ok({"project", "item", "remove", "p.kvp", "2"});
    const int shorter = written(Ok({"datasheet", "p.kvp", "-o", "offer.png", "--catalogue", cat}));
    ASSERT_LT(shorter, longer);
    EXPECT_TRUE(fs::exists(dir.Path() / ("offer-" + std::to_string(shorter) + ".png")));
    // With 4 pages before and 2 now, pages 3 and 4 must be gone.
    for (int k = shorter + 1; k <= longer; ++k)
        EXPECT_FALSE(fs::exists(dir.Path() / ("offer-" + std::to_string(k) + ".png"))) << "page " << k;
}

TEST_F(FilesTest, WhatKilledWritersLeftIsSweptOnTheNextWriteToTheFolder) {
    // The pid in a leftover's name decides its fate. The test's own pid stands for a writer still
    // at work.
    const std::string dead = std::to_string(DeadPid()), live = std::to_string(getpid());
    fs::create_directory(dir.Path() / (".korvane-" + dead + "-Ab12Cd"));
    WriteText(dir.Path() / (".korvane-" + dead + "-Ab12Cd") / "offer.pdf", "half");
    WriteText(dir.Path() / (".korvane-" + dead + "-offer.pdf"), "half, of an older version");
    // Must survive the sweep: removing the folder of a running process would take away its
    // unfinished output.
    fs::create_directory(dir.Path() / (".korvane-" + live + "-Zz99Yy"));
    Ok({"project", "item", "set", "p.kvp", "1", "ProcessData.FluidName=Brine"});
    EXPECT_EQ(Entries(".korvane-" + dead), std::vector<std::string>{});
    EXPECT_EQ(Entries(".korvane-" + live).size(), 1u);

    // A write killed outright leaves its staging folder; the next one removes it.
    const Child killed = Start({"datasheet", "p.kvp", "-o", "offer.pdf", "--catalogue", cat});
    // The kill may land before the staging folder exists, during the write or after its end. The
    // check below holds in each case, since it asks only that nothing of that pid remains.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    kill(killed.pid, SIGKILL);
    // Reaping comes before the next write, because an unreaped child still counts as an existing
    // process. The exit code does not matter here.
    Wait(killed);
    Ok({"project", "item", "set", "p.kvp", "1", "ProcessData.FluidName=Oil"});
    EXPECT_EQ(Entries(".korvane-" + std::to_string(killed.pid)), std::vector<std::string>{});
}

TEST_F(FilesTest, OutsideInputIsBoundedAndChecked) {
    // A PNG header claiming 20000 x 20000 px is all the check reads.
    std::string huge = "\x89PNG\r\n\x1a\n";
    // The lengths are given because the text contains zero bytes, at which a plain literal would
    // end. The header length 0x0d is 13, and each side is 0x4e20 = 78 * 256 + 32 = 20000.
    huge += std::string("\0\0\0\x0dIHDR", 8) + std::string("\0\0\x4e\x20\0\0\x4e\x20", 8) + std::string(20, '\0');
    WriteText(dir.Path() / "huge.png", huge);
    WriteText(dir.Path() / "fake.png", "not a picture at all, only a name");
    fs::create_directory(dir.Path() / "sub");
    // The project of this case lies in `sub`, so a link to the folder above leads out of the
    // project's folder although it stays inside the test folder.
    fs::create_symlink(dir.Path() / "huge.png", dir.Path() / "sub" / "out.png");
    WriteText(dir.Path() / "long.kvp",
              R"({"version": 1, "ProjectInformation": {"ProjectName": ")" + std::string(5000, 'x') + R"("}})");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"project", "new", "a.kvp", "--logo", "huge.png"}, "20000 x 20000 px is larger than 4096 x 4096 px"},
        {{"project", "new", "a.kvp", "--logo", "fake.png"}, "not a PNG file"},
        {{"project", "new", "a.kvp", "--logo", "missing.png"}, "not found in the project's folder"},
        {{"project", "new", "sub/a.kvp", "--logo", "out.png"}, "a link that leads out of the project's folder"},
        {{"project", "new", "a.kvp", "--name", std::string(5000, 'x')},
         "ProjectInformation.ProjectName': a text of 5000 bytes; a field holds at most 4096"},
        {{"project", "show", "long.kvp"}, "ProjectInformation.ProjectName: a text of 5000 bytes"},
        {{"project", "item", "set", "p.kvp", "1", "ProcessData.FluidName=" + std::string(5000, 'x')},
         "a text of 5000 bytes"},
        {{"datasheet", "OH1-65-200-2900", "--flow", "100", "--head", "50", "--service", std::string(5000, 'x'), "-o",
          "one.pdf", "--catalogue", cat},
         "PumpType.PumpSubject': a text of 5000 bytes"},
        {{"pumps", "export", "-o", cat, "--catalogue", cat}, "'demo.db' is the catalogue in use"},
    };
    for (const auto& c : cases) {
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.code, 1) << c.args[1] << ' ' << c.args[2];
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // A refused `new` must not leave a project behind.
    EXPECT_FALSE(fs::exists(dir.Path() / "a.kvp"));
    // The catalogue must still open after the refused export onto its own path.
    Ok({"catalogue", "info", "--catalogue", cat});

    // Escape sequences of the file reach the terminal escaped.
    Ok({"project", "item", "set", "p.kvp", "1", "PumpType.PumpSubject=\x1b]0;owned\x07\x1b[2J"});
    const std::string shown = Ok({"project", "show", "p.kvp", "--catalogue", cat});
    // No raw escape byte may appear in the output; the check after it wants the same byte spelled
    // out as text, so the value is shown and not dropped.
    EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
    EXPECT_NE(shown.find("\\x1b]0;owned"), std::string::npos) << shown;
}

TEST_F(FilesTest, AProfileFileMayComeFromASpreadsheetOrStandardInput) {
    // The option for the profile stands last without its value, so that `with` can append the file
    // name. Anything added after it would be taken as the file.
    const std::vector<std::string> energy = {"energy", "OH1-65-200-2900", "--flow", "100",    "--head",
                                             "50",     "--tariff",        "0.15",   "--json", "--catalogue",
                                             cat,      "--profile-file"};
    const auto with = [&energy](const std::string& file) {
        std::vector<std::string> args = energy;
        args.push_back(file);
        return args;
    };
    WriteText(dir.Path() / "plain.csv", "fraction,hours\n1,2000\n0.75,3000\n");
    WriteText(dir.Path() / "bom.csv",
              "\xEF\xBB\xBF"
              "fraction,hours\r\n1,2000\r\n0.75,3000\r\n");
    const json plain = OkJson(with("plain.csv"));
    // The byte order mark and the CRLF line ends must change nothing: the whole result has to
    // equal that of the plain file.
    EXPECT_EQ(OkJson(with("bom.csv")), plain);

    // Semicolons are accepted as separators, so the error found is the value 1.5, above 1. The
    // line number counts the header and the blank line: header 1, "1;2000" 2, blank 3, "1.5;300"
    // 4.
    WriteText(dir.Path() / "bad.csv", "fraction;hours\n1;2000\n\n1.5;300\n");
    const CliResult bad = Run(with("bad.csv"));
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("bad.csv line 4: a flow fraction must be above 0 and at most 1"), std::string::npos)
        << bad.err;

    // "-" reads standard input.
    const std::string command = std::string("'") + KORVANE_BIN +
                                "' energy OH1-65-200-2900 --flow 100 --head 50 --tariff 0.15 --json --catalogue " +
                                cat + " --profile-file - < plain.csv > stdin.json";
    // A shell does the redirection, and the `cd` makes plain.csv and stdin.json resolve in the
    // test folder, where File reads the result.
    ASSERT_EQ(std::system(("cd '" + dir.Path().string() + "' && LC_ALL=C " + command).c_str()), 0);
    EXPECT_EQ(File("stdin.json"), plain);
}

}  // namespace
}  // namespace korvane::test
