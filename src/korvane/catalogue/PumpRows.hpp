#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane {

// What a pass over the pump table reads of each row before its visitor sees it.
enum class PumpFields : std::int32_t {
    Envelope,  // type, speed and, of curves 0 and 4, Q, H, Coeff, QBEP, HBEP and BEP: what IsInside reads
               // of a pump whose curves 0 and 4 both have data
    All,       // every stored field
};

// The row a pass over the pump table stands on. It lives only while the visitor runs.
class KORVANE_EXPORT PumpRow {
public:
    // The pump as far as it is read: every field after ReadAll or in a pass over all fields, otherwise
    // those of the pass (the others hold whatever an earlier row left in them).
    const sPump& Pump() const { return pump_; }
    // Reads the rest of the row, so that every field of the pump is the row's; the whole pump.
    const sPump& ReadAll();
    // The row's place in the order the rows were added (its rowid).
    std::int64_t Position() const { return position_; }

    struct Pass;

private:
    friend class PumpRows;
    explicit PumpRow(Pass& pass);
    PumpRow(const PumpRow&) = delete;
    PumpRow& operator=(const PumpRow&) = delete;

    Pass& pass_;
    sPump pump_;
    std::int64_t position_ = 0;
    bool complete_ = false;
};

// Duty points of a variable-speed search as they map back to a catalogue speed by the affinity laws: flows
// q from QLow to QHigh (m3/h) and heads from C q^2 + D (m) up, for the pumps of catalogue speed Speed (rpm).
struct KORVANE_EXPORT sReachWindow {
    std::int32_t Speed = 0;  // catalogue speed of the pumps it is for, rpm
    double QLow = 0;         // lowest flow, m3/h
    double QHigh = 0;        // highest flow, m3/h
    double C = 0;            // lowest head over the square of the flow, m/(m3/h)^2
    double D = 0;            // lowest head at no flow, m
};

// Reading many pumps: each row is decoded straight into one pump record as it comes off the query and
// handed to a visitor, so a pass holds one pump, whatever the size of the catalogue.
class KORVANE_EXPORT PumpRows {
public:
    // Calls visit for every pump whose type is exactly one of types and whose speed (rpm) is one of speeds,
    // in the order the rows were added. A stored value of the wrong kind in a column the pass reads ends it
    // with a DatabaseError.
    static void ForEach(const std::vector<std::string>& types, const std::vector<std::int32_t>& speeds,
                        PumpFields fields, const std::function<void(PumpRow&)>& visit);
    // The same for the pumps whose curve 0 ends at or beyond endFlow (m3/h, its point 4 as read) or has no
    // data: the rows of the others are passed over in the engine, before any column is decoded.
    static void ForEach(const std::vector<std::string>& types, const std::vector<std::int32_t>& speeds,
                        PumpFields fields, float endFlow, const std::function<void(PumpRow&)>& visit);
    // The same, where the file holds an up-to-date envelope index, for the pumps whose water envelope may
    // hold the duty point (Q, H): a superset of those for which IsInside holds at water, in the same order.
    // False, having visited nothing, when the file holds no such index.
    static bool ForEachInWaterEnvelope(const std::vector<std::string>& types, const std::vector<std::int32_t>& speeds,
                                       PumpFields fields, float Q, float H, const std::function<void(PumpRow&)>& visit);

    // The same, where the file holds an up-to-date envelope index with its reach boxes, for the pumps with a
    // reach box that meets a window of their own catalogue speed: a superset of those whose largest impeller,
    // scaled by the affinity laws, reaches a point of one of the windows at water, in the same order. False,
    // having visited nothing, when the file holds no such index. Before the first visit `rows`, where given,
    // receives the number of rows it may hand over at most.
    static bool ForEachInReach(const std::vector<std::string>& types, const std::vector<std::int32_t>& speeds,
                               PumpFields fields, const std::vector<sReachWindow>& windows,
                               const std::function<void(PumpRow&)>& visit, std::size_t* rows = nullptr);

private:
    // The rows of a pass: the statement's, or with `only` the rowids it lists (ascending, each with a speed
    // its row must have; a rowid may come once for each of several speeds).
    static void Visit(PumpRow::Pass& pass, const std::vector<std::string>& types,
                      const std::vector<std::int32_t>& speeds, const std::function<void(PumpRow&)>& visit,
                      const std::vector<std::pair<std::int64_t, std::int32_t>>* only = nullptr);
};

}  // namespace korvane
