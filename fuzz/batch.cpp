// The batch enquiry file (select --batch) read from fuzzed text. Properties: the CSV reader takes any
// bytes, and what it reads, written back in the tool's CSV, reads again to the same records and reads the
// same a second time over; the batch file gives enquiries or fails with the tool's user error, never
// otherwise; an accepted enquiry holds a duty point a selection can take, and a message stays short.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "BatchFile.hpp"
#include "CsvReader.hpp"
#include "FuzzInput.hpp"
#include "Table.hpp"

using namespace korvane;
using korvane::fuzz::Fail;

namespace {

using Records = std::vector<std::vector<std::string>>;

// The records of a text, up to the first refusal; whether the whole text was read.
bool ReadAll(cli::CsvReader& reader, Records& out) {
    std::vector<std::string> fields;
    std::size_t line = 0;
    try {
        while (reader.Next(fields)) {
            if (reader.Line() <= line) Fail("a record begins on no later line than the one before it");
            line = reader.Line();
            out.push_back(fields);
        }
        return true;
    } catch (const cli::UserError&) {
        return false;
    } catch (const std::exception& e) {
        Fail("the CSV reader threw:", e.what());
    }
}

void CheckMessage(const std::string& message) {
    // 200 bytes of quoted input (up to four characters a byte, escaped), the file name and the words around them.
    if (message.size() > 1200) Fail("a message is not cut short:", message.substr(0, 300));
}

void CheckCsv(const std::string& text) {
    cli::CsvReader reader(text, "fuzz.csv");
    Records records;
    const bool whole = ReadAll(reader, records);
    if (!reader.Rewind()) Fail("text in memory cannot be read again");
    Records second;
    if (ReadAll(reader, second) != whole || second != records) Fail("a second reading differs");
    // A byte-order mark at the start of the written text would be taken for one.
    if (!records.empty() && records.front().front().starts_with("\xEF\xBB\xBF")) return;
    std::string written;
    for (const auto& r : records) written += cli::CsvRecord(r);
    cli::CsvReader again(written, "again.csv");
    Records back;
    if (!ReadAll(again, back)) Fail("written records are refused when read back");
    if (back != records) Fail("written records read back otherwise");
}

void CheckBatch(const std::string& text) {
    cli::BatchFile file(text, "fuzz.csv");
    const auto& types = std::vector<std::string>{"OH1", "OH2", "OH3", "VS4", "SEW"};
    for (;;) {
        cli::sBatchEnquiry e;
        try {
            if (!file.Next(e)) return;
        } catch (const cli::BatchRowError& err) {
            CheckMessage(err.what());
            continue;
        } catch (const cli::UserError& err) {
            CheckMessage(err.what());
            return;
        } catch (const std::exception& err) {
            Fail("the batch file threw:", err.what());
        }
        const sPumpSelector& s = e.selector;
        const auto positive = [](float v) { return std::isfinite(v) && v > 0; };
        if (!positive(s.Q) || !positive(s.H) || !positive(s.viscosity) || !positive(e.density))
            Fail("an accepted row has a duty that is not above 0");
        if (s.bNPSH && !positive(s.npsh)) Fail("an accepted NPSH available is not above 0");
        if (s.types.empty() || s.speeds.empty()) Fail("an accepted row has no types or speeds");
        for (const auto& t : s.types)
            if (std::find(types.begin(), types.end(), t) == types.end()) Fail("an unknown type is accepted:", t);
        for (const auto n : s.speeds)
            if (n <= 0) Fail("a speed that is not above 0 is accepted");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A record over the reader's limit is refused alike before and after writing; inputs stay below it.
    if (size > cli::CsvReader::kMaxRecord / 4) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckCsv(text);
    CheckBatch(text);
    return 0;
}
