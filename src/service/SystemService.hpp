#pragma once

// Beyond a fixed-speed duty point: the system curve, sets of identical pumps, and the variable-speed drive,
// for ranking pumps and for rating one.

#include "service/Duty.hpp"
#include "service/JsonDocument.hpp"
#include "service/SelectService.hpp"

#include "korvane/korvane.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

// The system and the set of pumps as given ("static-head", "friction", "parallel", "series").
struct sArrangementRequest {
    std::optional<sQuantity> staticHead;  // static head of the system; no system curve when absent
    std::optional<double> friction;       // m per (m3/h)^2; the system runs through the duty point when absent
    std::int32_t parallel = 1;            // identical pumps side by side, 1 to 20
    std::int32_t series = 1;              // identical pumps one after the other, 1 to 20
};

// The drive as given ("variable-speed", "max-speed", "min-speed", "impeller").
struct sDriveRequest {
    bool variableSpeed = false;            // drive each pump at the speed that meets the duty point
    std::optional<std::int32_t> maxSpeed;  // rpm, at most kMaxDriveSpeed; each pump's catalogue speed when absent
    std::optional<std::int32_t> minSpeed;  // rpm; no limit when absent
    std::string impeller = "largest";      // "largest" or "trimmed"
};

// The same checked.
struct sArrangement {
    std::optional<sSystemCurve> system;  // the system curve, when a static head was given
    std::int32_t parallel = 1;           // pumps side by side
    std::int32_t series = 1;             // pumps one after the other

    std::int32_t Count() const { return parallel * series; }
    // The duty point of each pump of the set.
    sPumpSelector Share(const sPumpSelector& duty) const;
};

// A set with only some of its pumps running, on the system.
struct sRunningSet {
    std::int32_t running = 0;  // pumps at work
    sOperatingPoint point;     // where the set runs (total flow and head)
    float eachQ = 0;           // flow of each running pump, m3/h
    float eachH = 0;           // head of each running pump, m
    sPumpSpec spec;            // rating of each running pump there
    float ShaftPower = 0;      // shaft power of each running pump at the liquid's density, W
};

struct sArrangedSelectRequest {
    sSelectRequest select;            // duty point, liquid, types, speeds, limit
    sArrangementRequest arrangement;  // system and set
    sDriveRequest drive;              // variable speed
};

// A candidate rated at its share of the duty, and at its speed when driven.
struct sArrangedPump {
    std::string name;                  // catalogue pump name
    std::string type;                  // pump type code
    std::int32_t speed = 0;            // running speed, rpm
    float SpeedRatio = 1;              // running over catalogue speed
    bool bOverspeed = false;           // runs above its catalogue speed (only where the drive's maximum allows)
    bool bRed = false;                 // a defect is set
    sPumpSpec spec;                    // rating at the share of the duty point
    float ShaftPower = 0;              // shaft power of one pump at the liquid's density, W
    std::vector<sRunningSet> running;  // 1 ... N of the set's pumps at work, with a system of more than one pump
    sPumpSetCheck set;                 // run-out and shut-off of the set, with a system of more than one pump
};

struct sArrangedSelectResult {
    sDuty duty;                             // the whole duty point in working units
    sArrangement arrangement;               // system and set
    bool variableSpeed = false;             // a variable-speed selection
    sVariableSpeedQuery drive;              // its limits and impeller
    float shareQ = 0;                       // flow of each pump, m3/h
    float shareH = 0;                       // head of each pump, m
    std::vector<sArrangedPump> candidates;  // best first
};

struct sOperatingRequest {
    sRateRequest rate;                // pump and the whole duty point
    sArrangementRequest arrangement;  // system (required) and set
};

// Where one impeller of the pump, or a set of such pumps, runs on the system.
struct sImpellerPoint {
    std::string impeller;   // "rated" or "curve 0" ... "curve 4"
    float ImpSize = 0;      // impeller diameter, mm
    sOperatingPoint point;  // where the set runs
    float Efficiency = 0;   // of each pump there, %
    float ShaftPower = 0;   // of each pump there, W
};

struct sOperatingResult {
    sRateResult rate;                       // the pump rated at its share of the duty point
    sDuty whole;                            // the whole duty point
    sArrangement arrangement;               // system and set
    std::vector<sImpellerPoint> impellers;  // the rated impeller, then every stored one
    std::vector<sRunningSet> running;       // 1 ... N of the set's pumps at work, for a set of more than one
    sPumpSetCheck set;                      // run-out and shut-off of the set, for a set of more than one
};

class SystemService {
public:
    // The system curve and the set for a duty point; a request error naming the first value that cannot be used.
    static sArrangement Resolve(const sArrangementRequest& request, const sDuty& duty);
    // The drive's limits and impeller; a request error for a bad speed or impeller name, or for either without
    // the variable-speed drive.
    static sVariableSpeedQuery Resolve(const sDriveRequest& request);

    // Ranks the catalogue's pumps for their share of the duty, at fixed or variable speed; the catalogue must
    // be open. Variable-speed candidates are ranked by efficiency, red ones last.
    static sArrangedSelectResult Select(const sArrangedSelectRequest& request);
    // Rates a pump at its share of the duty and finds where its impellers run on the system.
    static sOperatingResult Rate(const sOperatingRequest& request);
    // Where the rated impeller of `pump` (at its share `share`) runs with 1 ... N of a set at work.
    static std::vector<sRunningSet> Running(const sPump& pump, const sPumpSelector& share, float density,
                                            const sArrangement& arrangement);

    // The checks of a set of the pump rated at `share` on the arrangement's system; none without a system or
    // for a single pump.
    static sPumpSetCheck CheckSet(const sPump& pump, const sPumpSelector& share, float density,
                                  const sArrangement& arrangement);
    // The defects of a set in words ("run-out", "shut-off", "run-out-NPSH", "run-out-motor").
    static std::vector<std::string> Flags(const sPumpSetCheck& set);
    // What the set's defects mean, one sentence each, for the text faces.
    static std::vector<std::string> Notes(const sPumpSetCheck& set, const sArrangement& arrangement);

    static Json ToJson(const sArrangedSelectResult& result);
    static Json ToJson(const sOperatingResult& result);
    // The flags of a candidate in words: those of its rating, then "overspeed".
    static std::vector<std::string> Flags(const sArrangedPump& candidate);
    // Why a pump has no operating point, in words; empty when it has one.
    static std::string Reason(OperatingPointStatus status);
};

}  // namespace korvane
