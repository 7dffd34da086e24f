#pragma once

// Pumps rated side by side at one duty point: every rating field, flag, margin, motor and energy.

#include "service/Duty.hpp"
#include "service/JsonDocument.hpp"
#include "service/SelectService.hpp"

#include "korvane/korvane.hpp"

#include <optional>
#include <string>
#include <vector>

namespace korvane {

// What to compare ("names", "npsh-ratio", "hours", "profile", "tariff" name the parameters).
struct sCompareRequest {
    std::vector<std::string> names;       // two or more pump names
    sDutyRequest duty;                    // duty point, liquid and NPSH test
    std::optional<double> npshRatio;      // least NPSHa / NPSHr; the fixed margin when absent
    std::vector<sLoadPoint> profile;      // the year's load steps for the energy; none without
    std::optional<double> hours;          // hours a year at the duty point, without a profile
    double tariff = 0;                    // price of a kWh
    std::optional<sQuantity> staticHead;  // static head of a system curve through the duty point, for the chart
    std::optional<sPriceList> prices;     // prices of the pump sets; none without
};

// One pump of a comparison.
struct sComparedPump {
    sRateResult rate;                   // its rating at the duty point
    std::string type;                   // pump type code
    std::int32_t speed = 0;             // rpm
    float PowerRated = 0;               // shaft power at the duty point for the liquid's density, W
    sMargins margins;                   // NPSH margin and head reserve
    std::optional<float> motor;         // rated power of the catalogue motor (safe area) at the duty point, kW
    std::optional<float> energy;        // kWh a year with the impeller trimmed, when hours or a profile are given
    std::optional<float> cost;          // money a year for that energy
    std::optional<double> price;        // list price of the set (pump, motor, coupling, baseplate)
    std::vector<std::string> unpriced;  // parts of the set the price list has no price for
};

struct sCompareResult {
    sDuty duty;                           // the duty point in working units
    std::optional<float> npshRatio;       // the NPSH ratio rule, when it replaces the fixed margin
    std::vector<sComparedPump> pumps;     // in the order asked
    std::optional<std::string> currency;  // the price list's currency, when one was given
};

class CompareService {
public:
    // Rates each pump; a request error for fewer than two names or a bad value, a not-found error for an
    // unknown pump. The catalogue must be open.
    static sCompareResult Compare(const sCompareRequest& request);

    // The query the pumps are rated at.
    static sPumpSelector Query(const sCompareRequest& request, const sDuty& duty);

    // One row of a comparison table: a field, its unit and its value for each pump as text ("" for none).
    struct sRow {
        std::string field;
        std::string unit;
        std::vector<std::string> values;
    };
    // The rows of the comparison in the order the tables show them; numbers in the CSV number form.
    static std::vector<sRow> Rows(const sCompareResult& result);

    static Json ToJson(const sCompareResult& result);

    // Draws the pumps' curves over each other on a PNG, SVG or PDF file (by its name); the catalogue must be
    // open.
    static void Chart(const sCompareRequest& request, const std::string& path);
};

}  // namespace korvane
