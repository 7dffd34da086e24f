// The tool under hostile input: where it may write, what it says, what it refuses.

#include "cli/CliFixture.hpp"
#include "support/SchemaCheck.hpp"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace korvane::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the tool against pipes, links, device files, locked or damaged catalogues and oversized or
// unprintable text, and checks its exit code, its messages and what is left on disk. The tests
// work in the fixture's folder, on the catalogue whose name Demo() returns, and pass the tool bare
// file names that resolve there. Where the wording of a refusal is known, ExpectUserError checks
// it together with the exit code. Where a refusal must change nothing, IsFifo or Rows looks at the
// same object again after the run, so that check has to follow the command.
class HardeningTest : public CliTest {
protected:
    // lstat looks at the name itself and does not follow links, so a link to a pipe gives false,
    // as does a missing name. Called after a run, this shows that the pipe was not swapped for a
    // regular file.
    bool IsFifo(const std::string& name) const {
        struct stat st {};
        return lstat((dir.Path() / name).c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    }
    // A failed ASSERT leaves only this helper, so the calling test carries on without its pipe.
    // mkfifo fails if the name is already taken.
    void MakeFifo(const std::string& name) const { ASSERT_EQ(mkfifo((dir.Path() / name).c_str(), 0600), 0); }
    // The target is stored as text and resolved from the link's own folder. It need not exist,
    // which is how a dangling link can be made.
    void Link(const std::string& target, const std::string& name) const {
        fs::create_symlink(target, dir.Path() / name);
    }
    // Rows of a catalogue table, read by the tool.
    int Rows(const std::string& cat, const std::string& table) {
        return OkJson({"catalogue", "info", "--json", "--catalogue", cat})["tables"][table].get<int>();
    }
    // A failure with exit code 1 (2 for a command line the tool cannot read) and one line on standard
    // error holding `message`.
    void ExpectUserError(const CliResult& r, const std::string& message, int code = 1) const {
        EXPECT_EQ(r.code, code) << r.err;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        // Exactly one newline means that outside text with a line break in it must have been
        // escaped, and that the message itself ends its line.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
};

TEST_F(HardeningTest, OutputGoesToRegularFilesThroughLinksOrToStandardOutput) {
    const std::string cat = Demo();
    MakeFifo("pipe.png");
    Link("pipe.png", "to-pipe.png");
    fs::create_directory(dir.Path() / "folder.png");
    // The list stops at -o on purpose: the lambda below appends the output name to a copy, so one
    // command serves several targets.
    const std::vector<std::string> sheet = {"sheet", "OH1-65-200-2900", "--flow", "100", "--head",
                                            "50",    "--catalogue",     cat,      "-o"};
    const auto with = [](std::vector<std::string> args, const std::string& last) {
        args.push_back(last);
        return args;
    };
    for (const std::string target : {"pipe.png", "to-pipe.png"}) {
        SCOPED_TRACE(target);
        ExpectUserError(Run(with(sheet, target)), "is not a regular file");
        ExpectUserError(Run({"pumps", "export", "--catalogue", cat, "-o", target}), "is not a regular file");
    }
    ExpectUserError(Run(with(sheet, "folder.png")), "is a folder");
    // Writing a new file and renaming it over the name would have replaced the pipe, and this
    // check would then fail.
    EXPECT_TRUE(IsFifo("pipe.png"));

    // A link to a file, or to no file yet, is written through and stays a link.
    WriteText(dir.Path() / "real.json", "old");
    // The two links differ in their target: real.json already holds text that must be replaced,
    // while made.json does not exist until the export creates it.
    Link("real.json", "link.json");
    Link("made.json", "dangling.json");
    for (const std::string link : {"link.json", "dangling.json"})
        Ok({"pumps", "export", "--catalogue", cat, "-o", link});
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.json"));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "dangling.json"));
    // The file held "old" before, so an opening brace shows that the export reached the target and
    // not just the link.
    EXPECT_EQ(ReadText(dir.Path() / "real.json").substr(0, 1), "{");
    EXPECT_EQ(ReadText(dir.Path() / "made.json"), ReadText(dir.Path() / "real.json"));

    // "-" is standard output, so a picture can go into a pipe.
    const CliResult png = Run(with(sheet, "-"));
    EXPECT_EQ(png.code, 0) << png.err;
    // These are the eight bytes that open every PNG file. A status line printed to standard output
    // before the picture would shift them and spoil the file for the next program in the pipe.
    EXPECT_EQ(png.out.substr(0, 8), "\x89PNG\r\n\x1a\n");
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".korvane-"), std::string::npos) << entry.path();
}

TEST_F(HardeningTest, SettingsGoThroughTheirLinkAndLeftoversOfKilledWritersAreRemoved) {
    const std::string cat = Demo();
    WriteText(dir.Path() / "real.cfg", "old\r\n");
    Link("real.cfg", "setting.cfg");
    // A child that ends at once supplies a process number that was real but is no longer running.
    // It leaves with _exit so that it does not run the test program's exit handlers or flush its
    // buffers a second time.
    const pid_t dead = fork();
    if (dead == 0) _exit(0);
    ASSERT_GT(dead, 0);
    // Until it is waited for, an ended child still occupies its process number and would look
    // alive to a check by number.
    waitpid(dead, nullptr, 0);
    // The names are built on real.cfg, the file behind the link, and carry the writer's process
    // number. The first belongs to the ended child and must go; the second belongs to this test
    // process, which is still running, so it must stay.
    const std::string deadTemp = ".real.cfg." + std::to_string(dead) + ".0.tmp";
    const std::string liveTemp = ".real.cfg." + std::to_string(getpid()) + ".0.tmp";
    WriteText(dir.Path() / deadTemp, "half");
    WriteText(dir.Path() / liveTemp, "in use");

    Ok({"use", cat});
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "setting.cfg"));
    EXPECT_EQ(ReadText(dir.Path() / "real.cfg"), cat + "\r\n");
    EXPECT_FALSE(fs::exists(dir.Path() / deadTemp));
    EXPECT_TRUE(fs::exists(dir.Path() / liveTemp));

    // This removes the link and not real.cfg. The name has to be free, because creating a link
    // over an existing one throws.
    fs::remove(dir.Path() / "setting.cfg");
    MakeFifo("pipe");
    Link("pipe", "setting.cfg");
    ExpectUserError(Run({"use", cat}), "is not a regular file");
    EXPECT_TRUE(IsFifo("pipe"));
}

TEST_F(HardeningTest, CatalogueFailuresNameTheirCauseAndNeverSuggestCreatingAFileThatExists) {
    const std::string cat = Demo();
    WriteText(dir.Path() / "junk.db", "not a database, but longer than the header of one ...................");
    const CliResult junk = Run({"catalogue", "info", "--catalogue", "junk.db"});
    ExpectUserError(junk, "'junk.db' is not a catalogue file: it is not a database at all");
    // The file is there, so advice to create a catalogue would invite the user to overwrite it.
    EXPECT_EQ(junk.err.find("create"), std::string::npos);

    {
        // Another program holds the file: said so, and --force does not wipe it.
        RawDb other((dir.Path() / cat).string());
        // EXCLUSIVE takes the lock at once and not at the first write, so the tool's plain read is
        // held up as well.
        other.Exec("BEGIN EXCLUSIVE");
        const CliResult busy = Run({"pumps", "list", "--catalogue", cat});
        ExpectUserError(busy, "catalogue 'demo.db' is locked by another program (waited 3 s)");
        EXPECT_EQ(busy.err.find("create"), std::string::npos);
        ExpectUserError(Run({"catalogue", "create", "--force", cat}), "'demo.db' is in use by another program");
        // The lock has to be given up before Rows can read the catalogue below, which then shows
        // that the forced create removed nothing.
        other.Exec("ROLLBACK");
    }
    EXPECT_EQ(Rows(cat, "Pumps"), 42);

    if (geteuid() != 0) {  // root reads every file
        // The permissions are taken from a copy, so the later steps can still open the demo
        // catalogue.
        fs::copy_file(dir.Path() / cat, dir.Path() / "closed.db");
        fs::permissions(dir.Path() / "closed.db", fs::perms::none);
        ExpectUserError(Run({"pumps", "list", "--catalogue", "closed.db"}),
                        "catalogue 'closed.db' cannot be opened: Permission denied");
    }

    // A damaged pump row is named as such by every command that reads one pump.
    RawDb((dir.Path() / cat).string())
        .Exec("UPDATE Pumps SET Curve0_H1 = 'abc' WHERE Model1 = 65 AND Model2 = 200 AND Speed = 2900");
    // The 65, 200 and 2900 in this name are the values the UPDATE matches on, so these commands
    // meet the damaged row. The select command names no pump and has to come across the row while
    // searching.
    const std::string pump = "OH1-65-200-2900";
    const std::vector<std::vector<std::string>> commands = {
        {"rate", pump, "--flow", "100", "--head", "50"},
        {"sheet", pump, "--flow", "100", "--head", "50"},
        {"motor", pump, "--flow", "100", "--head", "50", "--area", "Safe Area"},
        {"equipment", pump, "--shafts", "42,32"},
        {"select", "--flow", "100", "--head", "50"},
    };
    for (auto args : commands) {
        SCOPED_TRACE(args.front());
        args.insert(args.end(), {"--catalogue", cat});
        const CliResult r = Run(args);
        ExpectUserError(r, "Curve0_H1");
        EXPECT_EQ(r.err.find("unknown pump"), std::string::npos) << r.err;
    }
}

TEST_F(HardeningTest, MessagesShowOutsideTextEscapedShortAndOnOneLine) {
    const std::string cat = Demo();
    // The model name carries an escape sequence, a bell and a line break. Printed raw, they could
    // drive the terminal and split the message over two lines; the expected text shows them as
    // backslash codes instead.
    const CliResult control =
        Run({"rate", "OH1\x1b]0;owned\x07\n-65-200-2900", "--flow", "100", "--head", "50", "--catalogue", cat});
    ExpectUserError(control, "unknown pump 'OH1\\x1b]0;owned\\x07\\n-65-200-2900'");

    // The value is 100000 nines and an x, so the message must report 100001 bytes. It fails while
    // the command line is being read, hence exit code 2.
    const CliResult huge = Run({"select", "--flow", std::string(100000, '9') + "x", "--head", "50"});
    ExpectUserError(huge, "...' (100001 bytes in all) is not a number", 2);
    const CliResult longPump = Run({"pumps", "show", std::string(5000, 'A'), "--catalogue", cat});
    ExpectUserError(longPump, "...' (5000 bytes in all)");
    EXPECT_LT(longPump.err.size(), 300u);
    EXPECT_LT(huge.err.size(), 400u);

    // Bytes that are not UTF-8 cannot go into a JSON error as they stand; the error is still one document.
    WriteText(dir.Path() / "ansi.txt", "Sea \x96 water\tH2O\n");
    const CliResult ansi = Run({"import", "corrosion-resistance", "ansi.txt", "--json", "--catalogue", cat});
    // The search runs over raw JSON, where the backslash of \x96 is itself doubled; the C++
    // literal doubles both again, which makes four.
    ExpectUserError(ansi, "'Sea \\\\x96 water' is not UTF-8 text");
    EXPECT_EQ(json::parse(ansi.err)["error"]["kind"], "import");

    // A file name the system refuses is the user's mistake, not an internal error.
    const CliResult longName = Run({"pumps", "list", "--catalogue", std::string(300, 'a') + ".db"});
    ExpectUserError(longName, "File name too long");
    EXPECT_LT(longName.err.size(), 400u);
}

TEST_F(HardeningTest, ImportsRefuseWhatTheyCannotTakeAndKeepTheRows) {
    const std::string cat = Demo();
    const int couplings = Rows(cat, "Couplings");
    MakeFifo("pipe.txt");
    WriteText(dir.Path() / "empty.txt", "");
    // The file is 1048577 bytes long, one more than the 1048576 that --max-size 1 permits, so it
    // tests the limit at its edge.
    std::ofstream(dir.Path() / "big.txt") << std::string((1 << 20) + 1, '1');
    // The length 12 is given because the text holds zero bytes, where a plain literal would stop.
    // The digits are written \x32 and \x33 since \0 followed by 2 would be read as one octal
    // escape.
    WriteText(dir.Path() / "utf16.txt", std::string("1\0\t\0\x32\0\t\0\x33\0\n\0", 12));
    WriteText(dir.Path() / "translation.txt", "1\t2\t3\t4\tA\x96\n");
    WriteText(dir.Path() / "pumps.json", ReadText(fs::path(KORVANE_DEMO_DIR) / "pumps.json"));
    std::string tabbed = ReadText(dir.Path() / "pumps.json");
    // The pattern "suffix": "" is 12 characters long. Its replacement holds a backslash and a t,
    // which is valid JSON for a tab, so the file parses and it is the rule on suffixes that
    // refuses it.
    tabbed.replace(tabbed.find("\"suffix\": \"\""), 12, "\"suffix\": \"A\\tB\"");
    WriteText(dir.Path() / "tabbed.json", tabbed);
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"import", "couplings", "/dev/zero"}, "'/dev/zero': is not a regular file"},
        {{"import", "couplings", "pipe.txt"}, "'pipe.txt': is not a regular file"},
        {{"pumps", "import", "pipe.txt"}, "'pipe.txt': is not a regular file"},
        {{"import", "couplings", "empty.txt"},
         "'empty.txt' holds no rows; Couplings was left as it was (pass --allow-empty to empty it)"},
        {{"import", "couplings", "big.txt", "--max-size", "1"}, "is larger than the limit of 1048576 bytes"},
        {{"pumps", "import", "pumps.json", "--max-size", "0"}, "--max-size: expected a size above 0 MiB"},
        {{"import", "couplings", "utf16.txt"}, "looks like UTF-16 text without a byte-order mark"},
        {{"import", "translation", "translation.txt", "--type", "OH2"}, "'A\\x96' is not UTF-8 text"},
        {{"pumps", "import", "tabbed.json"}, "a suffix cannot hold control characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--catalogue", cat});
        ExpectUserError(Run(args), c.message);
    }
    // The count taken before the loop must still hold after the refused imports. Then the same
    // empty file is accepted with --allow-empty, which shows that only the missing option stood in
    // its way.
    EXPECT_EQ(Rows(cat, "Couplings"), couplings);
    Ok({"import", "couplings", "empty.txt", "--allow-empty", "--catalogue", cat});
    EXPECT_EQ(Rows(cat, "Couplings"), 0);
}

// A pipe would wait for a writer and /dev/zero never ends: each input file that is no regular file is
// refused before it is opened.
TEST_F(HardeningTest, InputFilesThatAreNoRegularFileAreRefusedAtOnce) {
    const std::string cat = Demo();
    MakeFifo("pipe");
    const auto energy = [](const std::string& file) {
        return std::vector<std::string>{"energy", "OH1-65-200-2900", "--flow", "100", "--head", "50", "--tariff",
                                        "0.15",   "--profile-file",  file};
    };
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"select", "--batch", "pipe"}, "'pipe': is not a regular file"},
        {{"select", "--batch", "/dev/zero"}, "'/dev/zero': is not a regular file"},
        {{"select", "--batch", "missing.csv"}, "'missing.csv': cannot be opened"},
        {energy("pipe"), "'pipe': is not a regular file"},
        {energy("/dev/zero"), "'/dev/zero': is not a regular file"},
        {{"catalogue", "check", "pipe"}, "catalogue 'pipe' is not a regular file"},
        {{"catalogue", "check", "/dev/null"}, "catalogue '/dev/null' is not a regular file"},
        {{"catalogue", "check", "/dev/zero"}, "catalogue '/dev/zero' is not a regular file"},
        {{"catalogue", "check", "."}, "catalogue '.' is a folder, not a catalogue file"},
        {{"catalogue", "check", "missing.db"}, "catalogue 'missing.db' not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = c.args;
        // The check commands already name a file of their own, and the expected messages name that
        // one and not the catalogue added here.
        args.insert(args.end(), {"--catalogue", cat});
        ExpectUserError(Run(args), c.message);
    }
    for (const char* file : {"pipe", "/dev/null"})
        ExpectUserError(Run({"pumps", "list", "--catalogue", file}),
                        "catalogue '" + std::string(file) + "' is not a regular file");
    EXPECT_TRUE(IsFifo("pipe"));
}

TEST_F(HardeningTest, CatalogueCheckListsEveryProblemAndAcceptsExtraIndexes) {
    const std::string cat = Demo();
    RawDb((dir.Path() / cat).string())
        .Exec("CREATE INDEX PumpKey ON Pumps (Type, Speed, Model1, Model2, sufix); CREATE TABLE Notes (t TEXT)");
    EXPECT_NE(Ok({"catalogue", "check", cat}).find("integrity ok, 29 tables"), std::string::npos);

    // Three changes give three problems: a renamed column counts once, as missing under its old
    // name, and the new name Kind is not reported.
    RawDb((dir.Path() / cat).string())
        .Exec(
            "ALTER TABLE Couplings DROP COLUMN Weight; DROP TABLE SkidSize;"
            "ALTER TABLE Materials RENAME COLUMN Category TO Kind");
    const CliResult r = Run({"catalogue", "check", cat});
    ExpectUserError(r, "catalogue 'demo.db': 3 problems found");
    // The findings go to standard output and the summary to standard error. They are sorted by
    // table name, not by the order of the statements above, where SkidSize came before Materials.
    EXPECT_EQ(r.out,
              "table Couplings: column Weight is missing\n"
              "table Materials: column Category is missing\n"
              "table SkidSize is missing\n");

    // Damage inside the file is reported by the engine's own check, one line per finding.
    fs::copy_file(KORVANE_DEMO_CATALOGUE, dir.Path() / "damaged.db");
    {
        std::fstream f(dir.Path() / "damaged.db", std::ios::in | std::ios::out | std::ios::binary);
        // The overwrite starts at byte 24576 and covers 4096 bytes, so the start of the file stays
        // intact and it still opens as a database. The enclosing block closes the stream, which
        // writes the bytes out before the tool reads them.
        f.seekp(4096 * 6);
        f << std::string(4096, '\xff');
    }
    const CliResult damaged = Run({"catalogue", "check", "damaged.db"});
    EXPECT_EQ(damaged.code, 1);
    EXPECT_NE(damaged.out.find("integrity: "), std::string::npos) << damaged.out << damaged.err;
}

}  // namespace
}  // namespace korvane::test
