#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/Table.hpp"

namespace korvane {

// One shaft-seal arrangement.
struct KORVANE_EXPORT sSealArrangement {
    // seal picture (charts/)
    // The picture of the arrangement from the SealImages folder of the working directory; no picture when
    // SealImage is empty. A missing or unreadable file, or a name leading out of that folder, is a FileError.
    std::optional<class Picture> GetSealImage() const;

    std::string DesignationCode;  // designation code
    std::string Description;      // description
    std::string APIPlan;          // API flushing plan
    std::string Explanation;      // explanation
    std::string SealImage;        // file name of the picture in folder "SealImages"
};

struct KORVANE_EXPORT SealArrangementTable {
    using Record = sSealArrangement;
    static constexpr std::string_view Name = "SealArrangement";
    static constexpr auto Columns = std::to_array<Column<sSealArrangement>>({
        NVarChar1024("DesignationCode", &sSealArrangement::DesignationCode),
        NVarChar1024("Description", &sSealArrangement::Description),
        NVarChar1024("APIPlan", &sSealArrangement::APIPlan),
        NVarChar1024("Explanation", &sSealArrangement::Explanation),
        NVarChar1024("img", &sSealArrangement::SealImage),
    });
};

// The shaft-seal arrangements, without key, in the order added.
class KORVANE_EXPORT SealArrangement : public Table<SealArrangementTable> {
public:
    // Adds a row with DesignationCode "#DesignationCode" for the host to edit.
    static void NewSealArrangement();
};

}  // namespace korvane
