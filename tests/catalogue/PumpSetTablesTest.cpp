/*
 * Checks the catalogue tables for couplings, base plates, SEW motors and seal arrangements by
 * adding rows through static functions and reading them back. The fixture first prepares a
 * catalogue file and creates the empty tables in it, so a test can count rows from zero. Speeds
 * and powers kept as text are converted during a lookup, which is why unreadable ones end in
 * DatabaseError. A motor lookup that finds nothing yields a record with empty texts instead.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "catalogue/TablesFixture.hpp"
#include "korvane/Error.hpp"
#include "korvane/catalogue/BasePlateOH1.hpp"
#include "korvane/catalogue/BasePlateOH2.hpp"
#include "korvane/catalogue/Couplings.hpp"
#include "korvane/catalogue/SealArrangement.hpp"
#include "korvane/catalogue/TechnicalOH2.hpp"
#include "korvane/catalogue/TechnicalSEW.hpp"

namespace korvane {
namespace {

class SetTablesTest : public test::CatalogueFile {
protected:
    void SetUp() override {
        CatalogueFile::SetUp();
        // The base set-up runs first because the tables are created in the catalogue it prepares.
        // The braced list compiles while the CreateTable functions share one signature, since auto
        // deduces a single pointer type.
        for (auto create : {&Couplings::CreateTable, &BasePlateOH1::CreateTable, &BasePlateOH2::CreateTable,
                            &TechnicalOH2::CreateTable, &TechnicalSEW::CreateTable, &SealArrangement::CreateTable})
            create(conString);
    }
};

// P2 is text in kW while the lookups take their limit in W. The impeller text serves as a label
// that tells which row was returned.
sTechnicalSEW Technical(const std::string& model, const std::string& speed, const std::string& p2,
                        const std::string& impeller = "") {
    sTechnicalSEW t;
    t.Model = model;
    t.Speed = speed;
    t.P2 = p2;
    t.ImpellerType = impeller;
    return t;
}

TEST_F(SetTablesTest, SewRowForAMotorAboveTheShaftPower) {
    // With a limit of 6000 W, 5.5 kW is too small while 7.5 and 11 kW qualify, so b and c compete
    // and the later one wins.
    TechnicalSEW::Add(Technical("50-160", "2900", "5.5", "a"));
    TechnicalSEW::Add(Technical("50-160", "2900", "7.5", "b"));
    TechnicalSEW::Add(Technical("50-160", "2900", "11", "c"));
    TechnicalSEW::Add(Technical("50-160", "1450", "11", "d"));
    TechnicalSEW::Add(Technical("65-200", "fast", "x"));  // another model is not read as numbers
    // The last row in table order above the limit, not the smallest motor.
    EXPECT_EQ(TechnicalSEW::GetDetails("50-160", 2900, 6000).ImpellerType, "c");
    EXPECT_EQ(TechnicalSEW::GetDetails("50-160", 1450, 6000).ImpellerType, "d");
    EXPECT_EQ(TechnicalSEW::GetDetails("50-160", 960, 6000).Model, "");
    EXPECT_EQ(TechnicalSEW::GetDetails("50-160", 2900, 11000).Model, "");  // equal to P2 is not above it
    EXPECT_EQ(TechnicalSEW::GetDetails("50-160", 2900, 10999).ImpellerType, "c");

    // One unreadable speed within the requested model fails the whole lookup, even though row c
    // would still match.
    TechnicalSEW::Add(Technical("50-160", "2900.5", "15"));
    EXPECT_THROW(TechnicalSEW::GetDetails("50-160", 2900, 6000), DatabaseError);
}

TEST_F(SetTablesTest, SewRowByModelTextUpToItsSlash) {
    // The space after the dash's last escape ends it; a digit there would be taken as part of the
    // hex escape.
    TechnicalSEW::Add(Technical("50 \xE2\x80\x93 160", "2900", "5.5", "small"));
    // The stored text before the slash must equal the model, so this row matches too, and the
    // spaces around its 100 do no harm.
    TechnicalSEW::Add(Technical("50 \xE2\x80\x93 160/B", "2900", " 100 ", "Vortex, Channel"));
    TechnicalSEW::Add(Technical("50 \xE2\x80\x93 160", "2900", "200", "later"));
    TechnicalSEW::Add(Technical("80 \xE2\x80\x93 250", "fast", "100"));
    const std::string model = "50 \xE2\x80\x93 160";
    // The first row in table order that qualifies.
    EXPECT_EQ(TechnicalSEW::GetDetailsBySEWModel(model, 2900, 6000).ImpellerType, "Vortex, Channel");
    EXPECT_EQ(TechnicalSEW::GetDetailsBySEWModel(model, 2900, 5000).ImpellerType, "small");
    EXPECT_EQ(TechnicalSEW::GetDetailsBySEWModel(model, 2900, 5500).ImpellerType, "Vortex, Channel");  // not 5.5
    EXPECT_EQ(TechnicalSEW::GetDetailsBySEWModel(model, 2900, 250000).Model, "");
    EXPECT_EQ(TechnicalSEW::GetDetailsBySEWModel(model, 1450, 1000).Model, "");
    EXPECT_EQ(TechnicalSEW::GetDetailsBySEWModel("50", 2900, 1000).Model, "");
    EXPECT_THROW(TechnicalSEW::GetDetailsBySEWModel("80 \xE2\x80\x93 250", 2900, 1000), DatabaseError);
}

TEST_F(SetTablesTest, TechnicalRowsUpdateEveryTextAndDeleteByModel) {
    sTechnicalSEW sew = Technical("50-160", "2900", "5.5");
    TechnicalSEW::Add(sew);
    sew.Model = "50-160/A";
    sew.InstallationType = "dry";
    sew.CableSizeControl = "4x1.5";
    // The first argument finds the row by its old model, as sew already carries the new one.
    TechnicalSEW::Update("50-160", sew);
    const auto rows = TechnicalSEW::GetAllDetails();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Model, "50-160/A");
    EXPECT_EQ(rows[0].InstallationType, "dry");
    EXPECT_EQ(rows[0].CableSizeControl, "4x1.5");
    TechnicalSEW::NewTechnical();
    TechnicalSEW::Delete("50-160/A");
    ASSERT_EQ(TechnicalSEW::GetAllDetails().size(), 1u);
    EXPECT_EQ(TechnicalSEW::GetAllDetails()[0].Model, "#Model");
}

TEST_F(SetTablesTest, NextCouplingSize) {
    // An empty table starts at size 0; later the next size is the largest plus one, here 7 + 1 =
    // 8, whatever the order added.
    Couplings::NewCoupling();
    for (std::int32_t size : {7, 3}) {
        sCoupling c;
        c.size = size;
        Couplings::Add(c);
    }
    Couplings::NewCoupling();
    std::vector<std::int32_t> sizes;
    for (const auto& c : Couplings::GetAllDetails()) sizes.push_back(c.size);
    EXPECT_EQ(sizes, (std::vector<std::int32_t>{0, 3, 7, 8}));

    // At the largest size there is no next one; nothing is added.
    sCoupling last;
    last.size = std::numeric_limits<std::int32_t>::max();
    Couplings::Add(last);
    EXPECT_THROW(Couplings::NewCoupling(), DatabaseError);
    EXPECT_EQ(Couplings::GetAllDetails().size(), 5u);
}

TEST_F(SetTablesTest, BasePlatesByNumberInEachTable) {
    BasePlateOH1::NewBasePlate();
    // Both new plates get number 1, which is not unique, so one Delete removes the two rows.
    BasePlateOH1::NewBasePlate();
    EXPECT_EQ(BasePlateOH1::GetAllDetails().size(), 2u);
    BasePlateOH1::Delete(1.0f);
    EXPECT_TRUE(BasePlateOH1::GetAllDetails().empty());

    sBasePlateOH1 one;
    // 0.37 has no exact float form, so lookups by number must still match after the value went
    // through the file.
    one.BasePlateNumber = 0.37f;
    one.l1 = 800;
    BasePlateOH1::Add(one);
    sBasePlateOH2 two;
    two.BasePlateNumber = 0.37f;
    two.l1 = 800;
    BasePlateOH2::Add(two);
    EXPECT_TRUE(BasePlateOH1::IsAvailable(0.37f));
    two.l1 = 900;
    two.Weight = 55;
    BasePlateOH2::Update(0.37f, two);
    EXPECT_EQ(BasePlateOH2::GetDetails(0.37f).l1, 900.0f);
    EXPECT_EQ(BasePlateOH2::GetDetails(0.37f).Weight, 55.0f);
    EXPECT_EQ(BasePlateOH1::GetDetails(0.37f).l1, 800.0f);
}

TEST_F(SetTablesTest, SealArrangementsInTheOrderAdded) {
    SealArrangement::Add({"C", "cartridge", "11", "flush", "c.png"});
    // The placeholder row keeps its place between C and A, which sorting by code would change.
    SealArrangement::NewSealArrangement();
    SealArrangement::Add({"A", "single", "", "", ""});
    std::vector<std::string> codes;
    for (const auto& s : SealArrangement::GetAllDetails()) codes.push_back(s.DesignationCode + "|" + s.SealImage);
    EXPECT_EQ(codes, (std::vector<std::string>{"C|c.png", "#DesignationCode|", "A|"}));
    SealArrangement::DeleteAll();
    EXPECT_TRUE(SealArrangement::GetAllDetails().empty());
}

}  // namespace
}  // namespace korvane
