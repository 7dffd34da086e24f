#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "korvane/Export.hpp"

namespace korvane {

namespace detail {
class FieldReader;
}  // namespace detail

// Fills catalogue tables from tab-separated text exports of the maker's spreadsheets.
class KORVANE_EXPORT ReadDataBaseFromExcell {
public:
    // Path of the tab-separated import file; the host sets it before a reader runs.
    static std::string ImportFilePath;

    // The fields of one line, split at every TAB and each trimmed of blanks (character 32) at both ends.
    static std::vector<std::string> GetSeperatedItems(const std::string& line);

    // The lines of the import file as UTF-8 text, without their line ends (CR LF, LF or CR). A byte-order
    // mark selects UTF-8, UTF-16 or UTF-32 (LE or BE) and is dropped; a last line end adds no line.
    // A missing or unreadable file is a FileError.
    static std::vector<std::string> ReadImportLines();

    // Largest input file the readers take, bytes (128 MiB); a larger one is refused before it is read.
    static std::int64_t MaxFileSize;

    // The bytes of an input file. A FileError when it is missing or unreadable, is not a regular file
    // (a folder, a pipe, a device or a socket, which could block or never end) or is larger than
    // MaxFileSize.
    static std::string ReadFileBytes(const std::string& path);

    // table readers
    //
    // Each reader replaces the rows of its table, or the slice named by its arguments, with one row per
    // line of the import file. An import is all or nothing: when any line fails (an ImportError naming
    // the line, field, column and text) or the file cannot be read (FileError), the table stays as it was.

    // Windows code page of the exports read as ANSI text (ICU converter name), windows-1252 by default.
    static std::string AnsiCodePage;

    // Hazardous-area motors of class `type` under speed class `rpm` (rpm); `hp`: the file has an hp column.
    static void ReadMotors(const std::string& type, std::int32_t rpm, bool hp);
    // Frame dimensions of class `type`; `Pole8`, `FlangeSize`: the file has these columns.
    static void ReadMotorDimensions(const std::string& type, bool Pole8, bool FlangeSize);
    // Safe-area motors under speed class `rpm` (rpm).
    static void ReadSafeArea(std::int32_t rpm);
    // Frame dimensions of the safe-area motors.
    static void ReadSafeAreaDimensions();
    // Area-class options of the drivers of kind `type`: a header line of driver names, then one option
    // per column.
    static void ReadMotorDrivers(const std::string& type);
    static void ReadCouplings();            // couplings
    static void ReadCorrosionResistance();  // pumped media and the material classes resisting them
    static void ReadMaterials();            // material properties
    static void ReadMaterialClass();        // materials of each part per class, overhung and vertical pumps
    static void ReadMaterialClassSEW();     // materials of each part per class, submersible pumps
    static void ReadPumpDimensionsOH1();    // OH1 outline dimensions
    static void ReadPumpDimensionsOH2();    // OH2 outline dimensions (ANSI text)
    static void ReadPumpDimensionsVS4();    // VS4 outline dimensions
    static void ReadPumpDimensionsSEW();    // SEW outline dimensions (ANSI text)
    static void ReadBasePlateOH1();         // OH1 base plates
    static void ReadBasePlateOH2();         // OH2 base plates
    static void ReadSkidSize();             // skids of the vertical pumps
    static void ReadPumpWeightVS4();        // VS4 weights by pump length
    static void ReadPumpNozzleLoadVS4();    // VS4 nozzle loads
    static void ReadPumpNozzleLoadOH1();    // OH1 nozzle loads
    static void ReadPumpNozzleLoadOH2();    // OH2 nozzle loads
    static void ReadTechnicalOH1();         // OH1 technical data
    static void ReadTechnicalOH2();         // OH2 technical data (ANSI text)
    static void ReadTechnicalVS4();         // VS4 technical data
    static void ReadTechnicalSEW();         // SEW technical data (ANSI text)
    static void ReadSealArrangements();     // shaft-seal arrangements
    // Pump types: each line replaces the rows of its type code; other types stay.
    static void ReadPumpTypes();

    // pump checks: the file is the maker's pump list of one family; findings are shown one message each

    // Replaces every pump of `type` with copies of OH1 pumps under new model numbers, all or nothing.
    static void ConvertPumpName(const std::string& type);
    // Reports listed pumps of `type` that are missing or have curves without impeller diameters, and
    // stores their sizes from the list; ends with "Operation done".
    static void CheckPumps(const std::string& type);
    // Reports duplicated pumps of `type` and pumps the list does not name; deletes nothing.
    static void DeleteRedundantPumps(const std::string& type);

private:
    friend class detail::FieldReader;
    // The part of text before its first blank (all of it when it has none).
    static std::string GetFirst(const std::string& text);
};

}  // namespace korvane
