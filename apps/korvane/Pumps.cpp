// The pump catalogue: curve files in and out, listings and the maker's consistency checks.

#include "Cli.hpp"
#include "Progress.hpp"
#include "PumpFile.hpp"
#include "Table.hpp"

#include "service/CatalogueService.hpp"

#include "korvane/korvane.hpp"

#include <fstream>
#include <iostream>

namespace korvane::cli {

namespace {

// The --type and --speed choice shared by list and export. Add binds the options to these members
// and must run before Pumps, which reads speedOption; the object has to stay at one address from
// then until the command runs.
struct Filter {
    std::string type, speed;
    CLI::Option* speedOption = nullptr;

    // pumps export takes the same filter as pumps list.
    void Add(CLI::App& cmd) {
        AddParameter(cmd, "pumps", "type", type);
        speedOption = AddParameter(cmd, "pumps", "speed", speed);
    }

    std::vector<sPump> Pumps() const {
        sPumpListRequest r{type, std::nullopt};
        // Whether --speed was typed is asked of the option, not of the text, so an empty value
        // reaches ParseInt instead of passing for no filter.
        if (speedOption->count() > 0) r.speed = ParseInt(speed, "--speed");
        return CatalogueService::ListPumps(r);
    }
};

void RunImport(Context& ctx, const std::string& file, bool json) {
    // The whole file is read and validated before the catalogue is opened, so a fault in the last
    // pump leaves the stored pumps untouched.
    std::vector<sPump> pumps = ReadPumpFile(file);
    const std::string catalogue = ctx.OpenCatalogue();
    int added = 0, replaced = 0;
    {
        Progress progress("importing pumps", static_cast<int>(pumps.size()));
        // One transaction spans the whole file and is committed after the last pump; a throw
        // part-way leaves the block without reaching Commit.
        SqlTransaction transaction(catalogue);
        for (auto& p : pumps) {
            if (korvane::Pumps::IsAvailable(p.type, p.speed, p.model1, p.model2, p.suffix)) {
                korvane::Pumps::Update(p.type, p.speed, p.model1, p.model2, p.suffix, p);  // fits the curves itself
                ++replaced;
            } else {
                // Pumps arrive from the file without fitted coefficients. Add gets them fitted
                // here, whereas the Update branch needs no such call.
                p.ComputeCoeff();
                korvane::Pumps::Add(p);
                ++added;
            }
            progress.Set(added + replaced);
        }
        transaction.Commit();
    }
    if (json)
        PrintJson(CatalogueService::PumpImportJson(file, added, replaced));
    else
        std::cout << Counted(static_cast<std::size_t>(added + replaced), "pump") << " stored from " << InputName(file)
                  << " (" << added << " added, " << replaced << " replaced)\n";
}

void RunExport(Context& ctx, const Filter& filter, const std::string& output, bool force) {
    ctx.OpenCatalogue();
    std::vector<sPump> pumps;
    {
        Progress progress("reading pumps");
        pumps = filter.Pumps();
    }
    const std::string text = DumpReadable(CatalogueService::PumpFile(pumps)) + "\n";
    // On standard output the JSON stands alone, without the closing count, so that it can be piped
    // straight into `pumps import -`.
    if (output.empty() || output == "-") {
        std::cout << text;
        return;
    }
    WriteAtomically(
        output,
        [&text, &output](const std::string& file) {
            // Binary mode keeps the line ends as "\n" on Windows as well.
            std::ofstream out(file, std::ios::binary);
            out << text;
            // Closing flushes the buffer, so a full disk may show only now; the state is tested
            // after it. The message names the output the user typed, not the path this callback
            // was handed.
            out.close();
            if (!out) throw UserError(output + ": cannot write the file");
        },
        force);
    std::cout << Counted(pumps.size(), "pump") << " written to " << output << '\n';
}

std::string Impellers(const sPump& p) {
    std::string out;
    for (const auto& c : p.pumpCurves)
        if (c.ImpSize != 0) out += (out.empty() ? "" : " ") + FormatFloat(c.ImpSize);
    return out;
}

void RunList(Context& ctx, const Filter& filter, bool json, bool csv) {
    CheckOneFormat(json, csv);
    ctx.OpenCatalogue();
    const auto pumps = filter.Pumps();
    if (json) {
        PrintJson(CatalogueService::ListJson(pumps));
        return;
    }
    if (csv) {
        // One column per impeller curve, the largest first, empty where the pump has no such curve.
        std::vector<std::string> header{"name", "model", "type", "speed_rpm"};
        // The column count is taken from a default pump, so the header is complete even when the
        // list is empty. Slots keep their place: impellers 250, empty, 220 give impeller_1_mm 250,
        // an empty impeller_2_mm and impeller_3_mm 220.
        for (std::size_t k = 1; k <= sPump().pumpCurves.size(); ++k)
            header.push_back("impeller_" + std::to_string(k) + "_mm");
        header.insert(header.end(), {"qbep_m3h", "hbep_m", "bep_pct"});
        std::cout << CsvRecord(header);
        for (const auto& p : pumps) {
            std::vector<std::string> row{p.GetPumpName(), p.GetModel(), p.type, std::to_string(p.speed)};
            for (const auto& c : p.pumpCurves) row.push_back(c.ImpSize != 0 ? CsvNumber(c.ImpSize) : "");
            // The BEP columns describe the first slot alone.
            const auto& c = p.pumpCurves[0];
            row.insert(row.end(), {CsvNumber(c.QBEP), CsvNumber(c.HBEP), CsvNumber(c.BEP)});
            std::cout << CsvRecord(row);
        }
        return;
    }
    TextTable t({"pump", "model", "speed rpm", "impellers mm", "BEP (largest impeller)"},
                {false, false, true, false, false});
    for (const auto& p : pumps) {
        const auto& c = p.pumpCurves[0];
        t.Add({p.GetPumpName(), p.GetModel(), std::to_string(p.speed), Impellers(p),
               FormatNumber(c.QBEP, 1) + " m3/h, " + FormatNumber(c.HBEP, 1) + " m, " + FormatNumber(c.BEP, 1) + " %"});
    }
    t.Print(std::cout);
    std::cout << pumps.size() << " pump" << (pumps.size() == 1 ? "" : "s") << '\n';
}

void RunShow(Context& ctx, const std::string& name, bool json) {
    const sPump pump = FindPump(ctx, name);
    const sPump* p = &pump;
    if (json) {
        PrintJson(CatalogueService::ShowJson(pump));
        return;
    }
    std::cout << p->GetPumpName() << "  (model " << p->GetModel() << ", " << p->speed << " rpm, sizes " << p->size1
              << " / " << p->size2 << ", nozzles " << p->GetNozzleSpecification() << ")\n";
    for (std::size_t k = 0; k < p->pumpCurves.size(); ++k) {
        const auto& c = p->pumpCurves[k];
        // Unused slots are passed over, but the number printed is the slot's own, counted from 0,
        // so the headings may go from curve 0 to curve 2.
        if (c.ImpSize == 0 && c.H[0] == 0) continue;
        std::cout << "\ncurve " << k << ": impeller " << FormatFloat(c.ImpSize) << ", BEP " << FormatNumber(c.QBEP, 1)
                  << " m3/h at " << FormatNumber(c.HBEP, 1) << " m, " << FormatNumber(c.BEP, 1) << " %\n";
        TextTable t({"Q m3/h", "H m", "Q(P) m3/h", "P kW", "Q(NPSH) m3/h", "NPSHr m"},
                    {true, true, true, true, true, true});
        // Head and power have five points, while NPSH has a count of its own. With 8 NPSH points
        // the table gets 8 rows, the last three filled only in the NPSH columns; with 3 it keeps 5
        // rows and the last two NPSH cells stay empty.
        const auto points = std::max<std::size_t>(5, static_cast<std::size_t>(c.GetNumNPSHPoints()));
        for (std::size_t i = 0; i < points; ++i) {
            const bool hq = i < 5, npsh = i < static_cast<std::size_t>(c.GetNumNPSHPoints());
            t.Add({hq ? FormatFloat(c.Q[i]) : "", hq ? FormatFloat(c.H[i]) : "", hq ? FormatFloat(c.QPower[i]) : "",
                   hq ? FormatFloat(c.Power[i]) : "", npsh ? FormatFloat(c.QNPSH[i]) : "",
                   npsh ? FormatFloat(c.NPSH[i]) : ""});
        }
        t.Print(std::cout);
    }
}

}  // namespace

void AddPumpCommands(CLI::App& app, Context& ctx) {
    auto* pumps = app.add_subcommand("pumps", "the pump catalogue: curve files, listings, checks");
    // Zero is allowed, so a bare `pumps` gets past the parser; two subcommands in one call do not.
    pumps->require_subcommand(0, 1);
    {
        auto* cmd =
            pumps->add_subcommand("import", "store the pumps of a pump curve file (replacing pumps of the same name)");
        // The parser writes into these values after this function has returned. They live in
        // shared pointers, which the command's lambda holds as well.
        auto file = std::make_shared<std::string>();
        auto json = std::make_shared<bool>(false);
        auto maxSize = std::make_shared<std::string>();
        cmd->add_option("FILE", *file, "pump curve file (JSON; - for standard input)")->required();
        AddMaxSize(*cmd, *maxSize);
        AddJson(*cmd, *json);
        OnRun(*cmd, ctx, [file, json, maxSize, &ctx] {
            // The limit has to be in place before RunImport reads the file.
            ApplyMaxSize(*maxSize);
            RunImport(ctx, *file, *json);
        });
    }
    {
        auto* cmd = pumps->add_subcommand("export", "write catalogue pumps as a pump curve file");
        // Shared for its fixed address too: Add hands the parser references to the filter's
        // strings.
        auto f = std::make_shared<Filter>();
        auto out = std::make_shared<std::string>();
        f->Add(*cmd);
        auto force = std::make_shared<bool>(false);
        cmd->add_option("-o,--output", *out, "output file (default: standard output)");
        AddForce(*cmd, *force);
        OnRun(*cmd, ctx, [f, out, force, &ctx] { RunExport(ctx, *f, *out, *force); });
    }
    {
        auto* cmd = pumps->add_subcommand("list", "list catalogue pumps");
        auto f = std::make_shared<Filter>();
        auto json = std::make_shared<bool>(false);
        auto csv = std::make_shared<bool>(false);
        f->Add(*cmd);
        AddJson(*cmd, *json);
        AddCsv(*cmd, *csv);
        OnRun(*cmd, ctx, [f, json, csv, &ctx] { RunList(ctx, *f, *json, *csv); });
    }
    {
        auto* cmd = pumps->add_subcommand("show", "show one pump with its curve points");
        auto name = std::make_shared<std::string>();
        auto json = std::make_shared<bool>(false);
        cmd->add_option("NAME", *name, "pump name, e.g. OH1-65-200-2900")->required();
        AddJson(*cmd, *json);
        OnRun(*cmd, ctx, [name, json, &ctx] { RunShow(ctx, *name, *json); });
    }
    AddPumpCheckCommands(*pumps, ctx);
}

}  // namespace korvane::cli
