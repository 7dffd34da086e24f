#include "korvane/catalogue/Pumps.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <functional>
#include <limits>
#include <tuple>
#include <utility>

#include "korvane/Error.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/catalogue/SqlTable.hpp"
#include "korvane/catalogue/detail/PumpCurveColumns.hpp"
#include "korvane/catalogue/detail/PumpEnvelopes.hpp"
#include "korvane/catalogue/detail/SqlConnection.hpp"
#include "korvane/host/ComboBox.hpp"
#include "korvane/hydraulics/ShaftPower.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

constexpr std::int32_t CurveColumnCount() {
    std::int32_t n = 0;
    for (const auto& field : kPumpCurveFields) n += field.Count;
    return n;
}
static_assert(CurveColumnCount() == kPumpCurveColumnCount);

const char* const kIdentity[] = {"Type", "Model1", "Model2", "Size1", "Size2", "Speed"};
const std::string kKeyWhere = " WHERE Type = ? AND Speed = ? AND Model1 = ? AND Model2 = ? AND sufix = ?";

// A plain index on the key, so that imports and one-pump lookups find their rows without reading the
// table. It constrains nothing (several rows may share a key); a file without it is read all the same, and
// the first write that changes its pumps adds it.
const std::string kKeyIndexSql = "CREATE INDEX IF NOT EXISTS PumpsKey ON Pumps (Type, Speed, Model1, Model2, sufix)";

SqlParams KeyParams(const std::string& type, std::int32_t speed, std::int32_t model1, std::int32_t model2,
                    const std::string& suffix) {
    return {type, speed, model1, model2, suffix};
}

SqlParams IdentityParams(const sPump& pump) {
    return {pump.type, pump.model1, pump.model2, pump.size1, pump.size2, pump.speed};
}

std::string ColumnList() {
    std::string list;
    for (const std::string& name : Pumps::ColumnNames()) {
        if (!list.empty()) list += ", ";
        list += SqlQuery::QuoteName(name);
    }
    return list;
}

// Columns are read by name, so the table's own column order serves.
const std::string& SelectSql() {
    static const std::string sql = "SELECT * FROM Pumps";
    return sql;
}

// Row positions of a pump's columns, found by name on the first row of a statement and reused after it.
struct PumpOrdinals {
    std::array<std::int32_t, 7> identity;  // Type, Model1, Model2, Size1, Size2, Speed, sufix
    std::array<PumpCurveOrdinals, 5> curves;
    PumpOrdinals() {
        identity.fill(-1);
        for (auto& curve : curves) curve.fill(-1);
    }
};

SqlValue IdentityItem(const SqlReader& reader, PumpOrdinals& ordinals, std::size_t n, std::string_view name) {
    std::int32_t& ordinal = ordinals.identity[n];
    if (ordinal < 0) ordinal = reader.Ordinal(name);
    return reader.Item(ordinal);
}

sPump ReadPump(const SqlReader& reader, PumpOrdinals& ordinals) {
    sPump pump;
    pump.type = IdentityItem(reader, ordinals, 0, "Type").ToText("Type");
    pump.model1 = IdentityItem(reader, ordinals, 1, "Model1").ToInt32("Model1");
    pump.model2 = IdentityItem(reader, ordinals, 2, "Model2").ToInt32("Model2");
    pump.size1 = IdentityItem(reader, ordinals, 3, "Size1").ToInt32("Size1");
    pump.size2 = IdentityItem(reader, ordinals, 4, "Size2").ToInt32("Size2");
    pump.speed = IdentityItem(reader, ordinals, 5, "Speed").ToInt32("Speed");
    pump.suffix = IdentityItem(reader, ordinals, 6, "sufix").ToText("sufix");
    for (std::size_t i = 0; i < pump.pumpCurves.size(); ++i)
        ReadPumpCurve(reader, pump.pumpCurves[i], static_cast<std::int32_t>(i), ordinals.curves[i]);
    return pump;
}

std::vector<sPump> ReadPumps(const std::string& sql, const SqlParams& params) {
    std::vector<sPump> pumps;
    SqlReader reader = SqlQuery::ExecuteReader(sql, params);
    PumpOrdinals ordinals;
    while (reader.Read()) pumps.push_back(ReadPump(reader, ordinals));
    reader.Close();
    return pumps;
}

// A pump as a pass over the table reads it back once stored: every float through its stored form.
sPump AsStored(sPump pump) {
    for (sPumpCurve& curve : pump.pumpCurves)
        for (auto field : {&sPumpCurve::Q, &sPumpCurve::H, &sPumpCurve::Coeff})
            for (float& v : curve.*field) v = static_cast<float>(FloatStored(v));
    return pump;
}

std::vector<std::int64_t> RowsWithKey(const SqlParams& key) {
    std::vector<std::int64_t> rows;
    SqlReader reader = SqlQuery::ExecuteReader("SELECT rowid FROM Pumps" + kKeyWhere, key);
    while (reader.Read()) rows.push_back(std::get<std::int64_t>(reader.Item(0).Raw()));
    reader.Close();
    return rows;
}

// Reads every pump row for the envelope index; a row that cannot be read is handed over as nullopt, so
// that the index keeps it as a candidate and reading it fails in a selection as it does without the index.
void ForEachStoredPump(const std::function<void(std::int64_t, const std::optional<sPump>&)>& visit) {
    std::int64_t after = std::numeric_limits<std::int64_t>::min();
    for (;;) {
        try {
            SqlReader reader =
                SqlQuery::ExecuteReader("SELECT rowid, * FROM Pumps WHERE rowid > ? ORDER BY rowid", {after});
            PumpOrdinals ordinals;
            while (reader.Read()) {
                const std::int64_t row = std::get<std::int64_t>(reader.Item(0).Raw());
                const sPump pump = ReadPump(reader, ordinals);
                visit(row, pump);
                after = row;
            }
            reader.Close();
            return;
        } catch (const DatabaseError&) {
            // The row after the last one read is the unreadable one.
            const SqlValue next = SqlQuery::ExecuteObject("SELECT min(rowid) FROM Pumps WHERE rowid > ?", {after});
            if (next.IsNull()) throw;
            after = std::get<std::int64_t>(next.Raw());
            visit(after, std::nullopt);
        }
    }
}

// Fills the envelope index from every pump row and marks it fresh, creating its tables where missing.
std::int64_t IndexEnvelopes(const sqlite::Connection& connection) {
    envelopes::Create(connection);
    envelopes::Clear(connection);
    std::vector<std::pair<std::int64_t, envelopes::RowBoxes>> boxes;
    ForEachStoredPump([&boxes](std::int64_t row, const std::optional<sPump>& pump) {
        boxes.emplace_back(row, envelopes::BoxesOf(pump));
    });
    for (const auto& [row, rowBoxes] : boxes) envelopes::Store(connection, row, rowBoxes, false);
    envelopes::MarkFresh(connection);
    return static_cast<std::int64_t>(boxes.size());
}

// What a write does to the rows it changes: `stored` is the pump every such row holds afterwards (none
// for a delete); `key` selects the rows an update or delete changes (none for an add).
struct Written {
    std::optional<sPump> stored;
    std::optional<SqlParams> key;
};

// Runs one write of pump rows. When it changes rows, the key index is added where the file lacks it, in the
// same transaction and once in it: an import writes thousands of rows in one. The envelope index is kept
// in the same transaction: mended row by row when it was up to date, rebuilt (or added) when it was not.
void Write(const std::string& sql, const SqlParams& params, const Written& written) {
    SqlTransaction transaction(SqlQuery::dataBaseName);
    const sqlite::Connection connection = sqlite::Connection::Open(SqlQuery::dataBaseName);
    const bool available = envelopes::Available();
    const bool fresh = available && envelopes::Fresh(connection);
    std::vector<std::int64_t> rows;
    if (fresh && written.key) rows = RowsWithKey(*written.key);
    connection.Execute(sql, params);
    if (sqlite3_changes(connection.Db()) > 0) {
        connection.ExecuteOnce(kKeyIndexSql);
        if (fresh) {
            if (!written.key) rows.push_back(sqlite3_last_insert_rowid(connection.Db()));
            const envelopes::RowBoxes boxes =
                written.stored ? envelopes::BoxesOf(AsStored(*written.stored)) : envelopes::RowBoxes{};
            // A new row has no boxes yet: an up-to-date index holds none of a row that does not exist.
            for (std::int64_t row : rows) {
                if (written.stored)
                    envelopes::Store(connection, row, boxes, written.key.has_value());
                else
                    envelopes::Drop(connection, row);
            }
            envelopes::MarkFresh(connection);
        } else if (available) {
            IndexEnvelopes(connection);
        }
    }
    transaction.Commit();
}

std::optional<std::int32_t> ParseInt(const std::string& text) {
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Fills the list with the distinct texts of one model number, in pump order.
void FillModels(ComboBox& combo, const std::vector<sPump>& pumps, std::int32_t sPump::*model) {
    const std::string remembered = combo.Text();
    combo.Clear();
    std::vector<std::string> items;
    std::int32_t noted = -1;
    for (const sPump& pump : pumps) {
        std::string item = std::to_string(pump.*model);
        if (std::find(items.begin(), items.end(), item) != items.end()) continue;
        items.push_back(item);
        combo.AddItem(item);
        if (item == remembered) noted = static_cast<std::int32_t>(items.size()) - 1;
    }
    combo.SetSelectedIndex(noted);
    if (noted < 0) combo.SetText("");
    if (remembered.empty() && !items.empty()) combo.SetSelectedIndex(0);
}

}  // namespace

SqlTable Pumps::Definition(const std::string& conString) {
    SqlTable table(conString, "Pumps");
    table.AddColumn("Type", "nvarchar(128)");
    for (const char* name : {"Model1", "Model2", "Size1", "Size2", "Speed"}) table.AddColumn(name, "int");
    for (std::int32_t i = 0; i < 5; ++i) SqlAddPumpCurve(table, i);
    table.AddColumn("sufix", "nvarchar(128)");
    return table;
}

const std::vector<std::string>& Pumps::ColumnNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        const SqlTable table = Definition("");
        for (const auto& column : table.Columns()) list.push_back(column.first);
        return list;
    }();
    return names;
}

void Pumps::SqlAddPumpCurve(SqlTable& table, std::int32_t i) {
    const std::string prefix = "Curve" + std::to_string(i) + "_";
    for (const PumpCurveField& field : kPumpCurveFields) {
        if (field.IsScalar())
            table.AddColumn(prefix + std::string(field.Name), "float");
        else
            table.AddSeries(prefix + std::string(field.Name), 0, field.Count - 1, "float");
    }
}

void Pumps::CreateTable(const std::string& conString) {
    Definition(conString).Create();
    sqlite::Connection::Open(SqlQuery::PathFromConString(conString)).Execute(kKeyIndexSql);
}

std::optional<sPump> Pumps::GetDetails(const std::string& type, std::int32_t speed, std::int32_t model1,
                                       std::int32_t model2, const std::string& suffix) {
    std::vector<sPump> rows =
        ReadPumps(SelectSql() + kKeyWhere + " ORDER BY rowid", KeyParams(type, speed, model1, model2, suffix));
    if (rows.empty()) return std::nullopt;
    return std::move(rows.back());
}

std::optional<sPump> Pumps::ReadDetails(const std::string& pumpName) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t dash = pumpName.find('-', start);
        parts.push_back(pumpName.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    if (parts.size() < 4) return std::nullopt;
    auto model1 = ParseInt(parts[1]);
    auto model2 = ParseInt(parts[2]);
    std::string suffix = parts.size() == 5 ? parts[3] : std::string();
    auto speed = ParseInt(parts.size() == 5 ? parts[4] : parts[3]);
    if (!model1 || !model2 || !speed) return std::nullopt;
    return GetDetails(parts[0], *speed, *model1, *model2, suffix);
}

std::optional<sPump> Pumps::GetDetails(const std::string& pumpName) {
    // A name from the host's lists; whatever goes wrong simply means there is no such pump.
    try {
        return ReadDetails(pumpName);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::vector<sPump> Pumps::GetAllDetails() {
    // Sorting in the engine would copy every one of the 357 values of each row into its sorter; the rows
    // are read in the order added instead and put in order here. Every row read has a text Type and whole
    // numbers, so comparing the bytes of Type and then the numbers, keeping the order added for equal keys,
    // is the engine's ORDER BY Type, Speed, Model1, Model2, rowid.
    std::vector<sPump> rows = ReadPumps(SelectSql() + " ORDER BY rowid", {});
    std::vector<std::size_t> order(rows.size());
    for (std::size_t n = 0; n < order.size(); ++n) order[n] = n;
    std::stable_sort(order.begin(), order.end(), [&rows](std::size_t a, std::size_t b) {
        const sPump& x = rows[a];
        const sPump& y = rows[b];
        if (int c = x.type.compare(y.type); c != 0) return c < 0;
        return std::tie(x.speed, x.model1, x.model2) < std::tie(y.speed, y.model1, y.model2);
    });
    std::vector<sPump> pumps;
    pumps.reserve(rows.size());
    for (std::size_t n : order) pumps.push_back(std::move(rows[n]));
    return pumps;
}

std::vector<sPump> Pumps::GetAllDetails(const std::vector<std::string>& types,
                                        const std::vector<std::int32_t>& speeds) {
    std::vector<sPump> kept;
    for (sPump& pump : GetAllDetails()) {
        bool typeWanted = std::find(types.begin(), types.end(), pump.type) != types.end();
        bool speedWanted = std::find(speeds.begin(), speeds.end(), pump.speed) != speeds.end();
        if (typeWanted && speedWanted) kept.push_back(std::move(pump));
    }
    return kept;
}

std::vector<sPump> Pumps::GetAllDetails(std::initializer_list<std::string> types,
                                        std::initializer_list<std::int32_t> speeds) {
    return GetAllDetails(std::vector<std::string>(types), std::vector<std::int32_t>(speeds));
}

std::vector<sPump> Pumps::GetAllDetails(const std::string& types, std::int32_t speeds) {
    return GetAllDetails(std::vector<std::string>{types}, std::vector<std::int32_t>{speeds});
}

bool Pumps::IsAvailable(const std::string& type, std::int32_t speed, std::int32_t model1, std::int32_t model2,
                        const std::string& suffix) {
    return SqlQuery::ExecuteInt("SELECT COUNT(*) FROM Pumps" + kKeyWhere,
                                KeyParams(type, speed, model1, model2, suffix)) > 0;
}

void Pumps::Add(const sPump& pump) {
    static const std::string sql = [] {
        std::string marks;
        for (std::size_t i = 0; i < ColumnNames().size(); ++i) marks += i == 0 ? "?" : ", ?";
        return "INSERT INTO Pumps (" + ColumnList() + ") VALUES (" + marks + ")";
    }();
    SqlParams params = IdentityParams(pump);
    params.reserve(ColumnNames().size());
    for (float value : pump.SqlInsertCurves()) params.emplace_back(value);
    params.emplace_back(pump.suffix);
    Write(sql, params, {pump, std::nullopt});
}

void Pumps::Update(const std::string& type, std::int32_t speed, std::int32_t model1, std::int32_t model2,
                   const std::string& suffix, sPump& pump) {
    pump.ComputeCoeff();
    // The column names are the same for every pump, so the statement text is built once.
    static const std::string sql = [] {
        std::string text = "UPDATE Pumps SET ";
        for (const char* name : kIdentity) text += std::string(name) + " = ?, ";
        text += "sufix = ?";
        for (const auto& [column, value] : sPump().SqlUpdateCurves())
            text += ", " + SqlQuery::QuoteName(column) + " = ?";
        return text + kKeyWhere;
    }();
    SqlParams params = IdentityParams(pump);
    params.reserve(Pumps::ColumnNames().size() + 5);
    params.emplace_back(pump.suffix);
    // The values in the order of SqlUpdateCurves, which lists the columns as SqlInsertCurves does.
    for (float value : pump.SqlInsertCurves()) params.emplace_back(value);
    const SqlParams key = KeyParams(type, speed, model1, model2, suffix);
    for (const SqlValue& value : key) params.push_back(value);
    Write(sql, params, {pump, key});
}

void Pumps::Delete(const std::string& type, std::int32_t speed, std::int32_t model1, std::int32_t model2,
                   const std::string& suffix) {
    const SqlParams key = KeyParams(type, speed, model1, model2, suffix);
    Write("DELETE FROM Pumps" + kKeyWhere, key, {std::nullopt, key});
}

void Pumps::FillComboBoxModel1(ComboBox& combo, const std::string& type, std::int32_t speed) {
    FillModels(combo, GetAllDetails(type, speed), &sPump::model1);
}

void Pumps::FillComboBoxModel2(ComboBox& combo, const std::string& type, std::int32_t speed) {
    if (type.empty()) {
        combo.Clear();
        return;
    }
    FillModels(combo, GetAllDetails(type, speed), &sPump::model2);
}

std::int64_t Pumps::IndexEnvelopes() {
    if (!envelopes::Available())
        throw Error("this build of SQLite has no R*Tree module, so the catalogue cannot hold an envelope index");
    SqlTransaction transaction(SqlQuery::dataBaseName);
    const std::int64_t pumps = korvane::IndexEnvelopes(sqlite::Connection::Open(SqlQuery::dataBaseName));
    transaction.Commit();
    return pumps;
}

bool Pumps::CanIndexEnvelopes() {
    return envelopes::Available();
}

bool Pumps::HasEnvelopeIndex() {
    SqlReadScope scope;
    return envelopes::Fresh(sqlite::Connection::Open(SqlQuery::dataBaseName));
}

float Pumps::GetPBHP(float Q, float H, float Density, float EffPump) {
    return ShaftPower::GetPBHP(Q, H, Density, EffPump);
}

}  // namespace korvane
