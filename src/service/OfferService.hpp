#pragma once

// The offer document of a project: per pump item its data sheet page and its curve-sheet page.

#include "service/Duty.hpp"

#include "korvane/korvane.hpp"
#include "korvane/render/render.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

// One pump at a duty point, for an offer without a project file ("name", "area" besides the duty's).
struct sDataSheetRequest {
    std::string name;                        // pump name
    sDutyRequest duty;                       // duty point and liquid; its NPSH available is the item's
    std::string area = AreaClass::SafeArea;  // area classification of the motor
};

// What an offer document holds besides the items' sheets.
struct sOfferOptions {
    bool bQuotation = false;           // a quotation page first
    bool bInternal = false;            // the engineer's copy: defect names and every computed figure
    std::optional<sPriceList> Prices;  // the price list; none: the project's own, when it names one
};

class OfferService {
public:
    // Gives the item the catalogue pump `name` with its type and that type's presets, and stores the coupling
    // size and motor data the sizing used; a not-found error for an unknown pump. Returns the rating.
    // `basis` is the project's: its frequency and NPSH rule for an item that sets none.
    static sItemRating ChoosePump(sProjectItem& item, const std::string& name, const sProjectBasis& basis = {});

    // The material and spare-part presets of a pump type applied to an item; an empty type leaves its part.
    static void ApplyPresets(sProjectItem& item, const std::string& materials, const std::string& spares);

    // Largest logo taken, px on each side: a logo is drawn a few centimetres wide, and a huge picture
    // would take gigabytes to decode.
    static constexpr std::int32_t MaxLogoSide = 4096;

    // The path of the customer's logo `name` in `projectFolder`, checked: a PNG file (by its content)
    // inside the folder, also after links are followed, of at most MaxLogoSide px each way; an Error
    // saying what is wrong otherwise.
    static std::string CheckLogo(const std::string& name, const std::string& projectFolder);

    // A number as a project file keeps it: the shortest text of the 32-bit value, with a decimal point.
    static std::string Stored(float value);

    // The quotation's lines of the items that have a pump, priced as the offer's quotation page prices them
    // (the project's own price list, read from its folder); an error naming the item that cannot be rated.
    static std::vector<sQuotationLine> QuotationLines(const sProject& project, const std::string& projectFolder);

    // A project of one item: the pump at the duty point, in working units.
    static sProject SinglePump(const sDataSheetRequest& request);

    // The pages of the chosen items, handed to `write` while they can be drawn; an error naming the item
    // when one has no pump or lies too far outside its pump's curves. `projectFolder` is where the
    // customer's logo is looked for, read by the picture loader the front end installed.
    // Every page is of the project's paper (A4 or Letter); a data sheet runs on over as many pages as it
    // needs. The price list a project names is read from its folder, like the logo.
    static void Pages(const sProject& project, const std::vector<std::size_t>& items, const std::string& projectFolder,
                      const std::function<void(const std::vector<sDocumentPage>&)>& write,
                      const sOfferOptions& options = {});
};

}  // namespace korvane
