/*
 * Builds the offer document of a project: an optional quotation, then for each chosen item its
 * data sheet and a curve or system page. Items are rated first, and the sheets, quotation lines
 * and curves are all made from those ratings. The pages are drawing functions that refer to the
 * rated items, so Pages keeps the items alive and hands the pages to a callback instead of
 * returning them. File names that come from the project are checked against its folder before the
 * files are read. Items can also be given a pump here, or a one-item project made from a single
 * request.
 */
#include "service/OfferService.hpp"

#include "service/SelectService.hpp"

#include "korvane/project/ItemUnits.hpp"
#include "korvane/project/ProjectDate.hpp"
#include "korvane/project/Quotation.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>

namespace korvane {

namespace {

namespace fs = std::filesystem;

// Whether a name from a project file stays inside the project's folder.
bool Inside(const fs::path& p) {
    // Judges the text of the path alone and follows no links. The root tests catch Windows forms
    // that is_absolute misses, such as "C:logo.png" and "\logo.png". Any ".." part is refused,
    // even in "a/../b.png", which would end up inside again.
    bool inside = !p.is_absolute() && !p.has_root_name() && !p.has_root_directory();
    for (const auto& part : p) inside = inside && part != "..";
    return inside;
}

// The customer's logo, read once checked.
std::optional<Picture> LoadLogo(const std::string& name, const std::string& folder) {
    // Having no logo is normal and gives no picture; a named logo that fails its check throws.
    if (name.empty()) return std::nullopt;
    return Picture::Load(OfferService::CheckLogo(name, folder));
}

std::uint32_t BigEndian(const unsigned char* p) {
    // Each shifted byte is widened to 32 unsigned bits first, since a byte of 0x80 or more shifted
    // by 24 would overflow a signed int. The bytes 0, 0, 2, 128 give 2 x 256 + 128 = 640.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::optional<sPriceList> LoadPrices(const std::string& name, const std::string& folder) {
    // No name means no price list, which is not an error; a relative name is read from the
    // project's folder, not from the current directory.
    if (name.empty()) return std::nullopt;
    if (!Inside(fs::path(name)))
        throw Error("price list '" + name + "': the price list must be a file inside the project's folder");
    return PriceList::Read((fs::path(folder) / name).string());
}

// The item's further duty points, each an open ring with its name, over a head panel on its linear scale.
void MarkPoints(Graphics& g, const sLinearScale& scale, std::int32_t width, const std::vector<sItemPoint>& points) {
    const Color colour = Color::FromRgb(0, 70, 140);
    const Font font = PanelLayout::Bold(width, 10);
    for (const auto& p : points) {
        // A point the pump does not reach gets no mark.
        if (!p.bReached) continue;
        // The panel's left margin is added to x, while y is taken from the scale as it is. Sizes
        // go through PanelLayout so that rings and names grow with the page width.
        const float x = PanelLayout::Margin(width) + scale.LinearFromQToX(p.Q);
        const float y = scale.LinearFromHToY(p.H);
        const float d = PanelLayout::X(width, 8);
        g.DrawEllipse(PanelLayout::PenOf(colour, width, 1.5), x - d / 2, y - d / 2, d, d);
        const float boxH = PanelLayout::X(width, 14);
        const float w = static_cast<float>(g.MeasureText(p.Name, font));
        const float tx = x + PanelLayout::X(width, 6), ty = y + PanelLayout::X(width, 3);
        // The white box, as wide as the measured name, is drawn before the text so that curves and
        // grid lines do not run through it.
        g.FillRectangle(SolidBrush{Colors::White}, tx, ty, w, boxH);
        g.DrawString(p.Name, font, SolidBrush{colour}, tx, ty);
    }
}

}  // namespace

std::vector<sQuotationLine> OfferService::QuotationLines(const sProject& project, const std::string& projectFolder) {
    std::vector<std::size_t> items;
    std::vector<sItemRating> rated;
    for (std::size_t i = 0; i < project.ProjectItems.size(); ++i) {
        // Items without a pump are left out, but the numbers kept in items stay those of the
        // project, so lines and errors still name the right item.
        if (project.ProjectItems[i].Selector.SelectedPumpName.empty()) continue;
        try {
            rated.push_back(ItemRating::Rate(project.ProjectItems[i]));
        } catch (const Error& e) {
            throw Error("item " + std::to_string(i + 1) + ": " + e.what());
        }
        items.push_back(i);
    }
    // Pointers are taken once the vector is complete, because growing it may move its elements.
    // Entry k of ratings belongs to entry k of items.
    std::vector<const sItemRating*> ratings;
    for (const auto& r : rated) ratings.push_back(&r);
    return Quotation::Lines(project, items, ratings, LoadPrices(project.Offer.PriceList, projectFolder));
}

std::string OfferService::CheckLogo(const std::string& name, const std::string& projectFolder) {
    // A name that climbs out of the project's folder, or a link that leads out of it, is refused, so a
    // project file received from elsewhere cannot make the tool read any file of the machine.
    const std::string what = "logo " + QuoteText(name) + ": ";
    const fs::path p(name);
    if (!Inside(p)) throw Error(what + "the logo must be a file inside the project's folder");
    std::string ext = p.extension().string();
    // Lower-casing lets "LOGO.PNG" pass; the cast to unsigned char is needed because tolower is
    // undefined for negative values.
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != ".png") throw Error(what + "the logo must be a PNG file");
    const fs::path folder = projectFolder.empty() ? fs::path(".") : fs::path(projectFolder);
    const fs::path path = folder / p;
    std::error_code ec;
    // Resolves every link and fails when the file does not exist, so the tests below judge the
    // real file and not the name given.
    const fs::path real = fs::canonical(path, ec);
    if (ec) throw Error(what + "not found in the project's folder (" + ec.message() + ")");
    const fs::path base = fs::canonical(folder, ec);
    // Compares the paths part by part: every part of the folder must begin the file's path. For
    // the folder /p/a, /p/a/logo.png passes and /p/ab/logo.png does not, which a plain text
    // comparison would let through.
    if (ec || std::mismatch(base.begin(), base.end(), real.begin(), real.end()).first != base.end())
        throw Error(what + "the logo is a link that leads out of the project's folder");
    if (!fs::is_regular_file(real, ec)) throw Error(what + "not a regular file");
    // The size stands in the PNG header: signature, IHDR length and type, width, height.
    unsigned char header[24] = {};
    std::ifstream in(real, std::ios::binary);
    in.read(reinterpret_cast<char*>(header), sizeof header);
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A file that cannot be opened or is shorter than 24 bytes is caught by the count, before the
    // header bytes are looked at.
    if (in.gcount() != static_cast<std::streamsize>(sizeof header) ||
        !std::equal(std::begin(kSignature), std::end(kSignature), header) ||
        std::string_view(reinterpret_cast<const char*>(header + 12), 4) != "IHDR")
        throw Error(what + "not a PNG file");
    // Width starts at byte 16, after 8 bytes of signature, 4 of length and 4 of type. The picture
    // need not be decoded to learn its size.
    const std::uint32_t width = BigEndian(header + 16), height = BigEndian(header + 20);
    if (width > static_cast<std::uint32_t>(MaxLogoSide) || height > static_cast<std::uint32_t>(MaxLogoSide))
        throw Error(what + std::to_string(width) + " x " + std::to_string(height) + " px is larger than " +
                    std::to_string(MaxLogoSide) + " x " + std::to_string(MaxLogoSide) + " px; scale the logo down");
    // The resolved path is returned, so the caller opens the file that was checked.
    return real.string();
}

// The float goes straight to to_chars, which ignores the locale: 0.1f gives "0.1", where a detour
// through double would show its stray digits. No terminating zero is written, so the end comes
// from the returned pointer.
std::string OfferService::Stored(float value) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

// Materials and spares are chosen separately. Any material type other than SEW takes the shared
// OH1, OH2 and VS4 lists, while a spares type not named here changes nothing.
void OfferService::ApplyPresets(sProjectItem& item, const std::string& materials, const std::string& spares) {
    if (!materials.empty()) {
        if (materials == "SEW") {
            // Submersible pumps have no coupling or motor lists of their own: only the seal list changes.
            item.Materials.SetSealMaterialSEW();
        } else {
            item.Materials.SetCouplingMaterialOH1OH2VS4();
            item.Materials.SetMotorMaterial();
            item.Materials.SetSealMaterialOH1OH2VS4();
        }
    }
    if (spares == "OH1") item.SpareParts.SetOH1();
    if (spares == "OH2") item.SpareParts.SetOH2();
    if (spares == "VS4") item.SpareParts.SetVS4();
    if (spares == "SEW") item.SpareParts.SetSEW();
}

sItemRating OfferService::ChoosePump(sProjectItem& item, const std::string& name, const sProjectBasis& basis) {
    // Called for its error alone: an unknown name throws before the item is touched.
    SelectService::FindPump(name);
    item.Selector.SelectedPumpName = name;
    // The pump's type is known from this first rating. When it matches the item's type, the
    // presets are not applied again, so changes made to materials or spare parts survive a change
    // of pump within the type.
    sItemRating r = ItemRating::Rate(item, basis);
    if (const std::string type = r.Pump.type; item.PumpType.PumpType != type) {
        // The presets of a new type change what the item is rated with.
        item.PumpType.PumpType = type;
        // OH3 has material presets but no spare-part preset, so it passes an empty spares type and
        // keeps the list it has.
        ApplyPresets(item, type, type == "OH3" ? "" : type);
        r = ItemRating::Rate(item, basis);
    }
    // Without a coupling the size is cleared, so none is left over from the pump before; without a
    // motor the speed falls back to the pump's own. A driver type already set is kept.
    item.Selector.SelectedCouplingSize = r.Coupling ? std::to_string(r.Coupling->size) : "";
    item.MotorData.Speed = std::to_string(r.Motor ? r.Motor->Speed : r.Pump.speed);
    item.MotorData.DriverType = item.MotorData.DriverType.empty() ? "Electric Motor" : item.MotorData.DriverType;
    return r;
}

// The duty is resolved to working units before it is stored, so each number written below must
// stand beside the working unit named with it. NPSH available stays unset when the request gives
// none.
sProject OfferService::SinglePump(const sDataSheetRequest& r) {
    const sDuty duty = Duty::Resolve(r.duty);
    sProject project;
    sProjectItem item;
    auto& d = item.ProcessData;
    d.RatedFlow = Stored(duty.Q);
    d.UnitRatedFlow = "m3/h";
    d.DiffHead = Stored(duty.H);
    d.UnitDiffHead = "m";
    if (duty.npsha) {
        d.NPSHa = Stored(*duty.npsha);
        d.UnitNPSHa = "m";
    }
    d.Viscosity = Stored(duty.viscosity);
    d.UnitViscosity = "cSt";
    d.Density = Stored(duty.density);
    d.UnitDensity = "kg/m3";
    item.MotorData.AreaClassification = r.area;
    ChoosePump(item, r.name);
    project.ProjectItems.push_back(std::move(item));
    return project;
}

void OfferService::Pages(const sProject& project, const std::vector<std::size_t>& items,
                         const std::string& projectFolder,
                         const std::function<void(const std::vector<sDocumentPage>&)>& write,
                         const sOfferOptions& offer) {
    const std::optional<Picture> logo = LoadLogo(project.CustomerInformation.LogoFileName, projectFolder);
    ProjectDate::Calendar(project.Offer.Calendar);
    const sPaper paper = sPaper::Named(project.Offer.Paper);
    struct Item {
        sDataSheet sheet;
        sItemRating rating;
        sCurveSheetOptions options;
    };
    // Each page draws from its item, so the items stay where they are while the pages live.
    std::vector<std::unique_ptr<Item>> rated;
    for (const std::size_t i : items) {
        const std::string which = "item " + std::to_string(i + 1);
        // Indices come from the caller and count from 0, while messages count from 1: index 2 is
        // "item 3".
        if (i >= project.ProjectItems.size()) throw Error("the project has no " + which);
        const sProjectItem& item = project.ProjectItems[i];
        if (item.Selector.SelectedPumpName.empty()) throw Error(which + " has no pump chosen yet");
        auto it = std::make_unique<Item>();
        try {
            it->rating = ItemRating::Rate(item, project.Basis);
        } catch (const Error& e) {
            throw Error(which + ": " + e.what());
        }
        if (!it->rating.bFiguresUsable)
            throw Error(which + ": the duty point lies too far outside the curves of " + it->rating.Pump.GetPumpName() +
                        " to draw its sheet (see 'korvane select' for pumps that reach it)");
        it->sheet = ItemDataSheet::Build(project, i, it->rating, offer.bInternal);
        it->sheet.Logo = logo;
        // The overlay holds its own copy of the points, as it runs later, when the page is drawn.
        if (!it->rating.Points.empty())
            it->options.HeadPanelOverlay = [points = it->rating.Points](Graphics& g, const sLinearScale& scale,
                                                                        std::int32_t w, std::int32_t) {
                MarkPoints(g, scale, w, points);
            };
        // A US project's curve sheet states its duty in the units of its data sheet.
        if (const ShownUnits units(project.Basis); units.US())
            it->options.Figure = [units](float v, std::string_view unit, std::int32_t decimals) {
                return units.Figure(v, unit, decimals);
            };
        it->options.bShowQmin = item.Selector.bShowQmin;
        it->options.bShowQmax = item.Selector.bShowQmax;
        // The number is the item's place in the project, not among the chosen items; a project of
        // one item needs none.
        if (project.ProjectItems.size() > 1) it->options.Heading += " – item " + std::to_string(i + 1);
        rated.push_back(std::move(it));
    }
    // Lives at function level because the quotation's pages refer to it until they are written.
    auto quotation = std::make_unique<sDataSheet>();
    if (offer.bQuotation) {
        // A price list handed in with the options goes before the one the project names, which is
        // then not read.
        const std::optional<sPriceList> prices =
            offer.Prices ? offer.Prices : LoadPrices(project.Offer.PriceList, projectFolder);
        std::vector<const sItemRating*> ratings;
        // The loop above adds one rating per chosen item or throws, so ratings and items have the
        // same length and order, as the quotation lines need.
        for (const auto& it : rated) ratings.push_back(&it->rating);
        *quotation = Quotation::Build(project, Quotation::Lines(project, items, ratings, prices), prices);
        quotation->Logo = logo;
    }
    // A sheet is laid out at the paper's width in pixels and broken into pages of its height; the
    // break points are found with the fonts that will draw it.
    const auto width = static_cast<std::int32_t>(std::floor(paper.Width));
    // Rounded down, so a page never comes out larger than its paper.
    const auto height = static_cast<std::int32_t>(std::floor(paper.Height));
    // A bitmap of one pixel is enough, since it serves for measuring text and nothing is drawn on
    // it.
    CairoBitmap scratch(1, 1);
    CairoGraphics measure(scratch);
    std::vector<sDocumentPage> pages;
    // The page number is captured by value, as it changes with the loop; the sheet is captured by
    // reference and must outlive the pages.
    const auto sheetPages = [&](const sDataSheet& sheet) {
        const std::int32_t count = DataSheetPage::PageCount(measure, sheet, width, height);
        for (std::int32_t p = 0; p < count; ++p)
            pages.push_back(
                {width, height,
                 [&sheet, width, height, p](Graphics& g) { DataSheetPage::DrawPage(g, sheet, width, height, p); },
                 paper});
    };
    if (offer.bQuotation) sheetPages(*quotation);
    for (const auto& it : rated) {
        const Item& item = *it;
        sheetPages(item.sheet);
        // The curve sheet is taller than the paper: it is drawn at its own size and scaled to fit, a
        // half-inch margin kept top and bottom.
        // The pump as it runs (at 60 Hz, at the drive's speed); a set on its system gets the system panel too.
        const sItemRating& r = item.rating;
        // A running speed of 0 means there is no separate running pump, so the catalogue pump is
        // drawn. The reference points into the item's rating, so the lambdas below may hold it
        // after this turn of the loop.
        const sPump& run = r.Running.speed > 0 ? r.Running : r.Pump;
        if (r.System || r.Working > 1) {
            // The working pumps count either in parallel or in series: three in parallel give 3
            // and 1, three in series give 1 and 3. The chart is a local value, so the page copies
            // it.
            const sSystemChart chart{r.System, r.bSeries ? 1 : r.Working, r.bSeries ? r.Working : 1};
            pages.push_back({CurveSheetPage::DefaultWidth, SystemCurveChart::PageHeight(),
                             [&item, &run, chart](Graphics& g) {
                                 SystemCurveChart::DrawPage(g, run, item.rating.Selector, item.rating.Density,
                                                            CurveSheetPage::DefaultWidth, chart, item.options);
                             },
                             paper, 48});
            // The system page takes the place of the plain curve sheet, so an item gets one or the
            // other.
            continue;
        }
        pages.push_back({CurveSheetPage::DefaultWidth, CurveSheetPage::PageHeight(),
                         [&item, &run](Graphics& g) {
                             CurveSheetPage::Draw(g, run, item.rating.Selector, item.rating.Density,
                                                  CurveSheetPage::DefaultWidth, item.options);
                         },
                         paper, 48});
    }
    // The pages must be drawn before this call returns: the sheets and ratings they refer to are
    // destroyed right after it.
    write(pages);
}

}  // namespace korvane
