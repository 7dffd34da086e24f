#pragma once

// Project files kept in one folder for a server: named by plain names, never by paths, each change made
// under the project file lock, so the page and the command line can work on the same projects.

#include "service/Duty.hpp"
#include "service/JsonDocument.hpp"

#include "korvane/korvane.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvane {

// What an item holds beyond its rated duty, as the command line and the page take it: further duty points,
// the set, the drive, the system, the year's load, the liquid, the suction side, the frequency and the NPSH
// rule. Empty members leave the item's field as it is.
struct sItemArrangementRequest {
    bool water = false;  // density and vapour pressure from the liquid's temperature
    std::optional<double> vapourPressure, suctionPressure, suctionLevel, suctionLosses, npshRatio, staticHead, tariff;
    // Units; an empty suction level or losses unit takes the item's head unit, as the typed levels are heads.
    std::string vapourPressureUnit, suctionPressureUnit, suctionLevelUnit, suctionLossesUnit, staticHeadUnit;
    std::vector<sProjectDutyPoint> points;  // added after the item's own, their flow and head as stored texts
    std::optional<std::int32_t> running, standby, minSpeed, maxSpeed;
    bool series = false, variableSpeed = false;
    std::string impeller;              // "largest" or "trimmed"; empty leaves it
    std::vector<std::string> profile;  // load steps FRACTION:HOURS
    std::string frequency;             // "50" or "60"; empty for the project's
};

// A value of an arrangement the item's field refuses; `field` is the record path that was being set.
class ArrangementError : public Error {
public:
    ArrangementError(std::string path, const std::string& what) : Error(what), field(std::move(path)) {}
    std::string field;
};

// A pump item as the page adds it: the chosen pump at a duty point, with its liquid and motor.
struct sItemRequest {
    std::string pump;                            // catalogue pump name
    sDutyRequest duty;                           // duty point, liquid and NPSH available
    std::string area = AreaClass::SafeArea;      // area classification of the motor
    std::string service;                         // what the pump is for; empty leaves it
    std::string qty;                             // pump sets; empty for one
    std::optional<sQuantity> liquidTemperature;  // unit C or F; none leaves it
    sItemArrangementRequest arrangement;         // the set, drive, system, load, liquid and suction side
};

// A project the folder does not hold, or a server without a folder: the not-found answer a page gets as 404.
class UnknownProjectError : public NotFoundError {
public:
    using NotFoundError::NotFoundError;
};

class ProjectStore {
public:
    // Longest project name, bytes.
    static constexpr std::size_t MaxName = 64;

    // The file of project `name` in `folder`: letters, digits, spaces, '-', '_' and '.', not starting
    // with '.', at most MaxName bytes; a request error on "project" otherwise. The name never reaches
    // beyond the folder.
    static std::string PathOf(const std::string& folder, const std::string& name);

    // The projects of the folder by name, sorted; links and other kinds of file are left out.
    static std::vector<std::string> List(const std::string& folder);

    // Reads project `name`; a not-found error when there is none.
    static sProject Read(const std::string& folder, const std::string& name);

    // Makes project `name` dated today in the Gregorian calendar on A4 with the fields given (as in
    // SetProjectField); a request error when one exists already or a field is not known.
    static sProject Create(const std::string& folder, const std::string& name,
                           const std::vector<std::pair<std::string, std::string>>& fields);

    // Reads, changes and writes project `name` under its lock, the file replaced whole only once the
    // change is made, the project written out in full and every priced figure read; a request error on
    // "value" for a change that leaves the offer unpriceable, and the file stays as it was.
    static sProject Change(const std::string& folder, const std::string& name,
                           const std::function<void(sProject&)>& change);

    // A project's own field by its record path ("ProjectInformation.ProjectName",
    // "CustomerInformation.Name", "Offer.Delivery" and the like); a request error on `field` for a
    // field that cannot be set so (dates, the logo and the price list are the command line's).
    static void SetProjectField(sProject& project, const std::string& field, const std::string& value);

    // The item for a request: its duty and arrangement as given, the pump chosen with its presets and motor,
    // rated on the project's `basis`. Returns the item's rating.
    static sItemRating MakeItem(const sItemRequest& request, sProjectItem& item, const sProjectBasis& basis = {});

    // Writes an arrangement into the item's fields, each through ProjectFile::SetField, so a value is
    // checked alike wherever it comes from; an ArrangementError with the setter's words for a value it refuses.
    static void Arrange(const sItemArrangementRequest& arrangement, sProjectItem& item);

    // Sets the project's calendar (any case of its name; empty leaves it) and shows its dates in it.
    static void SetCalendar(sProject& project, const std::string& calendar);
    // The paper's name as a project keeps it, "A4" or "Letter", from any case of it.
    static std::string PaperName(const std::string& paper);

    // The project for the page: its fields, its items with their ratings, and the quotation's lines and
    // total as the offer prices them.
    static Json ToJson(const std::string& folder, const std::string& name, const sProject& project);
};

}  // namespace korvane
