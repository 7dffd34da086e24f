#pragma once

// The common operations of every catalogue table, written once.
//
// How to declare a table
// ----------------------
// 1. The record, a plain struct with public, default-initialised fields of the four stored kinds:
//
//        struct sPumpType {
//            std::string Name;  // type code
//            std::string Desc;  // description
//            ...
//        };
//
// 2. The table spec: the table name, the columns once in creation order (column name, SQL type, member),
//    the key columns in the order the key operations take them, and the GetAllDetails order:
//
//        struct PumpTypesTable {
//            using Record = sPumpType;
//            static constexpr std::string_view Name = "PumpTypes";
//            static constexpr auto Columns = std::to_array<Column<sPumpType>>({
//                NVarChar128("Name", &sPumpType::Name),
//                NVarChar1024("Description", &sPumpType::Desc),
//                ...
//            });
//            static constexpr auto Key = std::to_array<std::string_view>({"Name"});
//            static constexpr auto OrderBy = std::to_array<std::string_view>({"Name"});
//        };
//
//    Column makers: NVarChar128 / NVarChar1024 (std::string), Int (std::int32_t), Float (float, stored as its
//    7-significant-digit decimal), Flag (bool, stored as 1 or 0, read as true only for 1).
//    Leave out `Key` for a table without key, and `OrderBy` for rows in the order they were added.
//
// 3. The class, holding only what is special about the table:
//
//        class PumpTypes : public Table<PumpTypesTable> {
//        public:
//            static void FillComboBox(ComboBox& combo);
//        };
//
//    It then has, all static, with key arguments typed after their columns (nvarchar -> const std::string&,
//    int -> std::int32_t, float -> float, flag -> bool) in the order of `Key`:
//        CreateTable(conString)   GetDetails(key...) -> Record (default record when no row matches; last row wins)
//        GetAllDetails() -> std::vector<Record>       IsAvailable(key...) -> bool
//        Add(record)   Delete(key...)   DeleteAll()   Update(key..., record)   AddPlaceholder(setter)
//    and the filtered forms for operations of its own:
//        SelectWhere({{"type", type}, {"rpm", rpm}}), CountWhere(...), DeleteWhere(...)
//    Float columns in a filter or key compare in their written 7-digit form, also against rows written
//    with more digits by other tools.
//    A placeholder operation is one line: AddPlaceholder([&](sMotor& m) { m.Frame = "#Frame"; m.rpm = rpm; });
//    An operation of the class's own hides the generic one of that name; `using Table<Spec>::Op;` keeps both.
//    Tests check a table's schema with tests/support/SchemaCheck.hpp.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "korvane/Error.hpp"
#include "korvane/Export.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/catalogue/SqlTable.hpp"

namespace korvane {

// What a column stores, and so how its field is written and read.
enum class ColumnKind : std::int32_t { Text, Int, Float, Flag };

// One column of a table: name, declared SQL type and the record member it mirrors.
template <class R>
struct Column {
    std::string_view Name;  // column name, as created
    std::string_view Type;  // "nvarchar(128)", "nvarchar(1024)", "int" or "float"
    ColumnKind Kind;
    std::string R::*TextMember = nullptr;
    std::int32_t R::*IntMember = nullptr;
    float R::*FloatMember = nullptr;
    bool R::*FlagMember = nullptr;

    SqlValue Get(const R& record) const {  // the value written for the record's field
        switch (Kind) {
            case ColumnKind::Text:
                return SqlValue(record.*TextMember);
            case ColumnKind::Int:
                return SqlValue(record.*IntMember);
            case ColumnKind::Float:
                return SqlValue(record.*FloatMember);
            case ColumnKind::Flag:
                return SqlValue(record.*FlagMember);
        }
        return SqlValue();
    }
    void Set(R& record, const SqlReader& reader, std::int32_t index) const {  // reads the field from a row
        switch (Kind) {
            case ColumnKind::Text:
                record.*TextMember = reader.GetText(index);
                break;
            case ColumnKind::Int:
                record.*IntMember = reader.GetInt32(index);
                break;
            case ColumnKind::Float:
                record.*FloatMember = reader.GetFloat(index);
                break;
            case ColumnKind::Flag:
                record.*FlagMember = reader.GetFlag(index);
                break;
        }
    }
};

template <class R>
constexpr Column<R> NVarChar128(std::string_view name, std::string R::*member) {
    return {name, "nvarchar(128)", ColumnKind::Text, member, nullptr, nullptr, nullptr};
}
template <class R>
constexpr Column<R> NVarChar1024(std::string_view name, std::string R::*member) {
    return {name, "nvarchar(1024)", ColumnKind::Text, member, nullptr, nullptr, nullptr};
}
template <class R>
constexpr Column<R> Int(std::string_view name, std::int32_t R::*member) {
    return {name, "int", ColumnKind::Int, nullptr, member, nullptr, nullptr};
}
template <class R>
constexpr Column<R> Float(std::string_view name, float R::*member) {
    return {name, "float", ColumnKind::Float, nullptr, nullptr, member, nullptr};
}
template <class R>
constexpr Column<R> Flag(std::string_view name, bool R::*member) {
    return {name, "int", ColumnKind::Flag, nullptr, nullptr, nullptr, member};
}

// One condition of a filtered operation: column equals value.
struct KORVANE_EXPORT SqlFilter {
    std::string_view Column;  // column name as declared
    SqlValue Value;           // compared value
};

namespace table_detail {

template <class Spec>
constexpr std::size_t KeyCount() {
    if constexpr (requires { Spec::Key; })
        return Spec::Key.size();
    else
        return 0;
}

template <class Spec>
constexpr std::size_t ColumnIndex(std::string_view name) {
    for (std::size_t i = 0; i < Spec::Columns.size(); ++i)
        if (Spec::Columns[i].Name == name) return i;
    throw "a key or order column is not among the table's columns";
}

template <ColumnKind K>
struct KindType;
template <>
struct KindType<ColumnKind::Text> {
    using type = const std::string&;
};
template <>
struct KindType<ColumnKind::Int> {
    using type = std::int32_t;
};
template <>
struct KindType<ColumnKind::Float> {
    using type = float;
};
template <>
struct KindType<ColumnKind::Flag> {
    using type = bool;
};

template <class Spec, std::size_t I>
using KeyArg = typename KindType<Spec::Columns[ColumnIndex<Spec>(Spec::Key[I])].Kind>::type;

template <class Spec>
constexpr bool ValidOrder() {
    if constexpr (requires { Spec::OrderBy; })
        for (std::string_view name : Spec::OrderBy) (void)ColumnIndex<Spec>(name);
    return true;
}

}  // namespace table_detail

template <class Spec, class Seq = std::make_index_sequence<table_detail::KeyCount<Spec>()>>
class Table;

template <class Spec, std::size_t... I>
class Table<Spec, std::index_sequence<I...>> {
    static_assert(table_detail::ValidOrder<Spec>());

public:
    using Record = typename Spec::Record;

    // Creates the table with its columns in order in the file named by the connection text.
    static void CreateTable(const std::string& conString) {
        SqlTable table(conString, std::string(Spec::Name));
        for (const auto& column : Spec::Columns) table.AddColumn(std::string(column.Name), std::string(column.Type));
        table.Create();
    }

    // The row with these key values, or a default record; when several match, the last one added wins.
    static Record GetDetails(table_detail::KeyArg<Spec, I>... key) {
        Record record{};
        for (Record& row : SelectWhere(KeyFilter(key...))) record = std::move(row);
        return record;
    }

    // Every row, in the table's order (or the order added).
    static std::vector<Record> GetAllDetails() { return SelectWhere({}); }

    // Whether at least one row has these key values.
    static bool IsAvailable(table_detail::KeyArg<Spec, I>... key) { return CountWhere(KeyFilter(key...)) > 0; }

    // Inserts one row from the record; an existing key is not checked.
    static void Add(const Record& record) {
        static const std::string sql = InsertSql();
        SqlQuery::ExecuteNonQuery(sql, Values(record));
    }

    // Deletes every row with these key values.
    static void Delete(table_detail::KeyArg<Spec, I>... key) { DeleteWhere(KeyFilter(key...)); }

    // Deletes every row of the table.
    static void DeleteAll() { DeleteWhere({}); }

    // Sets every column, the key included, of the rows with the old key values from the record.
    static void Update(table_detail::KeyArg<Spec, I>... key, const Record& record) {
        static const std::string set = SetSql();
        std::vector<SqlFilter> filter = KeyFilter(key...);
        SqlParams params = Values(record);
        std::string sql = set + Where(filter, params);
        SqlQuery::ExecuteNonQuery(sql, params);
    }

    // Adds a row for the host to edit: a default record changed by `set`.
    template <class F>
    static void AddPlaceholder(F&& set) {
        Record record{};
        set(record);
        Add(record);
    }

    // Rows matching every condition (none: all rows), in the table's order.
    static std::vector<Record> SelectWhere(const std::vector<SqlFilter>& filter) {
        static const std::string select = SelectSql();
        SqlParams params;
        std::string sql = select + Where(filter, params) + OrderSql();
        std::vector<Record> rows;
        SqlReader reader = SqlQuery::ExecuteReader(sql, params);
        while (reader.Read()) {
            Record& record = rows.emplace_back();
            for (std::size_t c = 0; c < Spec::Columns.size(); ++c)
                Spec::Columns[c].Set(record, reader, static_cast<std::int32_t>(c));
        }
        reader.Close();
        return rows;
    }

    // Number of rows matching every condition.
    static std::int32_t CountWhere(const std::vector<SqlFilter>& filter) {
        SqlParams params;
        std::string sql = "SELECT COUNT(*) FROM " + SqlQuery::QuoteName(Spec::Name) + Where(filter, params);
        return SqlQuery::ExecuteInt(sql, params);
    }

    // Deletes the rows matching every condition (none: all rows).
    static void DeleteWhere(const std::vector<SqlFilter>& filter) {
        SqlParams params;
        std::string sql = "DELETE FROM " + SqlQuery::QuoteName(Spec::Name) + Where(filter, params);
        SqlQuery::ExecuteNonQuery(sql, params);
    }

    // The values of a row for the record, in column order.
    static SqlParams Values(const Record& record) {
        SqlParams values;
        values.reserve(Spec::Columns.size());
        for (const auto& column : Spec::Columns) values.push_back(column.Get(record));
        return values;
    }

private:
    static std::vector<SqlFilter> KeyFilter(table_detail::KeyArg<Spec, I>... key) {
        return {SqlFilter{Spec::Key[I], SqlValue(key)}...};
    }

    static const Column<Record>& Find(std::string_view name) {
        for (const auto& column : Spec::Columns)
            if (column.Name == name) return column;
        throw DatabaseError(SqlQuery::dataBaseName,
                            "table " + std::string(Spec::Name) + " has no column " + std::string(name));
    }

    // " WHERE a = ? AND b = ?", appending the values to params.
    static std::string Where(const std::vector<SqlFilter>& filter, SqlParams& params) {
        std::string sql;
        for (const SqlFilter& condition : filter) {
            const Column<Record>& column = Find(condition.Column);
            sql += sql.empty() ? " WHERE " : " AND ";
            std::string name = SqlQuery::QuoteName(column.Name);
            if (column.Kind == ColumnKind::Float)
                sql += "korvane_f7(" + name + ") = korvane_f7(?)";
            else
                sql += name + " = ?";
            params.push_back(column.Kind == ColumnKind::Float ? SqlValue(condition.Value.ToFloat(column.Name))
                                                              : condition.Value);
        }
        return sql;
    }

    static std::string ColumnList() {
        std::string list;
        for (const auto& column : Spec::Columns) {
            if (!list.empty()) list += ", ";
            list += SqlQuery::QuoteName(column.Name);
        }
        return list;
    }
    static std::string SelectSql() { return "SELECT " + ColumnList() + " FROM " + SqlQuery::QuoteName(Spec::Name); }
    static std::string InsertSql() {
        std::string marks;
        for (std::size_t i = 0; i < Spec::Columns.size(); ++i) marks += i == 0 ? "?" : ", ?";
        return "INSERT INTO " + SqlQuery::QuoteName(Spec::Name) + " (" + ColumnList() + ") VALUES (" + marks + ")";
    }
    static std::string SetSql() {
        std::string sql = "UPDATE " + SqlQuery::QuoteName(Spec::Name) + " SET ";
        for (std::size_t i = 0; i < Spec::Columns.size(); ++i) {
            if (i > 0) sql += ", ";
            sql += SqlQuery::QuoteName(Spec::Columns[i].Name) + " = ?";
        }
        return sql;
    }
    // Rows equal in the order columns keep the order they were added.
    static std::string OrderSql() {
        std::string sql = " ORDER BY ";
        if constexpr (requires { Spec::OrderBy; })
            for (std::string_view name : Spec::OrderBy) sql += SqlQuery::QuoteName(name) + ", ";
        return sql + "rowid";
    }
};

}  // namespace korvane
