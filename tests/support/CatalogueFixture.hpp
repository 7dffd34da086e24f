#pragma once

// A test fixture working on a new, empty catalogue file in its own temporary folder.

#include <gtest/gtest.h>

#include <string>

#include "korvane/catalogue/DataBase.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "support/SampleCatalogue.hpp"
#include "support/TempDir.hpp"

namespace korvane::test {

class CatalogueFixture : public ::testing::Test {
protected:
    void SetUp() override {
        DataBase::CreateNewDataBase(path);
        SqlQuery::dataBaseName = path;
    }
    void TearDown() override { SqlQuery::dataBaseName.clear(); }

    std::string ConString() const { return "Data Source='" + path + "'"; }

    TempDir dir;
    std::string path = dir.File("catalogue.sdf");  // the working catalogue
};

// The same, filled with the sample catalogue: pumps, motors, construction data, couplings and base plates.
class SampleCatalogueFixture : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        CreateBasePlateTables(path);
        FillSampleCatalogue();
    }
};

}  // namespace korvane::test
