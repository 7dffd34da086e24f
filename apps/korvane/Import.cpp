// Filling catalogue tables from the maker's tab-separated exports, one reader per table.

#include "Cli.hpp"
#include "Progress.hpp"

#include "service/CatalogueService.hpp"

#include "korvane/korvane.hpp"

#include <iostream>

namespace korvane::cli {

namespace {

// What was typed for one import. `rpm` and `maxSize` stay text until they are parsed under their
// option names. The two Option pointers let RunImport tell an option left out from one given an
// empty value, by count(); the parser owns them, and they are null until AddImportCommand sets
// them.
struct ImportArgs {
    std::string table, file, type, rpm;
    std::string maxSize;
    bool hp = false, pole8 = false, flangeSize = false, json = false, allowEmpty = false;
    CLI::Option* rpmOption = nullptr;
    CLI::Option* typeOption = nullptr;
};

// What a reader needs besides the file, and where its rows go.
struct Reader {
    // What the user types as TABLE, compared exactly, letter case included.
    const char* name;
    const char* table;                   // catalogue table it fills
    const char* slice;                   // column that selects the replaced rows by --type, or nullptr
    bool needsRpm;                       // the replaced rows are those of --rpm too
    bool hpFlag, pole8Flag, flangeFlag;  // which of --hp, --pole8, --flange-size apply
    // A plain function pointer, so the lambdas in the table below can capture nothing. What a
    // reader needs arrives in `a` and `rpm`; the path travels through the static ImportFilePath,
    // which must be set before the call.
    void (*run)(const ImportArgs& a, std::int32_t rpm);
};

using R = ReadDataBaseFromExcell;

// One row per table that can be imported, in the order the help and the error texts list them.
// `slice` and `needsRpm` must describe exactly the rows the reader replaces, because RunImport
// counts with the same condition: type and rpm for motors, rpm alone for safe-area, the whole
// table for couplings. A wrong entry would count rows the file did not bring and defeat the test
// for an empty file.
const Reader kReaders[] = {
    {"motors", "Motors", "type", true, true, false, false,
     [](const ImportArgs& a, std::int32_t rpm) { R::ReadMotors(a.type, rpm, a.hp); }},
    {"motor-dimensions", "MotorDimensions", "type", false, false, true, true,
     [](const ImportArgs& a, std::int32_t) { R::ReadMotorDimensions(a.type, a.pole8, a.flangeSize); }},
    {"safe-area", "MotorSafeArea", nullptr, true, false, false, false,
     [](const ImportArgs&, std::int32_t rpm) { R::ReadSafeArea(rpm); }},
    {"safe-area-dimensions", "MotorSafeAreaDimensions", nullptr, false, false, false, false,
     [](const ImportArgs&, std::int32_t) { R::ReadSafeAreaDimensions(); }},
    {"motor-drivers", "MotorDrivers", "type", false, false, false, false,
     [](const ImportArgs& a, std::int32_t) { R::ReadMotorDrivers(a.type); }},
    {"couplings", "Couplings", nullptr, false, false, false, false,
     [](const ImportArgs&, std::int32_t) { R::ReadCouplings(); }},
    {"corrosion-resistance", "CorrosionResistance", nullptr, false, false, false, false,
     [](const ImportArgs&, std::int32_t) { R::ReadCorrosionResistance(); }},
    {"materials", "Materials", nullptr, false, false, false, false,
     [](const ImportArgs&, std::int32_t) { R::ReadMaterials(); }},
    {"material-class", "MaterialClass", nullptr, false, false, false, false,
     [](const ImportArgs&, std::int32_t) { R::ReadMaterialClass(); }},
    {"material-class-sew", "MaterialClassSEW", nullptr, false, false, false, false,
     [](const ImportArgs&, std::int32_t) { R::ReadMaterialClassSEW(); }},
    {"pump-dimensions-oh1", "PumpDimensionOH1", nullptr, false, false, false, false,
     [](const ImportArgs&, std::int32_t) { R::ReadPumpDimensionsOH1(); }},
    {"pump-dimensions-oh2", "PumpDimensionOH2", nullptr, false, false, false, false,
     [](const ImportArgs&, std::int32_t) { R::ReadPumpDimensionsOH2(); }},
    {"pump-dimensions-vs4", "PumpDimensionVS4", nullptr, false, false, false, false,
     [](const ImportArgs&, std::int32_t) { R::ReadPumpDimensionsVS4(); }},
    {"pump-dimensions-sew", "PumpDimensionSEW", nullptr, false, false, false, false,
     [](const ImportArgs&, std::int32_t) { R::ReadPumpDimensionsSEW(); }},
    {"base-plate-oh1", "BasePlateOH1", nullptr, false, false, false, false,
     [](const ImportArgs&, std::int32_t) { R::ReadBasePlateOH1(); }},
    {"base-plate-oh2", "BasePlateOH2", nullptr, false, false, false, false,
     [](const ImportArgs&, std::int32_t) { R::ReadBasePlateOH2(); }},
    {"skid-size", "SkidSize", nullptr, false, false, false, false,
     [](const ImportArgs&, std::int32_t) { R::ReadSkidSize(); }},
    {"pump-weight-vs4", "PumpWeightVS4", nullptr, false, false, false, false,
     [](const ImportArgs&, std::int32_t) { R::ReadPumpWeightVS4(); }},
    {"nozzle-load-vs4", "PumpNozzleLoadVS4", nullptr, false, false, false, false,
     [](const ImportArgs&, std::int32_t) { R::ReadPumpNozzleLoadVS4(); }},
    {"nozzle-load-oh1", "PumpNozzleLoadOH1", nullptr, false, false, false, false,
     [](const ImportArgs&, std::int32_t) { R::ReadPumpNozzleLoadOH1(); }},
    {"nozzle-load-oh2", "PumpNozzleLoadOH2", nullptr, false, false, false, false,
     [](const ImportArgs&, std::int32_t) { R::ReadPumpNozzleLoadOH2(); }},
    {"technical-oh1", "TechnicalOH1", nullptr, false, false, false, false,
     [](const ImportArgs&, std::int32_t) { R::ReadTechnicalOH1(); }},
    {"technical-oh2", "TechnicalOH2", nullptr, false, false, false, false,
     [](const ImportArgs&, std::int32_t) { R::ReadTechnicalOH2(); }},
    {"technical-vs4", "TechnicalVS4", nullptr, false, false, false, false,
     [](const ImportArgs&, std::int32_t) { R::ReadTechnicalVS4(); }},
    {"technical-sew", "TechnicalSEW", nullptr, false, false, false, false,
     [](const ImportArgs&, std::int32_t) { R::ReadTechnicalSEW(); }},
    {"seal-arrangements", "SealArrangement", nullptr, false, false, false, false,
     [](const ImportArgs&, std::int32_t) { R::ReadSealArrangements(); }},
    {"pump-types", "PumpTypes", nullptr, false, false, false, false,
     [](const ImportArgs&, std::int32_t) { R::ReadPumpTypes(); }},
    {"translation", "TranslatePumpName", "type", false, false, false, false,
     [](const ImportArgs& a, std::int32_t) { TranslatePumpName::LoadValues(a.type); }},
};

// Serves the help of TABLE and the unknown-table message. It is built from the reader table, so a
// new row there shows up in both.
std::string ReaderNames() {
    std::string out;
    for (const auto& name : ImportTableNames()) out += (out.empty() ? "" : ", ") + name;
    return out;
}

// Finds the reader, checks the options against its row, opens the catalogue, then runs the reader,
// counts and commits within one transaction. The option checks all come before the catalogue is
// opened, so a mistyped command changes nothing.
void RunImport(Context& ctx, const ImportArgs& a) {
    const Reader* reader = nullptr;
    // The names in the table are unique, so at most one row matches and the loop needs no early
    // exit. A new row must keep them so.
    for (const auto& r : kReaders)
        if (a.table == r.name) reader = &r;
    if (reader == nullptr) {
        // The full list of names is shown only when there is no suggestion to make.
        const std::string suggestion = Suggestion(a.table, ImportTableNames());
        throw UserError("unknown table " + Quoted(a.table) +
                        (suggestion.empty() ? " (use one of " + ReaderNames() + ")" : suggestion));
    }
    const std::string prefix = std::string("import ") + reader->name + ": ";
    // An option that does not apply is refused and not ignored: `import couplings --type X` would
    // otherwise look as if one slice had been replaced, while the whole table was.
    if (reader->slice != nullptr && a.typeOption->count() == 0) throw UsageError(prefix + "--type is required");
    if (reader->slice == nullptr && a.typeOption->count() > 0) throw UsageError(prefix + "--type does not apply");
    std::int32_t rpm = 0;
    // For the other readers `rpm` stays 0, and their lambdas ignore it.
    if (reader->needsRpm) {
        if (a.rpmOption->count() == 0) throw UsageError(prefix + "--rpm is required");
        rpm = ParseInt(a.rpm, "--rpm");
        if (rpm <= 0) throw UserError("--rpm: a speed must be above 0");
    } else if (a.rpmOption->count() > 0) {
        throw UsageError(prefix + "--rpm does not apply");
    }
    // These switches announce an extra column in the file, so they are accepted only for the
    // reader that knows the column.
    if (a.hp && !reader->hpFlag) throw UsageError(prefix + "--hp does not apply");
    if (a.pole8 && !reader->pole8Flag) throw UsageError(prefix + "--pole8 does not apply");
    if (a.flangeSize && !reader->flangeFlag) throw UsageError(prefix + "--flange-size does not apply");

    if (a.file != "-") RefuseFolder(a.file);
    // The limit is a static of the reading class, so it has to be set before the input is opened.
    ApplyMaxSize(a.maxSize);
    const std::string catalogue = ctx.OpenCatalogue();
    const std::string source = InputName(a.file);
    std::int32_t stored = 0;
    WithInputFile(a.file, [&](const std::string& file) {
        // Declared before the transaction and so destroyed after it: the display covers the
        // reading, the count and the commit.
        Progress progress("importing " + source);
        // A reader replaces its rows line by line; one transaction keeps the old rows when a line fails.
        SqlTransaction transaction(catalogue);
        ReadDataBaseFromExcell::ImportFilePath = file;
        reader->run(a, rpm);
        // The table and column names are the tool's own constants; the values are bound.
        std::string sql = "SELECT COUNT(*) FROM " + SqlQuery::QuoteName(reader->table);
        SqlParams params;
        if (reader->slice != nullptr) {
            sql += std::string(" WHERE ") + SqlQuery::QuoteName(reader->slice) + " = ?";
            params.emplace_back(a.type);
        }
        if (reader->needsRpm) {
            // An empty parameter list tells that no condition has been written yet. Motors get
            // WHERE type = ? AND rpm = ?, safe-area gets WHERE rpm = ?. The values must be
            // appended in the order of the question marks.
            sql += params.empty() ? " WHERE " : " AND ";
            sql += SqlQuery::QuoteName("rpm") + " = ?";
            params.emplace_back(rpm);
        }
        // Counted while the transaction is still open, so a result of 0 can still be turned into
        // an error that keeps the old rows.
        stored = SqlQuery::ExecuteInt(sql, params);
        // An empty export (a failed save, a wrong sheet) would silently wipe the rows.
        if (stored == 0 && !a.allowEmpty)
            throw UserError(prefix + (a.file == "-" ? source : Quoted(a.file)) + " holds no rows; " + reader->table +
                            " was left as it was (pass --allow-empty to empty it)");
        // Reached only with rows stored or with --allow-empty. An exception on the way here leaves
        // the block without a commit.
        transaction.Commit();
    });
    // Success is reported after the commit. The JSON carries the name as typed, "-" included; the
    // text uses the readable name of the source.
    if (a.json)
        PrintJson(CatalogueService::TableImportJson(reader->table, a.file, stored));
    else
        std::cout << Counted(static_cast<std::size_t>(stored), "row") << " stored in " << reader->table << " from "
                  << source << '\n';
}

}  // namespace

std::vector<std::string> ImportTableNames() {
    std::vector<std::string> names;
    for (const auto& r : kReaders) names.emplace_back(r.name);
    return names;
}

// The shift by 20 turns bytes into MiB: 67108864 shows as 64. The default is read while the
// options are declared, so before ApplyMaxSize can change it. `text` is bound by reference and
// must live until the parse.
void AddMaxSize(CLI::App& cmd, std::string& text) {
    cmd.add_option(
        "--max-size", text,
        "largest input file to read, MiB (default " + std::to_string(ReadDataBaseFromExcell::MaxFileSize >> 20) + ")");
}

// An empty text means the option was not given and leaves the limit alone.
void ApplyMaxSize(const std::string& text) {
    if (text.empty()) return;
    const std::int32_t mib = ParseInt(text, "--max-size");
    if (mib <= 0) throw UserError("--max-size: expected a size above 0 MiB");
    // Widened to 64 bits before the shift: 4096 MiB is 4294967296 bytes, which no longer fits in
    // 32.
    ReadDataBaseFromExcell::MaxFileSize = std::int64_t{mib} << 20;
}

// Which of --type, --rpm and the switches belong to a table depends on TABLE, so the parser is
// only told their names and RunImport decides.
void AddImportCommand(CLI::App& app, Context& ctx) {
    auto* cmd =
        app.add_subcommand("import", "replace a catalogue table (or one slice of it) from a tab-separated file");
    auto a = std::make_shared<ImportArgs>();
    cmd->add_option("TABLE", a->table, "which table: " + ReaderNames())->required();
    cmd->add_option("FILE", a->file, "the tab-separated file (- for standard input)")->required();
    a->typeOption = cmd->add_option(
        "--type", a->type,
        "area class (motors, motor-dimensions), driver type (motor-drivers) or pump type (translation)");
    a->rpmOption = cmd->add_option("--rpm", a->rpm, "speed class of the rows (motors, safe-area)");
    cmd->add_flag("--hp", a->hp, "motors: the file has an hp column after kW");
    cmd->add_flag("--pole8", a->pole8, "motor-dimensions: the file has a Pole8 column");
    cmd->add_flag("--flange-size", a->flangeSize, "motor-dimensions: the file has a FlangeSize column");
    cmd->add_flag("--allow-empty", a->allowEmpty, "accept a file without rows, which empties the rows it replaces");
    AddMaxSize(*cmd, a->maxSize);
    AddJson(*cmd, a->json);
    OnRun(*cmd, ctx, [a, &ctx] { RunImport(ctx, *a); });
}

}  // namespace korvane::cli
