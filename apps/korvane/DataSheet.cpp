// The offer document: per pump item a data sheet page and its curve-sheet page.

#include "Project.hpp"

#include "korvane/render/render.hpp"

#include <filesystem>
#include <iostream>

namespace korvane::cli {

namespace {

namespace fs = std::filesystem;

// The customer's logo, a PNG inside the project's folder; a name that climbs out of it is refused, so a
// project file received from elsewhere cannot make the tool read any file of the machine.
std::optional<Picture> LoadLogo(const std::string& name, const std::string& folder) {
    if (name.empty()) return std::nullopt;
    const fs::path p(name);
    bool inside = !p.is_absolute() && !p.has_root_name() && !p.has_root_directory();
    for (const auto& part : p) inside = inside && part != "..";
    if (!inside) throw UserError("logo '" + name + "': the logo must be a file inside the project's folder");
    std::string ext = p.extension().string();
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != ".png") throw UserError("logo '" + name + "': the logo must be a PNG file");
    const auto previous = Picture::SetLoader(CairoBitmap::LoadPicture);
    try {
        Picture logo = Picture::Load((fs::path(folder) / p).string());
        Picture::SetLoader(previous);
        return logo;
    } catch (...) {
        Picture::SetLoader(previous);
        throw;
    }
}

}  // namespace

void WriteOffer(const sProject& project, const std::vector<std::size_t>& items, const std::string& projectFolder,
                const std::string& output) {
    const std::optional<Picture> logo = LoadLogo(project.CustomerInformation.LogoFileName, projectFolder);
    struct Item {
        sDataSheet sheet;
        sItemRating rating;
        sCurveSheetOptions options;
    };
    std::vector<Item> rated;
    for (const std::size_t i : items) {
        const sProjectItem& item = project.ProjectItems[i];
        if (item.Selector.SelectedPumpName.empty())
            throw UserError("item " + std::to_string(i + 1) + " has no pump chosen yet");
        Item it;
        try {
            it.rating = ItemRating::Rate(item);
        } catch (const Error& e) {
            throw UserError("item " + std::to_string(i + 1) + ": " + e.what());
        }
        if (!it.rating.bFiguresUsable)
            throw UserError("item " + std::to_string(i + 1) + ": the duty point lies too far outside the curves of " +
                            it.rating.Pump.GetPumpName() +
                            " to draw its sheet (see 'korvane select' for pumps that reach it)");
        it.sheet = ItemDataSheet::Build(project, i, it.rating);
        it.sheet.Logo = logo;
        it.options.bShowQmin = item.Selector.bShowQmin;
        it.options.bShowQmax = item.Selector.bShowQmax;
        if (project.ProjectItems.size() > 1) it.options.Heading += " – item " + std::to_string(i + 1);
        rated.push_back(std::move(it));
    }
    // The data sheet grows with its lists; its height is found with the fonts that will draw it.
    CairoBitmap scratch(1, 1);
    CairoGraphics measure(scratch);
    std::vector<sDocumentPage> pages;
    for (const auto& it : rated) {
        const auto height = static_cast<std::int32_t>(std::ceil(DataSheetPage::Layout(measure, it.sheet).Height));
        pages.push_back(
            {DataSheetPage::DefaultWidth, height, [&it](Graphics& g) { DataSheetPage::Draw(g, it.sheet); }});
        pages.push_back({CurveSheetPage::DefaultWidth, CurveSheetPage::PageHeight(), [&it](Graphics& g) {
                             CurveSheetPage::Draw(g, it.rating.Pump, it.rating.Selector, it.rating.Density,
                                                  CurveSheetPage::DefaultWidth, it.options);
                         }});
    }
    const auto paths = DocumentFile::PagePaths(output, pages.size());
    if (paths.size() == 1 && pages.size() > 1) {
        WriteAtomically(output, [&pages](const std::string& temp) { DocumentFile::WritePdf(temp, pages); });
    } else {
        for (std::size_t i = 0; i < paths.size(); ++i)
            WriteAtomically(paths[i], [&](const std::string& temp) { DocumentFile::WritePage(temp, pages[i]); });
    }
    for (const auto& p : paths) std::cout << "written " << fs::absolute(p).lexically_normal().string() << '\n';
}

void AddDataSheetCommand(CLI::App& app, Context& ctx) {
    auto* cmd = app.add_subcommand("datasheet",
                                   "write the offer document: data sheet and curve sheet of each project item, "
                                   "or of one pump at a duty point");
    struct Args {
        std::string source, item, output;
        ItemOptions duty;
    };
    auto a = std::make_shared<Args>();
    cmd->add_option("FILE|NAME", a->source, "project file, or with --flow and --head a pump name")->required();
    cmd->add_option("--item", a->item, "only this item of the project, from 1");
    cmd->add_option("-o,--output", a->output, "offer.pdf, or .png/.svg for one file per page (NAME-1.png, ...)")
        ->required();
    a->duty.Add(*cmd, false);
    // A project file carries its duty points; only a pump name needs them.
    for (const char* name : {"--flow", "--head"}) cmd->get_option(name)->required(false);
    OnRun(*cmd, ctx, [a, &ctx] {
        DocumentFile::PagePaths(a->output, 1);
        const bool single = !a->duty.flow.empty() || !a->duty.head.empty();
        if (!single) {
            RefuseFolder(a->source);
            if (!fs::is_regular_file(a->source))
                throw UserError(a->source + ": no such project file (for one pump give --flow and --head)");
            const sProject p = ProjectFile::Read(a->source);
            if (p.ProjectItems.empty()) throw UserError(a->source + ": the project has no items yet");
            std::vector<std::size_t> items;
            if (!a->item.empty()) {
                const auto n = ParseInt(a->item, "--item");
                if (n < 1 || static_cast<std::size_t>(n) > p.ProjectItems.size())
                    throw UserError("--item: the project has " + Counted(p.ProjectItems.size(), "item"));
                items.push_back(static_cast<std::size_t>(n - 1));
            } else {
                for (std::size_t i = 0; i < p.ProjectItems.size(); ++i) items.push_back(i);
            }
            ctx.OpenCatalogue();
            WriteOffer(p, items, fs::path(a->source).parent_path().string(), a->output);
            return;
        }
        if (a->duty.flow.empty() || a->duty.head.empty()) throw UserError("give both --flow and --head");
        DefaultUnits::Reset();
        sProject p;
        sProjectItem item;
        a->duty.Apply(item);
        a->duty.pump = a->source;
        ChoosePump(ctx, item, a->duty);
        p.ProjectItems.push_back(item);
        WriteOffer(p, {0}, ".", a->output);
    });
}

}  // namespace korvane::cli
