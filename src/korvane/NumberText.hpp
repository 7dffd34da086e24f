#pragma once

// Reading numbers from text, in the few forms the system meets. Public, so the tool and the service layer
// read typed numbers exactly as the library does.

#include <cstdint>
#include <locale>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"

namespace korvane {

// Where a number text comes from, and so how it is read.
enum class NumberSource : std::int32_t {
    // A field of an import file: blanks around and a sign allowed; the process's number format (in the "C"
    // format also ".5"). Any finite or infinite double.
    ImportField,
    // A number kept as catalogue text (technical data, power options, derating factors): what IsNumber
    // accepts, in the process's number format, with group marks only where that format groups digits (so
    // "18,5" is no number in the "C" format); the single-precision range.
    CatalogueText,
    // A number typed by a user: the process's number format as a stream reads it, blanks around allowed;
    // finite.
    Typed,
};

class KORVANE_EXPORT NumberText {
public:
    // The whole text as a number, read as numbers from `source` are; nothing when it does not read.
    static std::optional<double> Read(std::string_view text, NumberSource source,
                                      const std::locale& locale = std::locale());

    // The whole text as a decimal 32-bit integer: blanks around it and one sign allowed.
    static std::optional<std::int32_t> ReadInteger(std::string_view text);

    // True when the whole text is a number in the process's number format (digits, group marks between
    // them, the decimal mark, an exponent; blanks around) within the single-precision range.
    static bool IsNumber(std::string_view text);

    // The text cut at every space; neighbouring spaces leave empty pieces between them.
    static std::vector<std::string> SplitAtSpaces(const std::string& text);
};

}  // namespace korvane
