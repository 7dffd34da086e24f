#include "korvane/catalogue/PumpRows.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include "korvane/Error.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/catalogue/detail/PumpCurveColumns.hpp"
#include "korvane/catalogue/detail/PumpEnvelopes.hpp"
#include "korvane/catalogue/detail/SqlConnection.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

// One float column of a pump row and the curve element it fills.
struct CurveColumn {
    std::string Name;
    std::size_t Curve;
    const PumpCurveField* Field;
    std::int32_t K;
};

// The fields of curves 0 and 4 that the envelope test reads.
bool InEnvelope(std::size_t curve, std::string_view field) {
    constexpr std::array<std::string_view, 6> kFields = {"Q", "H", "Coeff", "QBEP", "HBEP", "BEP"};
    return (curve == 0 || curve == 4) && std::find(kFields.begin(), kFields.end(), field) != kFields.end();
}

// The read curve columns of one statement of a pass: those read with the row (first) or those of the rest.
std::vector<CurveColumn> CurveColumns(PumpFields fields, bool first) {
    std::vector<CurveColumn> columns;
    for (std::size_t c = 0; c < 5; ++c) {
        const std::string prefix = "Curve" + std::to_string(c) + "_";
        for (const PumpCurveField& field : kPumpCurveFields) {
            sPumpCurve probe;
            if (field.Target(probe, 0) == nullptr) continue;  // Efficiency: never read
            if ((fields == PumpFields::All || InEnvelope(c, field.Name)) != first) continue;
            for (std::int32_t k = 0; k < field.Count; ++k)
                columns.push_back({field.ColumnName(prefix, k), c, &field, k});
        }
    }
    return columns;
}

// The identity columns read after Type and Speed, in this order.
constexpr std::array<std::string_view, 5> kOtherIdentity = {"Model1", "Model2", "Size1", "Size2", "sufix"};

std::string List(const std::vector<CurveColumn>& columns) {
    std::string list;
    for (const CurveColumn& column : columns) list += ", " + SqlQuery::QuoteName(column.Name);
    return list;
}

// Where the row's first curve columns land: the SQL function korvane_floats narrows each value straight into
// its field as the engine hands the row to it, so no value is fetched column by column through the API.
struct FloatSink {
    float* const* targets = nullptr;
    int failed = -1;  // the first column that holds no number, or -1
    bool failedNull = false;
};

constexpr int kSinkParameter = 9;      // the statement parameter that carries the sink
constexpr std::size_t kPerCall = 100;  // columns to one call: the engine allows at most 127 arguments

// korvane_floats(sink, first, value...): the values of the columns from position `first` of the row's list.
void FloatsFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    auto* sink = static_cast<FloatSink*>(sqlite3_value_pointer(argv[0], "korvane-floats"));
    if (sink != nullptr && sink->targets != nullptr) {
        const int first = sqlite3_value_int(argv[1]);
        for (int i = 2; i < argc; ++i) {
            sqlite3_value* value = argv[i];
            const int kind = sqlite3_value_type(value);
            if (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER) {
                *sink->targets[first + i - 2] = static_cast<float>(sqlite3_value_double(value));
            } else if (sink->failed < 0) {
                sink->failed = first + i - 2;
                sink->failedNull = kind == SQLITE_NULL;
            }
        }
    }
    sqlite3_result_null(context);
}

std::string FloatsCalls(const std::vector<CurveColumn>& columns) {
    std::string calls;
    for (std::size_t from = 0; from < columns.size(); from += kPerCall) {
        calls += ", korvane_floats(?" + std::to_string(kSinkParameter) + ", " + std::to_string(from);
        for (std::size_t n = from; n < std::min(columns.size(), from + kPerCall); ++n)
            calls += ", " + SqlQuery::QuoteName(columns[n].Name);
        calls += ")";
    }
    return calls;
}

std::string OtherIdentityList() {
    std::string list;
    for (std::string_view name : kOtherIdentity) list += (list.empty() ? "" : ", ") + SqlQuery::QuoteName(name);
    return list;
}

// The two statements of a pass and their columns; the same for every pass of one kind.
struct PassLayout {
    std::vector<CurveColumn> first;  // curve columns read with the row
    std::vector<CurveColumn> rest;   // curve columns read by ReadAll
    std::string rowsSql;             // rowid, Type, Speed[, the other identity columns], first
    std::string restSql;             // the other identity columns and rest, of one rowid
    std::string indexedSql;          // as rowsSql, for the rows whose envelope boxes hold (?1, ?2)
    std::string listedSql;           // as rowsSql, for the rows whose rowids the JSON array ?1 lists

    explicit PassLayout(PumpFields fields) : first(CurveColumns(fields, true)), rest(CurveColumns(fields, false)) {
        std::string columns = ", \"Type\", \"Speed\"";
        if (fields == PumpFields::All) columns += ", " + OtherIdentityList();
        columns += FloatsCalls(first);
        indexedSql = envelopes::RowsSql(columns);
        listedSql =
            "SELECT rowid" + columns + " FROM Pumps WHERE rowid IN (SELECT value FROM json_each(?1)) ORDER BY rowid";
        rowsSql = "SELECT rowid" + columns;
        // A value that is not a number passes, so that reading it fails as it would without the condition;
        // so does a curve 0 that may have no data (every coefficient narrows to 0 or nearly).
        rowsSql += " FROM Pumps WHERE coalesce(\"Curve0_Q4\" >= ?1, 1)";
        for (int k = 0; k < 5; ++k)
            rowsSql +=
                std::string(k == 0 ? " OR (" : " AND ") + "abs(\"Curve0_Coeff" + std::to_string(k) + "\") < 1e-30";
        rowsSql += ")";
        restSql = "SELECT " + OtherIdentityList() + List(rest) + " FROM Pumps WHERE rowid = ?";
    }

    static const PassLayout& Of(PumpFields fields) {
        static const PassLayout envelope(PumpFields::Envelope);
        static const PassLayout all(PumpFields::All);
        return fields == PumpFields::All ? all : envelope;
    }
};

sqlite3_stmt* Prepare(const sqlite::Connection& connection, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(connection.Db(), sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
        connection.Fail();
    return stmt;
}

// The float columns from position `from` on, each stored double narrowed to 32 bits straight into its field;
// only a value that is no number takes the general path, which names the column in its error.
void ReadFloats(sqlite3_stmt* stmt, int from, const std::vector<CurveColumn>& columns,
                const std::vector<float*>& targets) {
    for (std::size_t n = 0; n < targets.size(); ++n) {
        const int i = from + static_cast<int>(n);
        // Through the value itself: the column calls would check the connection's state on every call.
        sqlite3_value* value = sqlite3_column_value(stmt, i);
        const int kind = sqlite3_value_type(value);
        if (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER)
            *targets[n] = static_cast<float>(sqlite3_value_double(value));
        else
            *targets[n] = sqlite::ColumnValue(stmt, i).ToFloat(columns[n].Name);
    }
}

// Model1, Model2, Size1, Size2 and sufix from position `from` on.
void ReadOtherIdentity(sqlite3_stmt* stmt, int from, sPump& pump) {
    pump.model1 = sqlite::ColumnValue(stmt, from).ToInt32("Model1");
    pump.model2 = sqlite::ColumnValue(stmt, from + 1).ToInt32("Model2");
    pump.size1 = sqlite::ColumnValue(stmt, from + 2).ToInt32("Size1");
    pump.size2 = sqlite::ColumnValue(stmt, from + 3).ToInt32("Size2");
    pump.suffix = sqlite::ColumnValue(stmt, from + 4).ToText("sufix");
}

std::vector<float*> Targets(const std::vector<CurveColumn>& columns, sPump& pump) {
    std::vector<float*> targets;
    targets.reserve(columns.size());
    for (const CurveColumn& column : columns)
        targets.push_back(column.Field->Target(pump.pumpCurves[column.Curve], column.K));
    return targets;
}

}  // namespace

struct PumpRow::Pass {
    sqlite::Connection connection;
    PumpFields fields;
    const PassLayout& layout;
    sqlite3_stmt* rows = nullptr;
    sqlite3_stmt* rest = nullptr;  // prepared when a row is first read in full
    std::vector<float*> firstTargets;
    std::vector<float*> restTargets;
    FloatSink sink;

    // Which rows the pass steps through.
    enum class Source { Every, Indexed, Listed };

    Pass(sqlite::Connection c, PumpFields f, Source source)
        : connection(std::move(c)), fields(f), layout(PassLayout::Of(f)) {
        // Refused while a statement of an enclosing pass runs on the same connection, which has it already;
        // a connection truly without it fails to prepare the statement below.
        sqlite3_create_function(connection.Db(), "korvane_floats", -1, SQLITE_UTF8, nullptr, FloatsFunction, nullptr,
                                nullptr);
        rows = Prepare(connection, source == Source::Indexed  ? layout.indexedSql
                                   : source == Source::Listed ? layout.listedSql
                                                              : layout.rowsSql);
        sqlite3_bind_pointer(rows, kSinkParameter, &sink, "korvane-floats", nullptr);
    }
    ~Pass() {
        sqlite3_finalize(rows);
        sqlite3_finalize(rest);
    }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    [[noreturn]] void StepFailed(sqlite3_stmt* stmt) const {
        std::string message = sqlite3_errmsg(connection.Db());
        sqlite3_reset(stmt);
        throw DatabaseError(connection.Path(), message);
    }
};

PumpRow::PumpRow(Pass& pass) : pass_(pass) {
    pass.firstTargets = Targets(pass.layout.first, pump_);
    pass.restTargets = Targets(pass.layout.rest, pump_);
    pass.sink.targets = pass.firstTargets.data();
}

const sPump& PumpRow::ReadAll() {
    if (complete_) return pump_;
    if (pass_.rest == nullptr) pass_.rest = Prepare(pass_.connection, pass_.layout.restSql);
    sqlite3_stmt* stmt = pass_.rest;
    sqlite3_reset(stmt);
    sqlite3_bind_int64(stmt, 1, position_);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW) {
        if (rc == SQLITE_DONE)
            throw DatabaseError(pass_.connection.Path(), "the pump row " + std::to_string(position_) + " is gone");
        pass_.StepFailed(stmt);
    }
    ReadOtherIdentity(stmt, 0, pump_);
    ReadFloats(stmt, static_cast<int>(kOtherIdentity.size()), pass_.layout.rest, pass_.restTargets);
    sqlite3_reset(stmt);
    complete_ = true;
    return pump_;
}

void PumpRows::ForEach(const std::vector<std::string>& types, const std::vector<std::int32_t>& speeds,
                       PumpFields fields, const std::function<void(PumpRow&)>& visit) {
    ForEach(types, speeds, fields, -std::numeric_limits<float>::infinity(), visit);
}

void PumpRows::Visit(PumpRow::Pass& pass, const std::vector<std::string>& types,
                     const std::vector<std::int32_t>& speeds, const std::function<void(PumpRow&)>& visit,
                     const std::vector<std::pair<std::int64_t, std::int32_t>>* only) {
    PumpRow row(pass);
    sPump& pump = row.pump_;
    sqlite3_stmt* stmt = pass.rows;
    const PumpFields fields = pass.fields;
    std::size_t next = 0;  // in `only`: the first entry of a row not yet read
    for (;;) {
        pass.sink.failed = -1;
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) pass.StepFailed(stmt);
        pump.type = sqlite::ColumnValue(stmt, 1).ToText("Type");
        pump.speed = sqlite::ColumnValue(stmt, 2).ToInt32("Speed");
        if (only != nullptr) {
            const std::int64_t at = sqlite3_column_int64(stmt, 0);
            while (next < only->size() && (*only)[next].first < at) ++next;
            bool wanted = false;
            for (; next < only->size() && (*only)[next].first == at; ++next)
                wanted = wanted || (*only)[next].second == pump.speed;
            if (!wanted) continue;
        }
        if (std::find(types.begin(), types.end(), pump.type) == types.end() ||
            std::find(speeds.begin(), speeds.end(), pump.speed) == speeds.end())
            continue;
        row.position_ = sqlite3_column_int64(stmt, 0);
        if (fields == PumpFields::All) ReadOtherIdentity(stmt, 3, pump);
        if (pass.sink.failed >= 0) {
            const SqlValue bad = pass.sink.failedNull ? SqlValue() : SqlValue(std::string());
            (void)bad.ToFloat(pass.layout.first[static_cast<std::size_t>(pass.sink.failed)].Name);
        }
        row.complete_ = fields == PumpFields::All;
        visit(row);
    }
}

void PumpRows::ForEach(const std::vector<std::string>& types, const std::vector<std::int32_t>& speeds,
                       PumpFields fields, float endFlow, const std::function<void(PumpRow&)>& visit) {
    PumpRow::Pass pass(sqlite::Connection::Open(SqlQuery::dataBaseName), fields, PumpRow::Pass::Source::Every);
    // The engine compares the stored double; a row is kept unless its value lies below the float just under
    // endFlow, so no row whose value narrows to endFlow or more is lost.
    sqlite3_bind_double(pass.rows, 1,
                        static_cast<double>(std::nextafter(endFlow, -std::numeric_limits<float>::infinity())));
    Visit(pass, types, speeds, visit);
}

bool PumpRows::ForEachInWaterEnvelope(const std::vector<std::string>& types, const std::vector<std::int32_t>& speeds,
                                      PumpFields fields, float Q, float H, const std::function<void(PumpRow&)>& visit) {
    sqlite::Connection connection = sqlite::Connection::Open(SqlQuery::dataBaseName);
    try {
        if (!envelopes::Fresh(connection, true)) return false;
    } catch (const DatabaseError&) {
        return false;  // an index that cannot be read is as good as none
    }
    PumpRow::Pass pass(std::move(connection), fields, PumpRow::Pass::Source::Indexed);
    sqlite3_bind_double(pass.rows, 1, static_cast<double>(Q));
    sqlite3_bind_double(pass.rows, 2, static_cast<double>(H));
    Visit(pass, types, speeds, visit);
    return true;
}

bool PumpRows::ForEachInReach(const std::vector<std::string>& types, const std::vector<std::int32_t>& speeds,
                              PumpFields fields, const std::vector<sReachWindow>& windows,
                              const std::function<void(PumpRow&)>& visit, std::size_t* rows) {
    sqlite::Connection connection = sqlite::Connection::Open(SqlQuery::dataBaseName);
    // Each row whose reach boxes meet a window, with the speed of that window, in rowid order.
    std::vector<std::pair<std::int64_t, std::int32_t>> found;
    try {
        if (!envelopes::Fresh(connection) || !envelopes::PrepareReachQuery(connection)) return false;
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> ids(Prepare(connection, envelopes::ReachIdsSql()),
                                                                        sqlite3_finalize);
        for (const sReachWindow& window : windows) {
            sqlite3_reset(ids.get());
            sqlite3_bind_double(ids.get(), 1, window.QLow);
            sqlite3_bind_double(ids.get(), 2, window.QHigh);
            sqlite3_bind_double(ids.get(), 3, window.C);
            sqlite3_bind_double(ids.get(), 4, window.D);
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(ids.get())) == SQLITE_ROW)
                found.emplace_back(sqlite3_column_int64(ids.get(), 0) / envelopes::kSlices, window.Speed);
            if (rc != SQLITE_DONE) return false;
        }
    } catch (const DatabaseError&) {
        return false;  // an index that cannot be read is as good as none
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    // The rows in one statement, which walks the table once in rowid order.
    std::string list = "[";
    std::size_t distinct = 0;
    for (std::size_t i = 0; i < found.size(); ++i)
        if (i == 0 || found[i].first != found[i - 1].first) {
            list += (i == 0 ? "" : ",") + std::to_string(found[i].first);
            ++distinct;
        }
    list += "]";
    std::optional<PumpRow::Pass> pass;
    try {
        pass.emplace(std::move(connection), fields, PumpRow::Pass::Source::Listed);
    } catch (const DatabaseError&) {
        return false;  // an engine without its JSON functions: every row is read instead
    }
    sqlite3_bind_text(pass->rows, 1, list.c_str(), static_cast<int>(list.size()), SQLITE_TRANSIENT);
    if (rows != nullptr) *rows = distinct;
    Visit(*pass, types, speeds, visit, &found);
    return true;
}

}  // namespace korvane
