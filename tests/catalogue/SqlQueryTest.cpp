/*
 * Runs the SQL layer against real catalogue files in a temporary folder and checks how floats
 * become stored numbers, how queries, readers and transactions behave, and how failures are
 * reported. The fixture builds a file with one table and publishes its path through the static
 * SqlQuery::dataBaseName, which the query calls and the scopes without a path of their own work
 * on. A test that needs another file changes that static before it queries. Row counts and table
 * names are read back through helpers that take the path directly, so they do not depend on the
 * static.
 */
#include "korvane/catalogue/SqlQuery.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>

#include "korvane/Error.hpp"
#include "korvane/catalogue/SqlTable.hpp"
#include "support/SchemaCheck.hpp"
#include "support/TempDir.hpp"

namespace korvane {
namespace {

// Returns the content byte for byte; binary mode stops line ends from being translated. A path
// that cannot be opened gives an empty string and no error, because the stream state is not
// checked.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Gives each test a new folder, a new file and an empty Curves table with the columns Name, Speed,
// H0, H1 and H2.
class SqlQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::CreateEmptyDatabase(path);
        SqlQuery::dataBaseName = path;
        // The table gets its file from a connection string, while AddRow and the tests find theirs
        // through the static set just before.
        SqlTable table("Data Source='" + path + "'", "Curves");
        table.AddColumn("Name", "nvarchar(128)");
        table.AddColumn("Speed", "int");
        // Both bounds count, so 0 to 2 makes three columns. With Name and Speed that gives the
        // five columns AddRow fills.
        table.AddSeries("H", 0, 2, "float");
        table.Create();
    }
    // The static outlives the fixture object, so without this the next user would inherit a path
    // into this test's folder.
    void TearDown() override { SqlQuery::dataBaseName.clear(); }

    void AddRow(const std::string& name, std::int32_t speed, float h0, float h1, float h2) {
        // There is no column list, so the values bind by position and must follow the order in
        // which SetUp added the columns.
        SqlQuery::ExecuteNonQuery("INSERT INTO Curves VALUES (?, ?, ?, ?, ?)", {name, speed, h0, h1, h2});
    }

    // Must stay declared before path: members are initialised in declaration order, and path calls
    // dir.File.
    test::TempDir dir;
    std::string path = dir.File("catalogue.sdf");
};

TEST(FloatText, SevenSignificantDigitsIndependentOfTheLocale) {
    struct CommaDecimal : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The new locale owns the facet and deletes it, so the new needs no matching delete. The
    // global locale applies to the whole process, which is why the previous one is put back at the
    // end.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // 1234567 just fits seven digits and stays plain. 12345678 has eight, so it is rounded and
    // moves to the exponent form 1.234568e+07.
    const std::array<std::pair<float, const char*>, 8> cases = {{{0.37f, "0.37"},
                                                                 {7.5f, "7.5"},
                                                                 {0.1f, "0.1"},
                                                                 {3.14159274f, "3.141593"},
                                                                 {1234567.0f, "1234567"},
                                                                 {12345678.0f, "1.234568e+07"},
                                                                 {-2.5e-5f, "-2.5e-05"},
                                                                 {0.0f, "0"}}};
    for (const auto& [value, text] : cases) EXPECT_EQ(FloatText(value), text);
    // Widening 0.37f directly gives a double slightly above 0.37; equality holds because the
    // number passes through its decimal text.
    EXPECT_EQ(FloatStored(0.37f), 0.37);
    EXPECT_EQ(SqlValue(7.5f).ToDouble(), 7.5);
    std::locale::global(previous);
}

// Whole numbers take a shortcut; the stored double must still be the value of the written text.
TEST(FloatStored, IsTheValueOfTheWrittenText) {
    // The whole numbers lie on both sides of the seven-digit limit. 9999999 is kept exactly, but
    // 16777217.0f is already 16777216 as a float, and its text 1.677722e+07 reads back as
    // 16777220, so a plain cast to double would give a different number.
    for (float value : {0.0f, -0.0f, 1.0f, -7.0f, 2900.0f, 9999999.0f, -9999999.0f, 10000000.0f, 16777217.0f,
                        12345678.0f, 3.0e9f, 0.37f, 160.5f, -2.5e-5f, 1e-30f}) {
        const std::string text = FloatText(value);
        const double expected = std::stod(text);
        EXPECT_EQ(FloatStored(value), expected) << text;
        // Equality treats 0.0 and -0.0 as the same, so the sign of zero needs a check of its own.
        EXPECT_EQ(std::signbit(FloatStored(value)), std::signbit(expected)) << text;
    }
}

TEST_F(SqlQueryTest, TableColumnsAndSeriesAreCreatedInOrder) {
    EXPECT_TRUE(test::HasColumns(
        path, "Curves",
        {{"Name", "nvarchar(128)"}, {"Speed", "int"}, {"H0", "float"}, {"H1", "float"}, {"H2", "float"}}));
    SqlTable bad("Data Source='" + path + "'", "Bad");
    // A column type is part of the CREATE statement's text and cannot be bound like a value, so a
    // type that carries further SQL has to be refused before it runs.
    bad.AddColumn("x", "int); DROP TABLE Curves; --");
    EXPECT_THROW(bad.Create(), DatabaseError);
    // One name in the list settles both questions: Bad was not created and Curves was not dropped.
    EXPECT_EQ(test::TableNames(path), std::vector<std::string>{"Curves"});
}

TEST_F(SqlQueryTest, ScalarsAndTheNullMarker) {
    // MAX over no rows still yields one row, holding NULL, so the caller gets the null marker;
    // COUNT yields a real 0.
    EXPECT_TRUE(SqlQuery::ExecuteObject("SELECT MAX(Speed) FROM Curves").IsNull());
    EXPECT_EQ(SqlQuery::ExecuteInt("SELECT COUNT(*) FROM Curves"), 0);
    AddRow("a", 2900, 1, 2, 3);
    AddRow("b", 1450, 1, 2, 3);
    EXPECT_EQ(SqlQuery::ExecuteObject("SELECT MAX(Speed) FROM Curves").ToInt32(), 2900);
    EXPECT_EQ(SqlQuery::ExecuteObject("SELECT MIN(H1) FROM Curves").ToDouble(), 2.0);
    EXPECT_EQ(SqlQuery::ExecuteInt("SELECT COUNT(*) FROM Curves WHERE Speed = ?", {1450}), 1);
}

TEST_F(SqlQueryTest, ReaderGivesItemsByNameInAnyCaseAndSeries) {
    AddRow("OH2", 2900, 0.37f, 7.5f, 41.2f);
    // Table and column names match in any case, but the bound text is compared as written.
    SqlReader reader = SqlQuery::ExecuteReader("SELECT * FROM curves WHERE name = ?", {"OH2"});
    // The reader starts before the first row, so Read has to succeed before items are asked for.
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.Item("NAME").ToText(), "OH2");
    EXPECT_EQ(reader.Item("speed").ToInt32(), 2900);
    EXPECT_EQ(reader.Item("h0").ToDouble(), 0.37);  // stored as the decimal, not as the 32-bit value
    std::array<float, 4> h{};
    // The column number is also the array index: H1 goes to h[1] and H2 to h[2]. Slots outside the
    // range, here h[0] and h[3], keep what they held.
    SqlQuery::ReadSeries(reader, h, "H", 1, 2);
    EXPECT_EQ(h, (std::array<float, 4>{0, 7.5f, 41.2f, 0}));
    EXPECT_THROW(reader.Item("missing"), DatabaseError);
    std::array<float, 2> small{};
    // Column H2 would need index 2, one past the end of an array of two, and the call throws
    // instead of writing there.
    EXPECT_THROW(SqlQuery::ReadSeries(reader, small, "H", 0, 2), DatabaseError);
    EXPECT_FALSE(reader.Read());
    reader.Close();
    // Reading after Close reports the end of the rows and does not throw.
    EXPECT_FALSE(reader.Read());

    SqlReader open = SqlQuery::ExecuteReader("SELECT * FROM Curves");
    SqlQuery::Close();  // releases the reader's file
    // The table still holds a row, yet a reader whose file was released behaves as if it were at
    // its end.
    EXPECT_FALSE(open.Read());
}

TEST_F(SqlQueryTest, TransactionRollsBackUnlessCommitted) {
    try {
        // The transaction is not handed to the calls that follow; they join it because they work
        // on the same file while it is alive.
        SqlTransaction transaction;
        AddRow("lost", 1, 0, 0, 0);
        // The pending row is visible inside its own transaction, which shows that the insert did
        // happen before it was undone.
        EXPECT_EQ(SqlQuery::ExecuteInt("SELECT COUNT(*) FROM Curves"), 1);
        // Leaves the block without Commit, so the destructor of the transaction has to roll back
        // while the stack unwinds.
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(test::RowCount(path, "Curves"), 0);
    {
        SqlTransaction transaction;
        AddRow("kept", 1, 0, 0, 0);
        transaction.Commit();
    }
    EXPECT_EQ(test::RowCount(path, "Curves"), 1);
}

TEST_F(SqlQueryTest, AScopeOnAnotherFileInsideOneIsRefusedAndTheOuterKeepsItsFile) {
    const std::string other = dir.File("other.sdf");
    // Both files have a table of the same name, so the row counts at the end show which file took
    // the rows.
    test::RawDb(other, true).Exec("CREATE TABLE Curves (Name text)");
    {
        SqlTransaction transaction;
        AddRow("first", 1, 0, 0, 0);
        // This is a mistake in the calling code and not a failure of the file, hence logic_error
        // and not DatabaseError.
        EXPECT_THROW(SqlReadScope scope(other), std::logic_error);
        EXPECT_THROW(SqlTransaction inner(other), std::logic_error);
        {
            SqlReadScope same(path);  // on the same file it joins, as before
            AddRow("second", 2, 0, 0, 0);
        }
        // The end of the joined scope must not end the outer transaction: this row still belongs
        // to it and is committed with the other two.
        AddRow("third", 3, 0, 0, 0);
        transaction.Commit();
    }
    EXPECT_EQ(test::RowCount(path, "Curves"), 3);
    EXPECT_EQ(test::RowCount(other, "Curves"), 0);
    // The refused scope left nothing behind: the other file takes a transaction of its own.
    SqlQuery::dataBaseName = other;
    {
        SqlTransaction transaction;
        SqlQuery::ExecuteNonQuery("INSERT INTO Curves VALUES ('x')");
        transaction.Commit();
    }
    EXPECT_EQ(test::RowCount(other, "Curves"), 1);
}

TEST_F(SqlQueryTest, BadFilesGiveErrorsNamingFileAndCauseAndStayUnchanged) {
    std::filesystem::create_directory(dir.File("folder"));
    {
        std::ofstream text(dir.File("notes.txt"));
        text << "this is not a catalogue\n";
    }
    // One unusable file, with the words its message must contain and the kind of failure it must
    // report.
    struct Case {
        std::string file;
        std::string cause;
        DatabaseFailure failure;  // told apart by the engine's code; the library's own checks carry none
    };
    const std::vector<Case> cases = {{dir.File("missing.sdf"), "does not exist", DatabaseFailure::Other},
                                     {dir.File("notes.txt"), "not a database", DatabaseFailure::NotADatabase},
                                     {dir.File("folder"), "folder", DatabaseFailure::Other},
                                     {"", "no catalogue file", DatabaseFailure::Other}};
    for (const auto& c : cases) {
        // There is no separate connect step: the bad file is only named here, and the error has to
        // come from the statement itself.
        SqlQuery::dataBaseName = c.file;
        std::string before = c.file.empty() ? "" : ReadBytes(c.file);
        try {
            SqlQuery::ExecuteNonQuery("INSERT INTO Curves VALUES (?, ?, ?, ?, ?)", {"x", 1, 1.0f, 1.0f, 1.0f});
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.file;
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.File(), c.file);
            EXPECT_NE(std::string(e.what()).find(c.cause), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
            EXPECT_EQ(e.Failure(), c.failure) << e.what();
        }
        if (c.cause == "does not exist") {
            EXPECT_FALSE(std::filesystem::exists(c.file));  // never created by a failed open
        } else if (std::filesystem::is_regular_file(c.file)) {
            // Only a regular file has content to compare, so the folder and the empty name take
            // neither branch.
            EXPECT_EQ(ReadBytes(c.file), before);
        }
    }
}

TEST_F(SqlQueryTest, ReadOnlyFileRefusesWritesAndStaysUnchanged) {
    // Has to come before the permissions change, as the file accepts no writes afterwards.
    AddRow("kept", 1, 0, 0, 0);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    // A child that changes its user id still needs read and execute rights on the folder. Without
    // them it could not reach the file, and the statement would fail for another reason than a
    // read-only file.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                 std::filesystem::perms::group_exec |
                                                 std::filesystem::perms::others_read |
                                                 std::filesystem::perms::others_exec);
    // The write runs in a child without super-user rights, which would ignore the file's permissions.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && setuid(65534) != 0) std::_Exit(3);
            try {
                // The exit codes keep the outcomes apart: 0 is the expected error, 1 means the
                // delete went through, 2 means the wrong file or failure kind was reported, and 3
                // means the rights could not be given up.
                SqlQuery::ExecuteNonQuery("DELETE FROM Curves");
                // std::_Exit runs no destructors, so the child does not remove the temporary
                // folder that the parent goes on using.
                std::_Exit(1);
            } catch (const DatabaseError& e) {
                // The last argument of EXPECT_EXIT is matched against the child's error output, so
                // the message has to be printed there.
                std::fprintf(stderr, "%s\n", e.what());
                std::_Exit(e.File() == path && e.Failure() == DatabaseFailure::ReadOnly ? 0 : 2);
            }
        },
        ::testing::ExitedWithCode(0), "readonly");
    EXPECT_EQ(test::RowCount(path, "Curves"), 1);
}

TEST_F(SqlQueryTest, DatabaseLockedByAnotherProcessIsAnErrorAndChangesNothing) {
    AddRow("kept", 1, 0, 0, 0);
    // Two pipes put the processes in step without any waiting times: the child reports on the
    // first that it has the lock, and the parent tells it on the second to let go.
    int locked[2];
    int release[2];
    ASSERT_EQ(pipe(locked), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Holds an exclusive lock with a change pending until the parent lets go.
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // BEGIN EXCLUSIVE keeps out readers as well as writers, so the SELECT below is expected to
        // fail just like the DELETE.
        int rc = sqlite3_exec(db, "BEGIN EXCLUSIVE; DELETE FROM Curves;", nullptr, nullptr, nullptr);
        char signal = rc == SQLITE_OK ? 'L' : 'E';
        (void)!write(locked[1], &signal, 1);
        (void)!read(release[0], &signal, 1);
        // Discards the pending delete, so the final count of 1 shows that neither process changed
        // the table.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
        // Ends the child at once; returning would run the rest of the test and the fixture's
        // clean-up a second time.
        _exit(0);
    }
    char signal = 0;
    // Blocks until the child has tried to take the lock, so the statements below cannot run too
    // early.
    ASSERT_EQ(read(locked[0], &signal, 1), 1);
    ASSERT_EQ(signal, 'L');
    for (const char* sql : {"SELECT COUNT(*) FROM Curves", "DELETE FROM Curves"}) {
        try {
            SqlQuery::ExecuteNonQuery(sql);
            ADD_FAILURE() << "no error while the file is locked: " << sql;
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.File(), path);
            EXPECT_NE(std::string(e.what()).find("locked"), std::string::npos) << e.what();
            EXPECT_EQ(e.Failure(), DatabaseFailure::Busy) << e.Code();
        }
    }
    (void)!write(release[1], &signal, 1);
    int status = 0;
    // Waits until the child has rolled back and closed its connection; the count below could
    // otherwise still meet the lock.
    waitpid(child, &status, 0);
    for (int fd : {locked[0], locked[1], release[0], release[1]}) close(fd);
    EXPECT_EQ(SqlQuery::ExecuteInt("SELECT COUNT(*) FROM Curves"), 1);
}

}  // namespace
}  // namespace korvane
