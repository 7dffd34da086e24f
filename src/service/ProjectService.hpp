#pragma once

// Project files as answers: the items of a project with their chosen pumps, rated from the catalogue.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "korvane/korvane.hpp"
#include "service/Duty.hpp"
#include "service/JsonDocument.hpp"

namespace korvane {

// One item of a project as a listing shows it.
struct sProjectItemSummary {
    std::size_t item = 0;               // item number, from 1
    sDuty duty;                         // the item's duty point and liquid in working units
    std::optional<sItemRating> rating;  // the item rated on its chosen pump; none when it cannot be rated
    std::string note;                   // why there is no rating: no pump chosen, the pump not in the catalogue
};

// A project with each of its items rated.
struct sProjectSummary {
    sProject project;                        // the project as read
    std::vector<sProjectItemSummary> items;  // in the project's order
};

class ProjectService {
public:
    // Rates every item that names a pump; the catalogue is read only when one does. A value of an item that
    // does not read is an Error naming the item and its field.
    static sProjectSummary Summarize(const sProject& project);
    // The listing as one document: the project heading and per item its duty (working units), pump, rating
    // and motor.
    static Json ToJson(const sProjectSummary& summary);
};

}  // namespace korvane
