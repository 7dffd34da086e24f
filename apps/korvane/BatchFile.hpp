#pragma once

// The enquiries of a batch file (`select --batch FILE`): a header row of columns, then one duty point per
// record, read one record at a time.

#include "CsvReader.hpp"
#include "Support.hpp"

#include "korvane/korvane.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::cli {

// One enquiry of the file.
struct sBatchEnquiry {
    std::size_t line = 0;    // 1-based line of the input on which its record begins
    sPumpSelector selector;  // duty point, types, speeds, NPSH test, viscosity and impeller type
    float density = 1000;    // liquid density, kg/m3
};

// A record that holds no enquiry, with its line and field; the records after it can still be read.
class BatchRowError : public UserError {
public:
    using UserError::UserError;
};

class BatchFile {
public:
    // Reads the file `path`, "-" for standard input, as CsvReader does.
    explicit BatchFile(const std::string& path);
    // Reads text held in memory; `name` stands for the file in messages.
    BatchFile(std::string_view text, const std::string& name);

    // Reads the header unless it has been read: a user error when there is none or a column or unit in it
    // is unknown.
    void Start() {
        if (columns_.empty()) ReadHeader();
    }

    // The next enquiry; false at the end of the file. The header is read first: a user error when there
    // is none or a column or unit in it is unknown. A BatchRowError for a record that holds no enquiry.
    bool Next(sBatchEnquiry& enquiry);

    // Starts again from the first record; false when the input cannot be read twice.
    bool Rewind();

    const std::string& Name() const { return reader_.Name(); }
    // The 1-based line on which the last record read begins.
    std::size_t Line() const { return reader_.Line(); }

private:
    struct Column {
        std::string name, unit;
    };

    void ReadHeader();
    sBatchEnquiry ReadRow() const;

    CsvReader reader_;
    std::vector<Column> columns_;
    std::vector<std::string> fields_;
};

}  // namespace korvane::cli
