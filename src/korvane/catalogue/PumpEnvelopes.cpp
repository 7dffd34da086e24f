#include "korvane/catalogue/detail/PumpEnvelopes.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "korvane/catalogue/detail/SqlConnection.hpp"

namespace korvane::detail::envelopes {

namespace {

// Bumped whenever the boxes are drawn differently, so that a file indexed by another layout is not trusted.
// Layout 1 had the envelope boxes alone, drawn as they are now: they still serve the fixed-speed selection.
constexpr std::int64_t kLayout = 2;
constexpr const char* kWaterLayouts = "1, 2";

// Each slice of the flow range is bounded piece by piece, so that the head bounds stay close to the curves.
constexpr int kPieces = 32;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The float at or below x, and at or above x: the stored box never ends inside the exact bound.
float Down(double x) {
    float f = static_cast<float>(x);
    if (static_cast<double>(f) > x) f = std::nextafter(f, -kInfinity);
    return f;
}
float Up(double x) {
    float f = static_cast<float>(x);
    if (static_cast<double>(f) < x) f = std::nextafter(f, kInfinity);
    return f;
}

float F(double x) {
    return static_cast<float>(x);
}

struct Range {
    double lo;
    double hi;
};

// The range of the head quartic c (c[0] for Q^4 down to c[4]) over flows a to b (0 <= a <= b), term by term,
// since each power of a flow of at least 0 grows with it; widened well past what evaluating it in floats
// can be off by (a few units in the last place of the largest term).
Range QuarticRange(const std::array<float, 5>& c, double a, double b) {
    Range r{0, 0};
    double magnitude = 0;
    double pa = 1;  // a and b to the power of the term, from the constant term up
    double pb = 1;
    for (int k = 4; k >= 0; --k) {
        const double coefficient = c[static_cast<std::size_t>(k)];
        const double x = coefficient * pa;
        const double y = coefficient * pb;
        r.lo += std::min(x, y);
        r.hi += std::max(x, y);
        magnitude += std::abs(coefficient) * pb;
        pa *= a;
        pb *= b;
    }
    const double margin = 1e-5 * magnitude + 1e-6;
    return {r.lo - margin, r.hi + margin + 1e-6 * (r.hi - r.lo)};
}

bool AllFinite(const std::array<float, 5>& values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

const std::vector<Box>& Everywhere() {
    static const std::vector<Box> box = {{-kInfinity, kInfinity, -kInfinity, kInfinity}};
    return box;
}

// The first column of the first row of a statement (0 when there is none). Inside a transaction or read
// scope the prepared statement is kept with the session's, since an import asks these for every row.
std::int64_t Scalar(const sqlite::Connection& connection, const std::string& sql) {
    sqlite::Connection::Session& session = sqlite::Connection::active;
    const bool kept = connection.Db() != nullptr && connection.Db() == session.db;
    sqlite3_stmt* stmt = nullptr;
    if (kept) {
        auto found = session.statements.find(sql);
        if (found == session.statements.end())
            found = session.statements.emplace(sql, connection.Prepare(sql, {})).first;
        stmt = found->second;
        sqlite3_reset(stmt);
    } else {
        stmt = connection.Prepare(sql, {});
    }
    const int rc = sqlite3_step(stmt);
    const std::int64_t value = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    if (kept)
        sqlite3_reset(stmt);
    else
        sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) connection.Fail();
    return value;
}

const char* const kTriggers[] = {"PumpEnvelopesOnInsert", "PumpEnvelopesOnUpdate", "PumpEnvelopesOnDelete"};
const char* const kEvents[] = {"INSERT", "UPDATE", "DELETE"};

}  // namespace

std::vector<Box> WaterBoxes(const sPump& pump) {
    // What IsInside tests at water: 0 <= Q <= the end flow of the largest curve, H on or above the line
    // joining the two curve ends, and H between the heads of the largest and the smallest curve at Q.
    const std::int32_t hi = pump.GetLargestCurve();
    const std::int32_t lo = pump.GetSmallestCurve();
    if (hi >= lo) return {};
    const sPumpCurve& largest = pump.pumpCurves[static_cast<std::size_t>(hi)];
    const sPumpCurve& smallest = pump.pumpCurves[static_cast<std::size_t>(lo)];
    const float Q0e = largest.Q[4];
    const float H0e = largest.H[4];
    const float Q4e = smallest.Q[4];
    const float H4e = smallest.H[4];
    // A value that is no finite number makes the tests fall through in ways not worth bounding.
    if (!std::isfinite(Q0e) || !std::isfinite(H0e) || !std::isfinite(Q4e) || !std::isfinite(H4e) ||
        !AllFinite(largest.Coeff) || !AllFinite(smallest.Coeff))
        return Everywhere();
    if (Q0e < 0.0f) return {};
    // The end line as the test computes it; one that is no finite line bounds nothing.
    const float k = F((static_cast<double>(H0e) - H4e) / (static_cast<double>(Q0e) - Q4e));
    const float b = F(H0e - static_cast<double>(k) * Q0e);
    const bool line = std::isfinite(k) && std::isfinite(b);

    std::vector<Box> boxes;
    for (std::int64_t s = 0; s < kSlices; ++s) {
        const double from = static_cast<double>(Q0e) * static_cast<double>(s) / kSlices;
        const double to = s + 1 == kSlices ? static_cast<double>(Q0e) : static_cast<double>(Q0e) * (s + 1) / kSlices;
        double hMin = std::numeric_limits<double>::infinity();
        double hMax = -std::numeric_limits<double>::infinity();
        for (int p = 0; p < kPieces; ++p) {
            const double a = from + (to - from) * p / kPieces;
            const double z = p + 1 == kPieces ? to : from + (to - from) * (p + 1) / kPieces;
            const Range rLo = QuarticRange(smallest.Coeff, a, z);
            const Range rHi = QuarticRange(largest.Coeff, a, z);
            double low = std::min(rLo.lo, rHi.lo);
            const double high = std::max(rLo.hi, rHi.hi);
            if (line) {
                const double k0 = static_cast<double>(k) * a + b;
                const double k1 = static_cast<double>(k) * z + b;
                const double margin = 1e-5 * (std::abs(static_cast<double>(k)) * z + std::abs(b)) + 1e-6;
                low = std::max(low, std::min(k0, k1) - margin);
            }
            if (low > high) continue;
            hMin = std::min(hMin, low);
            hMax = std::max(hMax, high);
        }
        if (hMin > hMax) continue;
        const float qLow = s == 0 ? 0.0f : Down(from * (1 - 1e-6));
        boxes.push_back({qLow, Up(to * (1 + 1e-6) + 1e-9), Down(hMin), Up(hMax)});
    }
    return boxes;
}

std::vector<Box> ReachBoxes(const sPump& pump) {
    const sPumpCurve& largest = pump.pumpCurves[static_cast<std::size_t>(pump.GetLargestCurve())];
    const sPumpCurve& smallest = pump.pumpCurves[static_cast<std::size_t>(pump.GetSmallestCurve())];
    const float Q0e = largest.Q[4];
    if (!std::isfinite(Q0e) || !AllFinite(largest.Coeff) || !AllFinite(smallest.Coeff)) return Everywhere();
    if (Q0e < 0.0f) return {};
    // Against the search at another speed: each scaled coefficient is one rounding off (2^-24) and the head
    // is evaluated in floats, a few more; the envelope test's t and the tolerance of the head met at the
    // catalogue speed (1e-5 of it) come on top. Each is far below these margins, relative to the size of the
    // quartic's terms and to the head.
    constexpr double kTerms = 1e-4;
    constexpr double kHead = 1e-4;
    std::vector<Box> boxes;
    for (std::int64_t s = 0; s < kSlices; ++s) {
        const double from = static_cast<double>(Q0e) * static_cast<double>(s) / kSlices;
        const double to = s + 1 == kSlices ? static_cast<double>(Q0e) : static_cast<double>(Q0e) * (s + 1) / kSlices;
        double hMax = -std::numeric_limits<double>::infinity();
        for (int p = 0; p < kPieces; ++p) {
            const double a = from + (to - from) * p / kPieces;
            // The boxes of neighbouring slices overlap by a millionth of their flows: bound a little beyond.
            const double z = (p + 1 == kPieces ? to : from + (to - from) * (p + 1) / kPieces) * (1 + 2e-6);
            double magnitude = 0;
            for (const auto* c : {&largest.Coeff, &smallest.Coeff}) {
                double power = 1;
                for (int k = 4; k >= 0; --k, power *= z) magnitude += std::abs(static_cast<double>((*c)[k])) * power;
            }
            const double high = std::max(QuarticRange(largest.Coeff, a, z).hi, QuarticRange(smallest.Coeff, a, z).hi);
            hMax = std::max(hMax, high + kTerms * magnitude + 1e-6);
        }
        const float qLow = s == 0 ? 0.0f : Down(from * (1 - 1e-6));
        boxes.push_back({qLow, Up(to * (1 + 1e-6) + 1e-9), -kInfinity, Up(hMax + kHead * std::abs(hMax))});
    }
    return boxes;
}

bool Available() {
    return sqlite3_compileoption_used("ENABLE_RTREE") == 1;
}

namespace {

bool PresentWith(const sqlite::Connection& connection, bool reaches) {
    std::string sql =
        "SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name IN ('PumpEnvelopes', "
        "'PumpEnvelopeState'" +
        std::string(reaches ? ", 'PumpReaches'" : "") + ")) OR (type = 'trigger' AND tbl_name = 'Pumps' AND name IN (";
    for (const char* name : kTriggers) sql += std::string(name == kTriggers[0] ? "'" : ", '") + name + "'";
    return Scalar(connection, sql + "))") == (reaches ? 6 : 5);
}

}  // namespace

bool Present(const sqlite::Connection& connection) {
    return PresentWith(connection, false);
}

bool Fresh(const sqlite::Connection& connection, bool waterOnly) {
    if (!Available()) return false;
    // Within one transaction or read scope the layout of the file is looked up once; the state row, which
    // every pump write changes, is read each time.
    sqlite::Connection::Session& session = sqlite::Connection::active;
    const bool inSession = connection.Db() != nullptr && connection.Db() == session.db;
    const std::string present =
        waterOnly ? "-- envelope index tables present" : "-- envelope index tables with reaches present";
    if (!inSession || !session.ranOnce.contains(present)) {
        if (!PresentWith(connection, !waterOnly)) return false;
        if (inSession) session.ranOnce.insert(present);
    }
    // Rows renumbered behind the triggers' back (as a VACUUM of a file with deleted pumps does) show in the
    // last rowid, which the index remembers from its last write.
    const std::string layouts =
        waterOnly ? std::string(" IN (") + kWaterLayouts + ")" : " = " + std::to_string(kLayout);
    return Scalar(connection, "SELECT count(*) FROM PumpEnvelopeState WHERE Layout" + layouts +
                                  " AND Fresh = 1 AND LastRow = (SELECT coalesce(max(rowid), 0) FROM Pumps)") == 1 &&
           Scalar(connection, "SELECT count(*) FROM PumpEnvelopeState") == 1;
}

void Create(const sqlite::Connection& connection) {
    connection.Execute("CREATE VIRTUAL TABLE IF NOT EXISTS PumpEnvelopes USING rtree(id, qMin, qMax, hMin, hMax)");
    connection.Execute("CREATE TABLE IF NOT EXISTS PumpEnvelopeState (Layout int, Fresh int, LastRow int)");
    connection.Execute(
        "INSERT INTO PumpEnvelopeState (Layout, Fresh, LastRow) SELECT 0, 0, 0 WHERE NOT EXISTS "
        "(SELECT 1 FROM PumpEnvelopeState)");
    connection.Execute("CREATE VIRTUAL TABLE IF NOT EXISTS PumpReaches USING rtree(id, qMin, qMax, hMin, hMax)");
    // Every change of a pump row, by whichever program, marks the index stale in the change's own
    // transaction; only a writer that also mends the index marks it fresh again.
    for (std::size_t i = 0; i < 3; ++i)
        connection.Execute(std::string("CREATE TRIGGER IF NOT EXISTS ") + kTriggers[i] + " AFTER " + kEvents[i] +
                           " ON Pumps BEGIN UPDATE PumpEnvelopeState SET Fresh = 0; END");
}

void Clear(const sqlite::Connection& connection) {
    connection.Execute("DELETE FROM PumpEnvelopes");
    connection.Execute("DELETE FROM PumpReaches");
}

void Drop(const sqlite::Connection& connection, std::int64_t row) {
    for (std::int64_t s = 0; s < kSlices; ++s) {
        connection.Execute("DELETE FROM PumpEnvelopes WHERE id = ?", {row * kSlices + s});
        connection.Execute("DELETE FROM PumpReaches WHERE id = ?", {row * kSlices + s});
    }
}

RowBoxes BoxesOf(const std::optional<sPump>& pump) {
    if (!pump) return {Everywhere(), Everywhere()};
    return {WaterBoxes(*pump), ReachBoxes(*pump)};
}

void Store(const sqlite::Connection& connection, std::int64_t row, const RowBoxes& boxes, bool replace) {
    if (replace) Drop(connection, row);
    const auto insert = [&](const std::string& table, const std::vector<Box>& list) {
        for (std::size_t s = 0; s < list.size(); ++s) {
            const Box& box = list[s];
            connection.Execute(
                "INSERT INTO " + table + " (id, qMin, qMax, hMin, hMax) VALUES (?, ?, ?, ?, ?)",
                {row * kSlices + static_cast<std::int64_t>(s), static_cast<double>(box.qMin),
                 static_cast<double>(box.qMax), static_cast<double>(box.hMin), static_cast<double>(box.hMax)});
        }
    };
    insert("PumpEnvelopes", boxes.water);
    insert("PumpReaches", boxes.reach);
}

void MarkFresh(const sqlite::Connection& connection) {
    connection.Execute("UPDATE PumpEnvelopeState SET Layout = " + std::to_string(kLayout) +
                       ", Fresh = 1, LastRow = (SELECT coalesce(max(rowid), 0) FROM Pumps)");
}

std::string RowsSql(const std::string& columns) {
    return "SELECT rowid" + columns + " FROM Pumps WHERE rowid IN (SELECT id / " + std::to_string(kSlices) +
           " FROM PumpEnvelopes WHERE qMin <= ?1 AND qMax >= ?1 AND hMin <= ?2 AND hMax >= ?2) ORDER BY rowid";
}

namespace {

// Whether a box (or a node of the tree, which holds its boxes) may hold a point of the reach query's region:
// q from aParam[0] to aParam[1], h at least aParam[2] q^2 + aParam[3]. The lowest head of the region over the
// box's flows is at one end of them; it is widened beyond the rounding of computing it in double.
int ReachGeometry(sqlite3_rtree_geometry* query, int count, sqlite3_rtree_dbl* box, int* meets) {
    if (query->nParam != 4 || count != 4) return SQLITE_ERROR;
    const double* p = query->aParam;
    const double qa = std::max(box[0], p[0]);
    const double qb = std::min(box[1], p[1]);
    if (qa > qb) {
        *meets = 0;
        return SQLITE_OK;
    }
    const double c = p[2];
    const double lowest = (c >= 0 ? c * qa * qa : c * qb * qb) + p[3];
    *meets = lowest - 1e-9 * std::abs(lowest) <= box[3] ? 1 : 0;
    return SQLITE_OK;
}

}  // namespace

bool PrepareReachQuery(const sqlite::Connection& connection) {
    sqlite::Connection::Session& session = sqlite::Connection::active;
    const bool inSession = connection.Db() != nullptr && connection.Db() == session.db;
    static const std::string kKnown = "-- reach query known";
    if (inSession && session.ranOnce.contains(kKnown)) return true;
    if (sqlite3_rtree_geometry_callback(connection.Db(), "korvane_reach", ReachGeometry, nullptr) != SQLITE_OK)
        return false;
    if (inSession) session.ranOnce.insert(kKnown);
    return true;
}

std::string ReachIdsSql() {
    return "SELECT id FROM PumpReaches WHERE id MATCH korvane_reach(?1, ?2, ?3, ?4)";
}

}  // namespace korvane::detail::envelopes
