#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane {

class ComboBox;
class SqlTable;

// The pump catalogue, table "Pumps": one row per pump model at one speed with its five curves.
// Key: Type, Speed, Model1, Model2 and sufix; listed by Type, Speed, Model1, Model2.
class KORVANE_EXPORT Pumps {
public:
    // Creates the table: six identity columns, the 70 columns of each of the five curves, and "sufix".
    static void CreateTable(const std::string& conString);

    // The pump named by a catalogue name (OH2-50-200-2900, OH2-50-200-A-2900); no pump for a name that
    // does not parse or any other failure.
    static std::optional<sPump> GetDetails(const std::string& pumpName);
    // The same lookup for callers that want the cause: no pump only for a name that does not parse or
    // names no row; a damaged row or an unreadable catalogue is a DatabaseError.
    static std::optional<sPump> ReadDetails(const std::string& pumpName);
    // The pump with this key; the last row wins when several match; no pump when none does.
    static std::optional<sPump> GetDetails(const std::string& type, std::int32_t speed, std::int32_t model1,
                                           std::int32_t model2, const std::string& suffix);
    // Every pump, ordered by Type, Speed, Model1, Model2.
    static std::vector<sPump> GetAllDetails();
    // The pumps whose type is exactly one of types and whose speed (rpm) is one of speeds, in the same order.
    static std::vector<sPump> GetAllDetails(const std::vector<std::string>& types,
                                            const std::vector<std::int32_t>& speeds);
    // The same for braced lists, which would otherwise be taken for the one-type form below.
    static std::vector<sPump> GetAllDetails(std::initializer_list<std::string> types,
                                            std::initializer_list<std::int32_t> speeds);
    // The pumps of one type and one speed (rpm), in the same order.
    static std::vector<sPump> GetAllDetails(const std::string& types, std::int32_t speeds);
    // Whether a row has this key.
    static bool IsAvailable(const std::string& type, std::int32_t speed, std::int32_t model1, std::int32_t model2,
                            const std::string& suffix);
    // Inserts the pump as one row, its coefficients as they are.
    static void Add(const sPump& pump);
    // Refits the pump's coefficients (the caller's record changes too), then overwrites the rows with this
    // key from it, identity included, so a pump can move to another name.
    static void Update(const std::string& type, std::int32_t speed, std::int32_t model1, std::int32_t model2,
                       const std::string& suffix, sPump& pump);
    // Deletes the rows with this key.
    static void Delete(const std::string& type, std::int32_t speed, std::int32_t model1, std::int32_t model2,
                       const std::string& suffix);

    // Fills a host list with the distinct first model numbers of a type and speed (rpm), in pump order.
    // `text` is the list's current text: the item equal to it is selected again; when it is gone nothing is
    // selected and the text is cleared; when it was empty the first item is selected.
    static void FillComboBoxModel1(ComboBox& combo, const std::string& type, std::int32_t speed);
    // The same with the second model numbers; an empty type only clears the items.
    static void FillComboBoxModel2(ComboBox& combo, const std::string& type, std::int32_t speed);

    // Builds the envelope index of the pump rows anew, adding its tables where the file lacks them; the number
    // of rows indexed. An Error when the engine has no R*Tree module.
    static std::int64_t IndexEnvelopes();
    // Whether the engine has the R*Tree module that the envelope index needs.
    static bool CanIndexEnvelopes();
    // Whether the file holds an envelope index that is up to date with its pump rows, which selection uses.
    static bool HasEnvelopeIndex();

    // Shaft power from Q (m3/h), H (m), Density (kg/m3) and EffPump (fraction), W.
    static float GetPBHP(float Q, float H, float Density, float EffPump);

    // The 357 column names of a pump row, in creation order.
    static const std::vector<std::string>& ColumnNames();

private:
    // The table's columns in creation order.
    static SqlTable Definition(const std::string& conString);
    // Adds the 70 columns of curve i.
    static void SqlAddPumpCurve(SqlTable& table, std::int32_t i);
};

}  // namespace korvane
