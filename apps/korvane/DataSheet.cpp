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
                const std::string& output, const sOfferOptions& options, bool force) {
    try {
        // Texts typed on the command line are bounded as those of a project file are.
        ProjectFile::Format(project);
    } catch (const Error& e) {
        throw UserError(e.what());
    }
    std::vector<std::string> paths;
    OfferService::Pages(
        project, items, projectFolder,
        [&](const std::vector<sDocumentPage>& pages) {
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
        },
        options);
    for (const auto& p : paths) std::cout << "written " << fs::absolute(p).lexically_normal().string() << '\n';
}

void AddDataSheetCommand(CLI::App& app, Context& ctx) {
    auto* cmd = app.add_subcommand("datasheet",
                                   "write the offer document: a quotation, then data sheet and curve sheet of each "
                                   "project item, or of one pump at a duty point");
    struct Args {
        std::string source, item, output, prices, calendar, paper;
        bool internal = false;
        ItemOptions duty;
        bool force = false;
    };
    auto a = std::make_shared<Args>();
    cmd->add_option("FILE|NAME", a->source, "project file, or with --flow and --head a pump name")->required();
    cmd->add_option("--item", a->item, "only this item of the project, from 1");
    cmd->add_option("-o,--output", a->output, "offer.pdf, or .png/.svg for one file per page (NAME-1.png, ...)")
        ->required();
    AddForce(*cmd, a->force, "the output files");
    cmd->add_option("--prices", a->prices, "price list to quote from instead of the project's own");
    AddOfferLook(*cmd, a->calendar, a->paper);
    cmd->add_flag("--internal", a->internal,
                  "the engineer's copy: defect names and every computed figure, not for the customer");
    a->duty.Add(*cmd, false);
    // A project file carries its duty points; only a pump name needs them.
    for (const char* name : {"--flow", "--head"}) cmd->get_option(name)->required(false);
    OnRun(*cmd, ctx, [a, &ctx] {
        DocumentFile::PagePaths(a->output, 1);
        const bool single = !a->duty.flow.empty() || !a->duty.head.empty();
        sOfferOptions options;
        options.bInternal = a->internal;
        if (!a->prices.empty()) options.Prices = PriceList::Read(a->prices);
        const auto look = [&a](sProject& p) {
            SetCalendar(p, a->calendar);
            if (!a->paper.empty()) p.Offer.Paper = PaperName(a->paper);
        };
        if (!single) {
            sProject p = LoadProject(a->source, "for one pump give --flow and --head");
            look(p);
            options.bQuotation = true;
            if (p.ProjectItems.empty()) throw UserError(a->source + ": the project has no items yet");
            std::vector<std::size_t> items;
            if (!a->item.empty()) {
                items.push_back(ItemIndex(p, a->item, "--item"));
            } else {
                for (std::size_t i = 0; i < p.ProjectItems.size(); ++i) items.push_back(i);
            }
            ctx.OpenCatalogue();
            WriteOffer(p, items, fs::path(a->source).parent_path().string(), a->output, options, a->force);
            return;
        }
        if (a->duty.flow.empty() || a->duty.head.empty()) throw UserError("give both --flow and --head");
        DefaultUnits::Reset();
        sProject p;
        // A project is dated in its calendar when made; one pump on its own is dated as asked.
        SetCalendar(p, a->calendar.empty() ? std::string("gregorian") : a->calendar);
        if (!a->paper.empty()) p.Offer.Paper = PaperName(a->paper);
        // One pump has no customer to quote to unless a price list is given.
        options.bQuotation = options.Prices.has_value();
        sProjectItem item;
        a->duty.Apply(item);
        a->duty.pump = a->source;
        ChoosePump(ctx, item, a->duty);
        p.ProjectItems.push_back(item);
        WriteOffer(p, {0}, ".", a->output, options, a->force);
    });
}

}  // namespace korvane::cli
