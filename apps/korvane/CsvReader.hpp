#pragma once

// Comma-separated records read a piece at a time, so that a file of any length is read in bounded
// memory: RFC 4180 fields, where a field in double quotes may hold commas, line ends and "" for one quote.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::cli {

class CsvReader {
public:
    // Longest record taken, bytes: a batch row is a few dozen, so more means a quote left open or no
    // text file at all.
    static constexpr std::size_t kMaxRecord = std::size_t{1} << 20;

    // Reads the file `path`, or standard input for "-". A user error when the file is missing or no
    // regular file: a pipe named on the command line would wait for a writer, a device may never end.
    explicit CsvReader(const std::string& path);
    // Reads text held in memory; `name` stands for the file in messages.
    CsvReader(std::string_view text, const std::string& name);
    ~CsvReader();
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    // The fields of the next record, blanks around each trimmed; false at the end of the input. A record
    // ends at LF, CR LF or CR outside quotes; a UTF-8 byte-order mark before the first is dropped. A user
    // error for a quote still open at the end of the input or a record above kMaxRecord.
    bool Next(std::vector<std::string>& fields);

    // The 1-based line on which the last record read begins.
    std::size_t Line() const { return line_; }

    // Starts again from the first record; false when the input cannot be read twice (standard input).
    bool Rewind();

    // The file name for messages ("standard input" for "-").
    const std::string& Name() const { return name_; }

private:
    // The next byte, or -1 at the end of the input.
    int Get();
    void Fill();

    std::string name_;
    int fd_ = -1;  // the input, or -1 for text in memory
    bool ownFd_ = false;
    std::string buffer_;
    std::size_t pos_ = 0;
    bool eof_ = false;
    bool started_ = false;      // the byte-order mark has been looked for
    std::size_t nextLine_ = 1;  // the line the next record begins on
    std::size_t line_ = 0;
    std::string memory_;  // text held in memory, kept for Rewind
};

}  // namespace korvane::cli
