/*
 * Checks the pump type table by storing, listing, renaming and deleting types, and by opening the
 * documents a type names. The fixture replaces the shared document handler with one that records
 * paths, so the tests can compare which files would have been opened. Document names are resolved
 * below a folder of the current directory, so the test for them switches to a temporary directory
 * first.
 */
#include "korvane/catalogue/PumpTypes.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "korvane/Error.hpp"
#include "korvane/host/ComboBox.hpp"
#include "korvane/host/DocumentOpener.hpp"
#include "support/CatalogueFixture.hpp"
#include "support/SchemaCheck.hpp"
#include "support/TempDir.hpp"

namespace korvane {
namespace {

sPumpType MakeType(std::string name, std::string catalogue = "", std::string brochure = "") {
    sPumpType t;
    t.Name = std::move(name);
    // Reads t.Name because name has been moved from by now.
    t.Desc = "family " + t.Name;
    t.Catalogue = std::move(catalogue);
    t.Brochure = std::move(brochure);
    t.image = "img-" + t.Name;
    return t;
}

class PumpTypesTest : public test::CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        // The handler captures this, so TearDown must put the previous one back before the fixture
        // is destroyed.
        previous = DocumentOpener::SetHandler([this](const std::string& p) { opened.push_back(p); });
    }
    void TearDown() override {
        DocumentOpener::SetHandler(previous);
        CatalogueFixture::TearDown();
    }

    std::vector<std::string> opened;
    DocumentOpener::Handler previous;
};

TEST_F(PumpTypesTest, SchemaAndRoundTrip) {
    EXPECT_TRUE(test::HasColumns(path, "PumpTypes",
                                 {{"Name", "nvarchar(128)"},
                                  {"Description", "nvarchar(1024)"},
                                  {"Catalogue", "nvarchar(1024)"},
                                  {"Brochure", "nvarchar(1024)"},
                                  {"Image", "nvarchar(1024)"}}));
    PumpTypes::Add(MakeType("OH2", "oh2.pdf", "oh2-b.pdf"));
    sPumpType back = PumpTypes::GetDetails("OH2");
    EXPECT_EQ(back.Desc, "family OH2");
    EXPECT_EQ(back.Catalogue, "oh2.pdf");
    EXPECT_EQ(back.Brochure, "oh2-b.pdf");
    EXPECT_EQ(back.image, "img-OH2");
    EXPECT_TRUE(PumpTypes::IsAvailable("OH2"));
    PumpTypes::Delete("OH2");
    EXPECT_FALSE(PumpTypes::IsAvailable("OH2"));
}

TEST_F(PumpTypesTest, ListsAreOrderedByNameAndEmptyForAnEmptyTable) {
    MemoryComboBox combo;
    // A leftover item shows that filling clears the list even when the table has no rows.
    combo.Items = {"stale"};
    PumpTypes::FillComboBox(combo);
    EXPECT_TRUE(combo.Items.empty());
    EXPECT_TRUE(PumpTypes::GetTypes().empty());

    for (const char* name : {"VS4", "OH2", "SEW", "OH1"}) PumpTypes::Add(MakeType(name));
    PumpTypes::FillComboBox(combo);
    const std::vector<std::string> sorted = {"OH1", "OH2", "SEW", "VS4"};
    EXPECT_EQ(combo.Items, sorted);
    EXPECT_EQ(combo.SelectedIndex, -1);
    EXPECT_EQ(PumpTypes::GetTypes(), sorted);
}

TEST_F(PumpTypesTest, UpdateRenamesAType) {
    PumpTypes::Add(MakeType("OH3"));
    // The first argument selects the row and the record supplies its new name, so looking up OH3
    // afterwards gives an empty record.
    PumpTypes::Update("OH3", MakeType("OH2", "new.pdf"));
    EXPECT_EQ(PumpTypes::GetDetails("OH3").Name, "");
    EXPECT_EQ(PumpTypes::GetDetails("OH2").Catalogue, "new.pdf");
}

TEST_F(PumpTypesTest, DocumentsOpenUnderTheirFolderAndNamesThatLeaveItAreRefused) {
    test::ScopedCurrentDir cwd(dir.Path());
    // Read after the switch, so the expected paths spell the directory as the system does, even
    // where it is reached through a link.
    const auto here = std::filesystem::current_path();
    MakeType("OH1", "OH1 catalogue.pdf", "b.pdf").ExecuteCatalogue();
    MakeType("OH1", "a.pdf", "sub/b.pdf").ExecuteBrochure();
    EXPECT_EQ(opened, (std::vector<std::string>{(here / "Catalogues" / "OH1 catalogue.pdf").string(),
                                                (here / "Brochures" / "sub" / "b.pdf").string()}));
    // The last name enters a but then climbs two levels, ending one above Catalogues.
    for (const char* bad : {"../secret.pdf", "/etc/passwd", "a/../../b.pdf"})
        EXPECT_THROW(MakeType("OH1", bad).ExecuteCatalogue(), FileError) << bad;
    EXPECT_EQ(opened.size(), 2u);
}

}  // namespace
}  // namespace korvane
