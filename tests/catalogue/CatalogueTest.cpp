// A catalogue handle reads its own file, whatever the process-wide catalogue name says, and only reads it.

#include "korvane/catalogue/Catalogue.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "korvane/Error.hpp"
#include "korvane/catalogue/DataBase.hpp"
#include "korvane/catalogue/Pumps.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "support/SampleCatalogue.hpp"
#include "support/TempDir.hpp"

namespace korvane::test {
namespace {

class CatalogueTest : public ::testing::Test {
protected:
    // Two catalogues, each with one pump the other lacks; the process-wide name points at the first.
    void SetUp() override {
        for (const auto& [path, pump] : {std::pair{first, MakePump("OH1", 32, 160, 2900, 100, 50)},
                                         std::pair{second, MakePump("VS4", 50, 315, 2900, 110, 52)}}) {
            DataBase::CreateNewDataBase(path);
            SqlQuery::dataBaseName = path;
            Pumps::Add(pump);
        }
        SqlQuery::dataBaseName = first;
    }
    void TearDown() override { SqlQuery::dataBaseName.clear(); }

    static bool Holds(const std::string& name) { return Pumps::GetDetails(name).has_value(); }

    TempDir dir;
    std::string first = dir.File("first.sdf"), second = dir.File("second.sdf");
};

TEST_F(CatalogueTest, AHandleReadsItsOwnFileInPlaceOfTheProcessWideOne) {
    const Catalogue handle(second);
    EXPECT_EQ(handle.Path(), second);
    EXPECT_TRUE(handle.ReadOnly());
    for (const std::string& processWide : {first, std::string()}) {
        SCOPED_TRACE("process-wide name '" + processWide + "'");
        SqlQuery::dataBaseName = processWide;
        handle.Read([&] {
            EXPECT_TRUE(Holds("VS4-50-315-2900"));
            EXPECT_FALSE(Holds("OH1-32-160-2900"));
            // A read scope on the default catalogue and a nested Read join the handle's view.
            const SqlReadScope scope;
            EXPECT_TRUE(handle.Read([] { return Holds("VS4-50-315-2900"); }));
        });
        EXPECT_EQ(SqlQuery::dataBaseName, processWide) << "a handle left the process-wide name changed";
    }
    // Outside a Read the process-wide catalogue is read again.
    SqlQuery::dataBaseName = first;
    EXPECT_TRUE(Holds("OH1-32-160-2900"));
    EXPECT_FALSE(Holds("VS4-50-315-2900"));
}

TEST_F(CatalogueTest, AHandleOnlyReadsAndABadFileIsAnError) {
    const Catalogue handle(second);
    EXPECT_THROW(handle.Read([] { Pumps::Add(MakePump("OH2", 40, 250, 2900, 200, 48)); }), DatabaseError);
    SqlQuery::dataBaseName = second;
    EXPECT_FALSE(Holds("OH2-40-250-2900")) << "a write through a handle was stored";
    EXPECT_TRUE(Holds("VS4-50-315-2900"));
    for (const std::string& bad : {dir.File("missing.sdf"), dir.Path().string(), std::string()})
        EXPECT_THROW(Catalogue{bad}, DatabaseError) << "'" << bad << "'";
}

}  // namespace
}  // namespace korvane::test
