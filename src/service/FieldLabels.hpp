#pragma once

// The words and units a person reads for the fields of the answers: one table for the command line's text
// and the page, so both name a figure alike.

#include "service/JsonDocument.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// One field of an answer as shown.
struct sFieldLabel {
    std::string field;  // the field's name in the JSON documents, e.g. "PNmin"
    std::string label;  // what a person reads, e.g. "least motor power"
    std::string unit;   // a fixed unit ("mm", "kg", "A"), a quantity the reader's units show ("power", "flow",
                        // "head"; the value is in its working unit) or "" for a word or a count
};

class FieldLabels {
public:
    // Every field, in no particular order.
    static const std::vector<sFieldLabel>& All();
    // The field's entry; the field name itself as label and no unit for a field the table lacks.
    static sFieldLabel Of(std::string_view field);
    // {"PNmin": {"label": ..., "unit": ...}, ...} for the page.
    static Json ToJson();
};

}  // namespace korvane
