// The offer document: per pump item a data sheet page and its curve-sheet page.

#include "Project.hpp"

#include "service/OfferService.hpp"

#include "korvane/render/render.hpp"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace korvane::cli {

namespace {

namespace fs = std::filesystem;

// Pages NAME-K.EXT from K = `from` on that an earlier, longer document left beside this one's; they
// would pass for pages of this one. A single page goes to NAME.EXT itself, so then they count from 1.
void RemoveStalePages(const std::string& output, std::size_t from) {
    for (std::size_t k = std::max<std::size_t>(from, 1);; ++k) {
        const std::string page = DocumentFile::PagePaths(output, std::max<std::size_t>(k, 2))[k - 1];
        std::error_code ec;
        if (!fs::is_regular_file(fs::symlink_status(page, ec)) || !fs::remove(page, ec)) return;
    }
}

}  // namespace

void WriteOffer(const sProject& project, const std::vector<std::size_t>& items, const std::string& projectFolder,
                const std::string& output, bool force) {
    try {
        // Texts typed on the command line are bounded as those of a project file are.
        ProjectFile::Format(project);
    } catch (const Error& e) {
        throw UserError(e.what());
    }
    std::vector<std::string> paths;
    OfferService::Pages(project, items, projectFolder, [&](const std::vector<sDocumentPage>& pages) {
        paths = DocumentFile::PagePaths(output, pages.size());
        if (paths.size() == 1 && pages.size() > 1) {
            WriteAtomically(
                output, [&pages](const std::string& temp) { DocumentFile::WritePdf(temp, pages); }, force);
            return;
        }
        // All pages or none: a full disk on page 3 leaves the earlier document whole.
        WriteAllAtomically(
            paths, [&](std::size_t i, const std::string& temp) { DocumentFile::WritePage(temp, pages[i]); }, force);
        RemoveStalePages(output, paths.size() == 1 ? 1 : paths.size() + 1);
    });
    for (const auto& p : paths) std::cout << "written " << fs::absolute(p).lexically_normal().string() << '\n';
}

void AddDataSheetCommand(CLI::App& app, Context& ctx) {
    auto* cmd = app.add_subcommand("datasheet",
                                   "write the offer document: data sheet and curve sheet of each project item, "
                                   "or of one pump at a duty point");
    struct Args {
        std::string source, item, output;
        ItemOptions duty;
        bool force = false;
    };
    auto a = std::make_shared<Args>();
    cmd->add_option("FILE|NAME", a->source, "project file, or with --flow and --head a pump name")->required();
    cmd->add_option("--item", a->item, "only this item of the project, from 1");
    cmd->add_option("-o,--output", a->output, "offer.pdf, or .png/.svg for one file per page (NAME-1.png, ...)")
        ->required();
    AddForce(*cmd, a->force, "the output files");
    a->duty.Add(*cmd, false);
    // A project file carries its duty points; only a pump name needs them.
    for (const char* name : {"--flow", "--head"}) cmd->get_option(name)->required(false);
    OnRun(*cmd, ctx, [a, &ctx] {
        DocumentFile::PagePaths(a->output, 1);
        const bool single = !a->duty.flow.empty() || !a->duty.head.empty();
        if (!single) {
            const sProject p = LoadProject(a->source, "for one pump give --flow and --head");
            if (p.ProjectItems.empty()) throw UserError(a->source + ": the project has no items yet");
            std::vector<std::size_t> items;
            if (!a->item.empty()) {
                items.push_back(ItemIndex(p, a->item, "--item"));
            } else {
                for (std::size_t i = 0; i < p.ProjectItems.size(); ++i) items.push_back(i);
            }
            ctx.OpenCatalogue();
            WriteOffer(p, items, fs::path(a->source).parent_path().string(), a->output, a->force);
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
        WriteOffer(p, {0}, ".", a->output, a->force);
    });
}

}  // namespace korvane::cli
