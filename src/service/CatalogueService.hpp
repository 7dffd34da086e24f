#pragma once

// What the catalogue holds: its pumps, its tables, and the answers of the commands that fill it.

#include "service/JsonDocument.hpp"

#include "korvane/korvane.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvane {

// Which pumps to list ("type", "speed" name the parameters).
struct sPumpListRequest {
    std::string type;                   // only pumps of this type; empty for all
    std::optional<std::int32_t> speed;  // only pumps of this speed, rpm
};

// Rows of one catalogue table; no count when the file lacks the table.
using TableCounts = std::vector<std::pair<std::string, std::optional<std::int32_t>>>;

class CatalogueService {
public:
    // The catalogue's pumps that pass the filter, in catalogue order.
    static std::vector<sPump> ListPumps(const sPumpListRequest& request);

    // {"pumps": [...]} with each pump's name, type, model, speed, sizes and impellers.
    static Json ListJson(const std::vector<sPump>& pumps);

    // One pump with its curves, as an element of a pump curve file with its name in front.
    static Json ShowJson(const sPump& pump);

    // Whether an impeller slot holds no measurement at all; a pump curve file leaves trailing ones out.
    static bool IsEmptyCurve(const sPumpCurve& curve);

    // One pump as an element of a pump curve file's "pumps" array.
    static Json PumpFileEntry(const sPump& pump);

    // A whole pump curve file holding `pumps`.
    static Json PumpFile(const std::vector<sPump>& pumps);

    // The row count of every table of the open catalogue; a database error when none can be read.
    static TableCounts CountTables();

    // {"catalogue": file, "tables": {name: rows or null}}.
    static Json InfoJson(const std::string& file, const TableCounts& counts);

    // The answer of a pump curve file import.
    static Json PumpImportJson(const std::string& file, std::int32_t added, std::int32_t replaced);

    // The answer of a table import: the rows now stored in the replaced slice of the table.
    static Json TableImportJson(const std::string& table, const std::string& file, std::int32_t rows);

    // The messages of a catalogue check, in the order they were given.
    static Json CheckJson(const std::vector<std::string>& messages);
};

}  // namespace korvane
