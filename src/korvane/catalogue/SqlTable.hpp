#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "korvane/Export.hpp"

namespace korvane {

// A table definition: columns are created in the order added.
class KORVANE_EXPORT SqlTable {
public:
    SqlTable(std::string conString, std::string tableName);  // connection text "Data Source='path'"

    void AddColumn(std::string name, std::string type);  // type "nvarchar(128)", "nvarchar(1024)", "int" or "float"
    // Appends the columns name+first .. name+last (decimal index, no separator), ascending.
    void AddSeries(const std::string& name, std::int32_t first, std::int32_t last, const std::string& type);
    void Create();  // creates the table in the file named by the connection text

    const std::vector<std::pair<std::string, std::string>>& Columns() const { return columns_; }  // (name, type)

private:
    std::string conString_;
    std::string tableName_;
    std::vector<std::pair<std::string, std::string>> columns_;
};

}  // namespace korvane
