#pragma once

// Internal to the catalogue access layer: the index of the pumps' water envelopes, an R*Tree of boxes in
// (flow, head) that each hold every water duty point a pump's envelope test can accept. It only ever leaves
// out pumps that the test would refuse, so a selection through it finds what a pass over every row finds.
// Beside it, a second R*Tree bounds from above what the largest impeller reaches, for the variable-speed
// search, which tests the envelope of a pump scaled to another speed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane::detail::sqlite {
class Connection;
}

namespace korvane::detail::envelopes {

// Boxes per pump: the flow range is cut into this many slices, each with its own head range.
constexpr std::int64_t kSlices = 4;

struct Box {
    float qMin, qMax, hMin, hMax;
};

// Boxes that hold every point (Q, H) for which IsInside holds at water; none when no point can pass.
// Exported for the test that holds the boxes against the envelope test.
KORVANE_EXPORT std::vector<Box> WaterBoxes(const sPump& pump);
// Boxes, open below, that hold every water point (Q, H) with 0 <= Q <= the end flow of the largest curve and H
// under the higher of the largest and the smallest curve at Q (one curve with data serves as both), widened
// well beyond what scaling the curves to another speed and testing them there in floats can be off by. A
// variable-speed search of the largest impeller accepts a speed only where the duty point, scaled back to the
// catalogue speed, is such a point.
KORVANE_EXPORT std::vector<Box> ReachBoxes(const sPump& pump);

// The boxes of one pump row in the two trees.
struct RowBoxes {
    std::vector<Box> water;  // envelope boxes
    std::vector<Box> reach;  // boxes of the largest impeller's reach
};

// Whether the engine has the R*Tree module.
bool Available();
// Whether the file has the index tables and their triggers (up to date or not).
bool Present(const sqlite::Connection& connection);
// Whether the index is present, of this layout (with the reach boxes) and up to date with every pump row;
// with `waterOnly`, an index of the layout before the reach boxes also counts, for its envelope boxes.
bool Fresh(const sqlite::Connection& connection, bool waterOnly = false);
// Creates the empty index tables and triggers where missing; the index is stale until marked fresh.
void Create(const sqlite::Connection& connection);
// Empties the index.
void Clear(const sqlite::Connection& connection);
// The boxes to store for a pump row: an unreadable row (nullopt) gets one in each tree that holds every point.
RowBoxes BoxesOf(const std::optional<sPump>& pump);
// Stores the boxes of one pump row, first removing those it had when `replace` is set.
void Store(const sqlite::Connection& connection, std::int64_t row, const RowBoxes& boxes, bool replace);
// Removes the boxes of one pump row.
void Drop(const sqlite::Connection& connection, std::int64_t row);
// Marks the index as up to date with the pump rows, after they were written in the same transaction.
void MarkFresh(const sqlite::Connection& connection);

// The statement text that selects the pump rows (rowid ascending) whose boxes hold (?1, ?2), given the
// columns to read after the rowid.
std::string RowsSql(const std::string& columns);
// Makes the reach query known to a connection, once for each: the statement of ReachIdsSql needs it. False
// when the engine refuses it.
bool PrepareReachQuery(const sqlite::Connection& connection);
// The statement text that selects the box ids (pump rowid times kSlices plus the slice) of the reach boxes
// that hold a point (q, h) with q from ?1 to ?2 and h at least ?3 q^2 + ?4.
std::string ReachIdsSql();

}  // namespace korvane::detail::envelopes
