// The performance targets, each measured beside its reference in one run, on catalogues of generated pumps
// that scripts/bench makes once per run: selection against plain C scans of the same file, peak memory of
// the selection, pump import and one-pump rating across catalogue sizes, the table import against one
// commit per row, and the coverage chart and the curve sheet with their labels placed against the same
// pictures drawn literally. Ends with one line per target.
//
// Usage: targets_bench --data DIR [Google Benchmark options]
//   DIR holds the catalogues pumps-1000.db, pumps-10000.db and pumps-50000.db; the benchmarks write their
//   scratch files there too.
// Internal: targets_peak --peak-select FILE VISCOSITY | --peak-scan FILE runs one selection or one full scan
// and exits, so that its process's peak memory is that of the selection alone. It is this file built
// without the charts (KORVANE_TARGETS_PEAK), so that the drawing libraries add nothing to that memory.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TargetLine.hpp"
#include "korvane/catalogue/DataBase.hpp"
#include "korvane/catalogue/Motor.hpp"
#include "korvane/catalogue/Pumps.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/import/ReadDataBaseFromExcell.hpp"
#include "korvane/selection/CandidateRanking.hpp"
#include "korvane/selection/PumpSelector.hpp"
#include "korvane/selection/VariableSpeedSelector.hpp"
#ifndef KORVANE_TARGETS_PEAK
#include "korvane/charts/CoveragePage.hpp"
#include "korvane/render/CairoGraphics.hpp"
#include "korvane/render/CurveSheetFile.hpp"
#endif

namespace fs = std::filesystem;

namespace {

using namespace korvane;

fs::path dataDir;

std::string Catalogue(int pumps) {
    return (dataDir / ("pumps-" + std::to_string(pumps) + ".db")).string();
}

sPumpSelector Duty(bool viscous) {
    sPumpSelector s;
    s.Q = 100.0f;
    s.H = 50.0f;
    s.types = {"OH1", "OH2", "OH3", "VS4", "SEW"};
    s.speeds = {960, 1450, 2900};
    s.ImpellerType = "All";
    s.bViscosity = viscous;
    s.viscosity = viscous ? 100.0f : 1.0f;
    return s;
}

// A duty point that about 1 % of the generated pumps reach (Duty reaches about 11 %).
constexpr float kRareFlow = 300.0f;
constexpr float kRareHead = 80.0f;

// ---------------------------------------------------------------- the plain C references

// The columns the envelope test reads: type and speed, and Q, H, Coeff, QBEP, HBEP, BEP of curves 0 and 4.
std::string EnvelopeColumns() {
    std::string list = "rowid, Type, Speed";
    for (int c : {0, 4}) {
        const std::string p = "Curve" + std::to_string(c) + "_";
        for (const char* field : {"Q", "H", "Coeff"})
            for (int k = 0; k < 5; ++k) list += ", " + p + field + std::to_string(k);
        for (const char* field : {"QBEP", "HBEP", "BEP"}) list += ", " + p + field;
    }
    return list;
}

// Steps every row of the statement and reads every column it returns, as a small C program would.
double CScan(const std::string& file, const std::string& columns) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + file);
    const std::string sql = "SELECT " + columns + " FROM Pumps";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    double sum = 0;
    const int n = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            if (sqlite3_column_type(stmt, i) == SQLITE_TEXT)
                sum += sqlite3_column_bytes(stmt, i) + (sqlite3_column_text(stmt, i)[0] != 0 ? 1 : 0);
            else
                sum += sqlite3_column_double(stmt, i);
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return sum;
}

// ---------------------------------------------------------------- benchmarks

// Selects at the duty point in every iteration and counts the candidates of the last.
void RunSelect(benchmark::State& state, const sPumpSelector& duty) {
    std::size_t candidates = 0;
    for (auto _ : state) {
        const auto selected = PumpSelector::SelectPumps(duty, 1000.0f);
        candidates = selected.size();
        benchmark::DoNotOptimize(selected.data());
    }
    state.counters["candidates"] = static_cast<double>(candidates);
}

void SelectBench(benchmark::State& state, int pumps, bool viscous) {
    SqlQuery::dataBaseName = Catalogue(pumps);
    const sPumpSelector duty = Duty(viscous);
    RunSelect(state, duty);
}

// The water selection at another duty point: the envelope index makes its cost follow the pumps that
// reach the point, which are fewer here.
void SelectAtBench(benchmark::State& state, int pumps, float Q, float H) {
    SqlQuery::dataBaseName = Catalogue(pumps);
    sPumpSelector duty = Duty(false);
    duty.Q = Q;
    duty.H = H;
    RunSelect(state, duty);
}

// The water selection on a copy of a catalogue whose envelope index is marked stale, so every row is read.
void SelectUnindexedBench(benchmark::State& state, int pumps) {
    const std::string copy = (dataDir / ("unindexed-" + std::to_string(pumps) + ".db")).string();
    fs::copy_file(Catalogue(pumps), copy, fs::copy_options::overwrite_existing);
    SqlQuery::dataBaseName = copy;
    SqlQuery::ExecuteNonQuery("UPDATE PumpEnvelopeState SET Fresh = 0");
    const sPumpSelector duty = Duty(false);
    RunSelect(state, duty);
    SqlQuery::dataBaseName.clear();
    fs::remove(copy);
}

// What `korvane select [--limit K]` asks of the library: the list that names its candidates, the best
// `limit` of them kept while the catalogue is read.
void RankedBench(benchmark::State& state, int pumps, std::size_t limit) {
    SqlQuery::dataBaseName = Catalogue(pumps);
    const sPumpSelector duty = Duty(false);
    std::size_t candidates = 0;
    for (auto _ : state) {
        const auto ranked = PumpSelector::SelectRanked(duty, 1000.0f, limit);
        candidates = ranked.size();
        benchmark::DoNotOptimize(ranked.data());
    }
    state.counters["candidates"] = static_cast<double>(candidates);
}

// What `korvane select --variable-speed` asks of the library: each pump's largest impeller driven at the
// speed that meets the duty point, up to its catalogue speed.
void VariableSpeedBench(benchmark::State& state, int pumps) {
    SqlQuery::dataBaseName = Catalogue(pumps);
    const sPumpSelector duty = Duty(false);
    std::size_t candidates = 0;
    for (auto _ : state) {
        const auto selected = VariableSpeedSelector::SelectPumps(duty, 1000.0f, sVariableSpeedQuery{});
        candidates = selected.size();
        benchmark::DoNotOptimize(selected.data());
    }
    state.counters["candidates"] = static_cast<double>(candidates);
}

void ScanBench(benchmark::State& state, int pumps, bool envelope) {
    const std::string file = Catalogue(pumps);
    const std::string columns = envelope ? EnvelopeColumns() : "*";
    for (auto _ : state) benchmark::DoNotOptimize(CScan(file, columns));
}

// What `korvane rate` asks of the library: the pump by name, its envelope test and its rating.
void RateBench(benchmark::State& state, int pumps, const std::string& name) {
    SqlQuery::dataBaseName = Catalogue(pumps);
    const sPumpSelector duty = Duty(false);
    for (auto _ : state) {
        const std::optional<sPump> pump = Pumps::GetDetails(name);
        if (!pump) {
            state.SkipWithError(("no pump " + name).c_str());
            return;
        }
        benchmark::DoNotOptimize(pump->IsInside(duty));
        benchmark::DoNotOptimize(pump->GetPumpSpec(duty));
    }
}

// The first `count` pumps of the smallest bench catalogue that has as many, read once per run.
const std::vector<sPump>& PumpsOf(int count) {
    static std::map<int, std::vector<sPump>> read;
    auto& list = read[count];
    if (list.empty()) {
        SqlQuery::dataBaseName = Catalogue(count <= 1000 ? 1000 : count <= 10000 ? 10000 : 50000);
        list = Pumps::GetAllDetails();
        list.resize(std::min(list.size(), static_cast<std::size_t>(count)));
    }
    return list;
}

// What `korvane pumps import` does with a curve file's pumps: in one transaction, each pump replaces the
// rows of its name or is fitted and added, into a new catalogue each time.
void PumpImportBench(benchmark::State& state, int pumps) {
    const std::vector<sPump>& source = PumpsOf(pumps);
    const std::string file = (dataDir / "import.db").string();
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(file);
        DataBase::CreateNewDataBase(file);
        SqlQuery::dataBaseName = file;
        std::vector<sPump> batch(source.begin(), source.end());
        state.ResumeTiming();
        SqlTransaction transaction(file);
        for (sPump& p : batch) {
            if (Pumps::IsAvailable(p.type, p.speed, p.model1, p.model2, p.suffix)) {
                Pumps::Update(p.type, p.speed, p.model1, p.model2, p.suffix, p);
            } else {
                p.ComputeCoeff();
                Pumps::Add(p);
            }
        }
        transaction.Commit();
    }
    fs::remove(file);
}

std::string FreshMotorsCatalogue() {
    const std::string file = (dataDir / "motors.db").string();
    fs::remove(file);
    DataBase::CreateNewDataBase(file);
    SqlQuery::dataBaseName = file;
    return file;
}

constexpr int kMotorRows = 5000;

// The motors export imported through the table import: one transaction for all its rows.
void TableImportBench(benchmark::State& state) {
    FreshMotorsCatalogue();
    const std::string file = (dataDir / "motors.txt").string();
    {
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < kMotorRows; ++i)
            out << 0.37 + i * 0.1 << '\t' << 0.5 + i * 0.13 << "\tD" << 71 + i % 330 << "M\t" << 2800 + i % 180
                << "\t91.2\t0.88\t19.8\t7.4\t" << 10 + i % 3000 << "\r\n";
    }
    ReadDataBaseFromExcell::ImportFilePath = file;
    for (auto _ : state) ReadDataBaseFromExcell::ReadMotors("EExd EExde II", 2900, true);
    state.counters["rows"] = kMotorRows;
}

// The reference: the same kind of rows stored one statement, and so one commit, per row.
void CommitPerRowBench(benchmark::State& state) {
    FreshMotorsCatalogue();
    const int rows = 200;
    for (auto _ : state) {
        for (int i = 0; i < rows; ++i) {
            sMotor m;
            m.type = "EExd EExde II";
            m.rpm = 2900;
            m.KW = 0.37f + 0.1f * static_cast<float>(i);
            m.Frame = std::to_string(71 + i % 330);
            m.Frame += 'M';
            Motor::Add(m);
        }
    }
    state.counters["rows"] = rows;
}

#ifndef KORVANE_TARGETS_PEAK
// What `korvane coverage` draws for one type at every speed, laid out as the command lays it out, the
// pumps and their ranges read once; literal draws the labels where they fall.
void CoverageBench(benchmark::State& state, int pumps, bool literal) {
    SqlQuery::dataBaseName = Catalogue(pumps);
    const std::vector<std::int32_t> speeds{2900, 1450, 960};
    const sCoverageRanges ranges = CoveragePage::Ranges(PumpSelector::GetOverlappingCurvesMinMax({"OH1"}, speeds, 1));
    const std::vector<sPump> range = Pumps::GetAllDetails({"OH1"}, speeds);
    constexpr std::int32_t x = 90, y = 24, w = 1080, h = 690;
    for (auto _ : state) {
        CairoBitmap bitmap(x + w + 20, y + h + 60, Colors::White);
        CairoGraphics g(bitmap);
        CoveragePage::Draw(g, bitmap, range, speeds.front(), ranges, x, y, w, h, 1, 0.5f, Colors::White, literal);
        g.Finish();
    }
    state.counters["pumps"] = static_cast<double>(range.size());
}

// What `korvane sheet` writes for the first pump the duty point selects in the 1k catalogue: the PNG of the
// published sheet, or of the literal one.
void CurveSheetBench(benchmark::State& state, bool literal) {
    SqlQuery::dataBaseName = Catalogue(1000);
    const sPumpSelector duty = Duty(false);
    const std::vector<sSelectedPump> selected = PumpSelector::SelectPumps(duty, 1000.0f);
    if (selected.empty()) {
        state.SkipWithError("no pump holds the duty point");
        return;
    }
    sCurveSheetOptions options;
    options.bLiteral = literal;
    const std::string file = (dataDir / "sheet.png").string();
    for (auto _ : state) CurveSheetFile::Write(file, selected.front().pump, duty, 1000, 900, options);
    fs::remove(file);
}
#endif

// ---------------------------------------------------------------- peak memory, each in a process of its own

// The memory a selection's answer holds: its array and whatever its texts keep outside it.
std::size_t ResultBytes(const std::vector<sSelectedPump>& result) {
    std::size_t bytes = result.capacity() * sizeof(sSelectedPump);
    for (const sSelectedPump& candidate : result)
        for (const std::string* text : {&candidate.pump.type, &candidate.pump.suffix})
            if (text->capacity() > std::string().capacity()) bytes += text->capacity() + 1;
    return bytes;
}

// Runs one selection or one full scan and prints the process's peak resident memory, the memory its answer
// holds and the number of candidates (KiB, KiB, count; a scan holds no answer).
int RunAlone(const std::vector<std::string>& args) {
    bool ran = false;
    std::size_t resultBytes = 0;
    std::size_t candidates = 0;
    if (args[1] == "--peak-select") {
        SqlQuery::dataBaseName = args[2];
        const std::vector<sSelectedPump> result = PumpSelector::SelectPumps(Duty(std::stof(args[3]) != 1.0f), 1000.0f);
        ran = !result.empty();
        resultBytes = ResultBytes(result);
        candidates = result.size();
    } else if (args[1] == "--peak-ranked") {
        SqlQuery::dataBaseName = args[2];
        const std::vector<sRankedCandidate> result =
            PumpSelector::SelectRanked(Duty(std::stof(args[3]) != 1.0f), 1000.0f, CandidateRanking::kAll);
        ran = !result.empty();
        resultBytes = result.capacity() * sizeof(sRankedCandidate);
        for (const sRankedCandidate& c : result)
            for (const std::string* text : {&c.name, &c.type})
                if (text->capacity() > std::string().capacity()) resultBytes += text->capacity() + 1;
        candidates = result.size();
    } else {
        ran = CScan(args[2], "*") > 0;
    }
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) std::cout << line.substr(6) << '\n';
    std::cout << static_cast<double>(resultBytes) / 1024.0 << ' ' << candidates << '\n';
    return ran ? 0 : 3;
}

// What one run on its own shows: peak resident memory and the memory of the answer, MiB, and its candidates.
struct Peak {
    double memory = 0;
    double result = 0;
    double candidates = 0;
    // The memory the run needs beyond its answer: what must not grow with the catalogue.
    double Working() const { return memory - result; }
};

// Peak memory of this program run on its own with the arguments.
Peak PeakOf(const std::string& args) {
    const std::string command =
        "'" + (fs::read_symlink("/proc/self/exe").parent_path() / "targets_peak").string() + "' " + args;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
    Peak peak;
    const bool read = std::fscanf(pipe, "%lf kB %lf %lf", &peak.memory, &peak.result, &peak.candidates) == 3;
    if (pclose(pipe) != 0 || !read) throw std::runtime_error("the peak-memory run failed: " + command);
    peak.memory /= 1024.0;
    peak.result /= 1024.0;
    return peak;
}

// ---------------------------------------------------------------- the command-line tool, in processes of its own

// One run of a program: wall time and CPU time, s, and peak resident memory, MiB.
struct Run {
    double wall = 0;
    double cpu = 0;
    double memory = 0;
};

Run RunProgram(const std::vector<std::string>& argv) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot fork");
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the run of " + argv[0] + " " + argv.back() + " failed");
    Run run;
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.memory = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return run;
}

// The fastest of a few runs (the machine may be shared), with the least memory of them.
Run BestOf(const std::vector<std::string>& argv, int times) {
    Run best = RunProgram(argv);
    for (int i = 1; i < times; ++i) {
        const Run r = RunProgram(argv);
        if (r.wall < best.wall) {
            best.wall = r.wall;
            best.cpu = r.cpu;
        }
        best.memory = std::min(best.memory, r.memory);
    }
    return best;
}

// The machine's load average over the last minute: the other programs that share its cores.
double LoadAverage() {
    std::ifstream in("/proc/loadavg");
    double load = 0;
    in >> load;
    return load;
}

// A batch of varied enquiries: duty points across the catalogue's range, some of them viscous.
std::string BatchFile(std::size_t rows) {
    const std::string file = (dataDir / ("batch-" + std::to_string(rows) + ".csv")).string();
    std::ofstream out(file);
    out << "flow,head,viscosity\n";
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<double>((state >> 8) & 0xffff) / 65535.0;
    };
    for (std::size_t i = 0; i < rows; ++i) {
        const double viscosity = i % 5 == 3 ? 20 : i % 5 == 4 ? 100 : 1;
        out << (rows == 1 ? 100.0 : 5 + 595 * next()) << ',' << (rows == 1 ? 50.0 : 8 + 152 * next()) << ','
            << viscosity << '\n';
    }
    return file;
}

// ---------------------------------------------------------------- results and targets

// The fastest repetition of each benchmark, ms per iteration: CPU time, but wall time for those that wait
// for the disk (imports, commits), and the rows an iteration stores where it says.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> best;
    std::map<std::string, double> rows;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
            const std::string name = run.run_name.function_name;
            const bool wall = name.find("import") != std::string::npos || name.find("commit") != std::string::npos;
            const double seconds = wall ? run.real_accumulated_time : run.cpu_accumulated_time;
            const double ms = seconds * 1000.0 / static_cast<double>(run.iterations);
            if (auto it = best.find(name); it == best.end() || ms < it->second) best[name] = ms;
            if (auto r = run.counters.find("rows"); r != run.counters.end()) rows[name] = r->second.value;
        }
    }
};

using korvane::bench::Fixed;
using korvane::bench::Line;

// The name of the pump stored in the middle of a catalogue, for the one-pump rating.
std::string MiddlePump(int pumps) {
    SqlQuery::dataBaseName = Catalogue(pumps);
    SqlReader row = SqlQuery::ExecuteReader("SELECT Type, Model1, Model2, sufix, Speed FROM Pumps WHERE rowid = ?",
                                            {static_cast<std::int32_t>(pumps / 2)});
    if (!row.Read()) throw std::runtime_error("no pump in " + Catalogue(pumps));
    sPump pump;
    pump.type = row.GetText(0);
    pump.model1 = row.GetInt32(1);
    pump.model2 = row.GetInt32(2);
    pump.suffix = row.GetText(3);
    pump.speed = row.GetInt32(4);
    return pump.GetPumpName();
}

// The runs of the command-line tool that the targets compare. They are made before any benchmark runs:
// a child's peak memory counts the parent's at the fork (the kernel keeps the highest mark across exec),
// and the drawing benchmarks leave this process at hundreds of MiB.
struct CommandRuns {
    bool ran = false;
    Run select, select10k, limited, json, jsonLimited, one, many;
    double load = 0;
};

CommandRuns MeasureCommands() {
    CommandRuns r;
    const fs::path korvane = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "apps/korvane/korvane";
    if (!fs::exists(korvane)) return r;
    const auto with = [&korvane](int pumps, std::initializer_list<std::string> more) {
        std::vector<std::string> argv{korvane.string(), "--catalogue", Catalogue(pumps), "select"};
        argv.insert(argv.end(), more);
        return argv;
    };
    r.select = BestOf(with(50000, {"--flow", "100", "--head", "50"}), 3);
    r.select10k = BestOf(with(10000, {"--flow", "100", "--head", "50"}), 3);
    r.limited = BestOf(with(50000, {"--flow", "100", "--head", "50", "--limit", "10"}), 3);
    r.json = BestOf(with(50000, {"--flow", "100", "--head", "50", "--json"}), 3);
    r.jsonLimited = BestOf(with(50000, {"--flow", "100", "--head", "50", "--json", "--limit", "10"}), 3);
    r.one = BestOf(with(50000, {"--batch", BatchFile(1)}), 3);
    r.load = LoadAverage();
    r.many = BestOf(with(50000, {"--batch", BatchFile(1000)}), 2);
    r.ran = true;
    return r;
}

// The targets of the command-line tool: select --limit against a full select, the list's peak at 50k
// against 10k, and the batch: a thousand enquiries against one selection, and one enquiry against one
// selection.
void CommandTargets(const CommandRuns& r, const std::string& library) {
    if (!r.ran) {
        std::cout << "(no apps/korvane/korvane in this build: the command targets need the command-line tool)\n";
        return;
    }
    const Run& select = r.select;
    const Run& limited = r.limited;
    const Run& json = r.json;
    const Run& jsonLimited = r.jsonLimited;
    const Run& one = r.one;
    const Run& many = r.many;
    Line("select --limit 10 vs full select 50k", limited.wall / select.wall, "x (at most 0.80)",
         limited.wall <= 0.8 * select.wall,
         " (" + Fixed(limited.wall, 3) + " vs " + Fixed(select.wall, 3) + " s; with --json " +
             Fixed(jsonLimited.wall, 3) + " vs " + Fixed(json.wall, 3) + " s, peak " + Fixed(jsonLimited.memory, 1) +
             " vs " + Fixed(json.memory, 1) + " MiB" + library + ")");
    // The list as the command prints it, written row by row: its peak grows only by the candidates named.
    Line("select peak memory 50k vs 10k (korvane select)", select.memory / r.select10k.memory, "x (at most 1.20)",
         select.memory <= 1.2 * r.select10k.memory,
         " (" + Fixed(select.memory, 1) + " vs " + Fixed(r.select10k.memory, 1) + " MiB)");
    const double cores = std::max(1u, std::thread::hardware_concurrency());
    const double busy = many.cpu / (many.wall * cores);
    Line("batch of 1000 enquiries 50k peak memory vs one select", many.memory / select.memory, "x (at most 2.00)",
         many.memory <= 2.0 * select.memory,
         " (" + Fixed(many.memory, 1) + " vs " + Fixed(select.memory, 1) + " MiB, " + Fixed(many.wall, 2) + " s)");
    Line("batch of 1000 enquiries 50k cores busy", busy, "of " + Fixed(cores, 0) + " (at least 0.60)", busy >= 0.6,
         " (" + Fixed(many.cpu, 1) + " s CPU in " + Fixed(many.wall, 2) + " s, load average " + Fixed(r.load, 1) +
             " before it; a shared machine shows less)");
    Line("batch of one row vs one select 50k, time", one.wall / select.wall, "x (at most 1.20)",
         one.wall <= 1.2 * select.wall, " (" + Fixed(one.wall, 3) + " vs " + Fixed(select.wall, 3) + " s)");
    Line("batch of one row vs one select 50k, peak memory", one.memory / select.memory, "x (at most 1.20)",
         one.memory <= 1.2 * select.memory, " (" + Fixed(one.memory, 1) + " vs " + Fixed(select.memory, 1) + " MiB)");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    if (argc == 4 && (args[1] == "--peak-select" || args[1] == "--peak-ranked")) return RunAlone(args);
    if (argc == 3 && args[1] == "--peak-scan") return RunAlone(args);
#ifdef KORVANE_TARGETS_PEAK
    std::cerr << "targets_peak: --peak-select FILE VISCOSITY, --peak-ranked FILE VISCOSITY or --peak-scan FILE "
                 "(targets_bench "
                 "runs it)\n";
    return 1;
#else

    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (args[static_cast<std::size_t>(i)] == "--data" && i + 1 < argc) {
            dataDir = args[static_cast<std::size_t>(++i)];
            continue;
        }
        rest.push_back(argv[i]);
    }
    if (dataDir.empty() || !fs::exists(Catalogue(50000))) {
        std::cerr << "targets_bench: --data DIR with pumps-1000.db, pumps-10000.db and pumps-50000.db is needed "
                     "(make bench makes them)\n";
        return 1;
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    const CommandRuns commands = MeasureCommands();

    const auto ms = benchmark::kMillisecond;
    for (int n : {1000, 10000, 50000}) {
        const std::string size = std::to_string(n / 1000) + "k";
        benchmark::RegisterBenchmark(("full C scan " + size).c_str(), ScanBench, n, false)->Unit(ms);
        benchmark::RegisterBenchmark(("envelope C scan " + size).c_str(), ScanBench, n, true)->Unit(ms);
        benchmark::RegisterBenchmark(("select water " + size).c_str(), SelectBench, n, false)->Unit(ms);
        benchmark::RegisterBenchmark(("select 100 cSt " + size).c_str(), SelectBench, n, true)->Unit(ms);
    }
    benchmark::RegisterBenchmark("select water 50k without index", SelectUnindexedBench, 50000)->Unit(ms);
    benchmark::RegisterBenchmark("select water 1 % 50k", SelectAtBench, 50000, kRareFlow, kRareHead)->Unit(ms);
    for (int n : {10000, 50000}) {
        const std::string size = std::to_string(n / 1000) + "k";
        benchmark::RegisterBenchmark(("select ranked " + size).c_str(), RankedBench, n, CandidateRanking::kAll)
            ->Unit(ms);
        benchmark::RegisterBenchmark(("select variable speed " + size).c_str(), VariableSpeedBench, n)->Unit(ms);
    }
    benchmark::RegisterBenchmark("select limit 10 50k", RankedBench, 50000, std::size_t{10})->Unit(ms);
    for (int n : {1000, 50000})
        benchmark::RegisterBenchmark(("rate one pump " + std::to_string(n / 1000) + "k").c_str(), RateBench, n,
                                     MiddlePump(n))
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("pumps import 5k", PumpImportBench, 5000)->Unit(ms)->Iterations(2);
    benchmark::RegisterBenchmark("pumps import 50k", PumpImportBench, 50000)->Unit(ms)->Iterations(1);
    benchmark::RegisterBenchmark("table import", TableImportBench)->Unit(ms);
    benchmark::RegisterBenchmark("commit per row", CommitPerRowBench)->Unit(ms)->Iterations(1);
    for (int n : {10000, 50000}) {
        const std::string size = std::to_string(n / 1000) + "k";
        benchmark::RegisterBenchmark(("coverage " + size).c_str(), CoverageBench, n, false)->Unit(ms);
        benchmark::RegisterBenchmark(("coverage literal " + size).c_str(), CoverageBench, n, true)->Unit(ms);
    }
    benchmark::RegisterBenchmark("curve sheet png", CurveSheetBench, false)->Unit(ms);
    benchmark::RegisterBenchmark("curve sheet literal png", CurveSheetBench, true)->Unit(ms);

    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    const auto& t = collector.best;
    const auto have = [&t](std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (t.find(name) == t.end()) return false;
        return true;
    };
    std::cout << '\n';
    std::map<std::string, Peak> peak;
    for (int n : {10000, 50000}) {
        const std::string size = std::to_string(n / 1000) + "k";
        peak["scan " + size] = PeakOf("--peak-scan '" + Catalogue(n) + "'");
        for (const char* viscosity : {"1", "100"})
            peak[std::string(viscosity) + " " + size] = PeakOf("--peak-select '" + Catalogue(n) + "' " + viscosity);
        peak["ranked " + size] = PeakOf("--peak-ranked '" + Catalogue(n) + "' 1");
    }
    for (const char* size : {"10k", "50k"}) {
        for (const char* liquid : {"water", "100 cSt"}) {
            const std::string select = std::string("select ") + liquid + " " + size;
            const std::string full = std::string("full C scan ") + size;
            const std::string envelope = std::string("envelope C scan ") + size;
            if (!have({select.c_str(), full.c_str(), envelope.c_str()})) continue;
            const double memory = peak[std::string(liquid == std::string("water") ? "1" : "100") + " " + size].memory;
            const std::string mem = ", peak memory " + Fixed(memory, 1) + " MiB (full C scan " +
                                    Fixed(peak[std::string("scan ") + size].memory, 1) + " MiB)";
            Line(select + " vs full C scan", t.at(select) / t.at(full), "x (at most 0.80)",
                 t.at(select) <= 0.8 * t.at(full), mem);
            Line(select + " vs envelope C scan", t.at(select) / t.at(envelope), "x (at most 1.50)",
                 t.at(select) <= 1.5 * t.at(envelope), mem);
        }
    }
    // Through the envelope index only the pumps whose envelope can hold the point are read; the water
    // envelope index is not used in another liquid, so the second line stays as the plain pass.
    for (const char* liquid : {"water", "100 cSt"}) {
        const std::string select = std::string("select ") + liquid + " 50k";
        if (!have({select.c_str(), "envelope C scan 50k"})) continue;
        const std::string how = liquid == std::string("water") ? " (envelope index)" : " (every row: no index for it)";
        Line(select + how + " vs envelope C scan", t.at(select) / t.at("envelope C scan 50k"), "x (at most 0.50)",
             t.at(select) <= 0.5 * t.at("envelope C scan 50k"));
    }
    if (have({"select water 1 % 50k", "select water 50k"}))
        Line("select water 50k, a duty point 1 % of the pumps reach vs one 11 % reach",
             t.at("select water 1 % 50k") / t.at("select water 50k"), "x (at most 0.25)",
             t.at("select water 1 % 50k") <= 0.25 * t.at("select water 50k"));
    for (const char* liquid : {"1", "100"}) {
        const std::string name = std::string("select ") + (liquid == std::string("1") ? "water" : "100 cSt");
        const Peak& p50 = peak[std::string(liquid) + " 50k"];
        const Peak& p10 = peak[std::string(liquid) + " 10k"];
        Line(name + " peak memory 50k", p50.memory, "MiB (below 48)", p50.memory < 48.0);
        // The answer is whole pumps, as many as the duty point finds, and they are a fixed share of these
        // catalogues; the bound is on the memory beside them, and the whole peak is given with it.
        Line(name + " peak memory beyond the answer 50k vs 10k", p50.Working() / p10.Working(), "x (at most 1.20)",
             p50.Working() <= 1.2 * p10.Working(),
             " (" + Fixed(p50.Working(), 1) + " vs " + Fixed(p10.Working(), 1) + " MiB; with the answer " +
                 Fixed(p50.memory, 1) + " vs " + Fixed(p10.memory, 1) + " MiB, " + Fixed(p50.memory / p10.memory) +
                 " x: " + Fixed(p50.candidates, 0) + " vs " + Fixed(p10.candidates, 0) + " candidates, " +
                 Fixed(p50.result, 1) + " vs " + Fixed(p10.result, 1) + " MiB)");
    }
    {
        // The list the CLI and the web API print names each candidate instead of holding its pump.
        const Peak& p50 = peak["ranked 50k"];
        const Peak& p10 = peak["ranked 10k"];
        Line("select ranked peak memory 50k vs 10k", p50.memory / p10.memory, "x (at most 1.20)",
             p50.memory <= 1.2 * p10.memory,
             " (" + Fixed(p50.memory, 1) + " vs " + Fixed(p10.memory, 1) + " MiB: " + Fixed(p50.candidates, 0) +
                 " vs " + Fixed(p10.candidates, 0) + " candidates, " + Fixed(p50.result, 1) + " vs " +
                 Fixed(p10.result, 1) + " MiB)");
    }
    for (const char* size : {"10k", "50k"}) {
        const std::string speed = std::string("select variable speed ") + size;
        const std::string plain = std::string("select water ") + size;
        if (have({speed.c_str(), plain.c_str()}))
            Line(speed + " vs select", t.at(speed) / t.at(plain), "x (at most 1.50)", t.at(speed) <= 1.5 * t.at(plain));
    }
    std::string library;
    if (have({"select limit 10 50k", "select ranked 50k", "select water 50k"}))
        library = "; in the library " + Fixed(t.at("select limit 10 50k"), 1) + " vs " +
                  Fixed(t.at("select ranked 50k"), 1) + " ms, whole-pump selection " +
                  Fixed(t.at("select water 50k"), 1) + " ms";
    CommandTargets(commands, library);
    if (have({"pumps import 5k", "pumps import 50k"}))
        Line("pumps import 50k vs 5k", t.at("pumps import 50k") / t.at("pumps import 5k"), "x (at most 12)",
             t.at("pumps import 50k") <= 12.0 * t.at("pumps import 5k"));
    if (have({"rate one pump 1k", "rate one pump 50k"}))
        Line("rate one pump 50k vs 1k", t.at("rate one pump 50k") / t.at("rate one pump 1k"), "x (at most 1.50)",
             t.at("rate one pump 50k") <= 1.5 * t.at("rate one pump 1k"));
    const auto& rows = collector.rows;
    if (have({"table import", "commit per row"}) && rows.count("table import") != 0 &&
        rows.count("commit per row") != 0) {
        const double speedup =
            (t.at("commit per row") / rows.at("commit per row")) / (t.at("table import") / rows.at("table import"));
        Line("table import vs one commit per row", speedup, "x faster per row (at least 50)", speedup >= 50.0);
    }
    for (const char* size : {"10k", "50k"}) {
        const std::string drawn = std::string("coverage ") + size, literal = std::string("coverage literal ") + size;
        if (have({drawn.c_str(), literal.c_str()}))
            Line(drawn + " vs literal", t.at(drawn) / t.at(literal), "x (at most 1.50)",
                 t.at(drawn) <= 1.5 * t.at(literal));
    }
    if (have({"curve sheet png", "curve sheet literal png"}))
        Line("curve sheet png vs literal png", t.at("curve sheet png") / t.at("curve sheet literal png"),
             "x (at most 1.50)", t.at("curve sheet png") <= 1.5 * t.at("curve sheet literal png"));
    return 0;
#endif
}
