#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>

#include "korvane/catalogue/SqlQuery.hpp"
#include "support/SchemaCheck.hpp"
#include "support/TempDir.hpp"

namespace korvane {

// Readable values in failure messages.
inline void PrintTo(const SqlValue& value, std::ostream* os) {
    std::visit(
        [os](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                *os << "NULL";
            else
                *os << ::testing::PrintToString(v);
        },
        value.Raw());
}

}  // namespace korvane

namespace korvane::test {

// An empty catalogue file in a temporary folder, made the working catalogue for the test.
class CatalogueFile : public ::testing::Test {
protected:
    void SetUp() override {
        CreateEmptyDatabase(path);
        SqlQuery::dataBaseName = path;
    }
    void TearDown() override { SqlQuery::dataBaseName.clear(); }

    TempDir dir;
    std::string path = dir.File("catalogue.sdf");
    std::string conString = "Data Source='" + path + "'";
};

}  // namespace korvane::test
