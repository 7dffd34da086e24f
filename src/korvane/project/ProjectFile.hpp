#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "korvane/Export.hpp"
#include "korvane/project/sProject.hpp"

namespace korvane {

// A project kept in a file of its own: one sProject with every record and field, as JSON text with a
// "version" key. Fields a file leaves out keep the defaults of a new record; a field the records do not
// have, a value of the wrong kind or a newer version is refused with the JSON path of the value.
class KORVANE_EXPORT ProjectFile {
public:
    // The newest version this library reads and writes: 1 holds one pump at one duty point at 50 Hz; 2 adds
    // further duty points, sets, variable speed, 60 Hz, the document units, the liquid's properties, the
    // suction side and the NPSH ratio. A project that uses none of them is written as version 1.
    static constexpr std::int32_t Version = 2;
    // Longest text of a field, bytes: a name or an address is far shorter, and a text of megabytes
    // would take minutes to lay out on a data sheet.
    static constexpr std::size_t MaxTextBytes = 4096;

    // The project in the file; FileError naming the file, and the JSON path of the first bad value.
    static sProject Read(const std::string& path);
    // The project in JSON text already read; `source` names it in errors. Values nested deeper than
    // JsonNesting::MaxDepth and texts longer than MaxTextBytes are refused with their JSON path.
    static sProject Parse(const std::string& text, const std::string& source);
    // The project as the JSON text of a project file; an Error naming the field of a text that is not
    // UTF-8 or is longer than MaxTextBytes.
    static std::string Format(const sProject& project);
    // Replaces the file through a temporary file and a rename; a failure is a FileError and leaves the
    // old file as it was.
    static void Write(const std::string& path, const sProject& project);

    // The item with one field set from text, by its record path, e.g. "ProcessData.RatedFlow",
    // "Materials.SealMaterial[2].Material" or "ScopeOfSupply.items[0]" (flags take true or false);
    // Error naming the path when the item has no such field or the text does not fit it: a number that
    // does not read, a unit the field does not know, a list of speeds that is not one (ItemRating::CheckField).
    static sProjectItem SetField(const sProjectItem& item, const std::string& path, const std::string& value);
    // The project's basis with one field set from text: "Frequency" (50 or 60), "Units" (SI or US),
    // "bBothUnits" (true or false) or "NPSHRatio" (1 to 10, or empty for the fixed margin); Error naming the
    // field when the text does not fit it.
    static sProjectBasis SetBasisField(const sProjectBasis& basis, const std::string& field, const std::string& value);
};

}  // namespace korvane
