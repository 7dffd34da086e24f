#include "Batch.hpp"

#include "BatchFile.hpp"
#include "Output.hpp"
#include "Table.hpp"

#include "service/SelectService.hpp"

#include "korvane/korvane.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>

namespace korvane::cli {

namespace {

// Rows rated together: the batch is read, rated and written this many at a time, so that its memory does
// not grow with its length.
constexpr std::size_t kChunk = 1024;

struct Enquiry {
    sBatchEnquiry row;
    std::string error;  // why the row cannot be selected for
    std::vector<sRankedCandidate> found;
};

// The defect flags by name, in the order of their columns.
const std::vector<std::string>& FlagNames() {
    static const std::vector<std::string> names = [] {
        sPumpSpec all;
        all.DefectNPSH = all.DefectAllowableRegion = all.DefectPreferedRegion = all.DefectFreelanceQH =
            all.DefectNotHExcessive5 = all.DefectViscosityRange = true;
        return SelectService::Flags(all);
    }();
    return names;
}

// The candidates of a group of enquiries in one pass over the catalogue, exactly as a selection of each
// alone would find them: ranked, the best `limit` kept while the pumps are read.
void Select(const std::vector<Enquiry*>& group, std::size_t limit) {
    if (group.size() == 1) {
        // One enquiry alone reads only its own envelopes where the envelope index serves it.
        Enquiry& e = *group.front();
        e.found = PumpSelector::SelectRanked(e.row.selector, e.row.density, limit);
        return;
    }
    std::vector<sPumpSelector> selectors;
    std::vector<float> densities;
    for (const Enquiry* e : group) {
        selectors.push_back(e->row.selector);
        densities.push_back(e->row.density);
    }
    std::vector<std::vector<sRankedCandidate>> found = PumpSelector::SelectRanked(selectors, densities, limit);
    for (std::size_t i = 0; i < group.size(); ++i) group[i]->found = std::move(found[i]);
}

// Threads that rate the rows of one chunk after another, in groups: each group of enquiries takes one pass
// over the catalogue on the thread that rates it, so that no thread waits for another and no pump is held
// beyond its row. They live for the whole batch.
class RatingPool {
public:
    RatingPool(std::size_t limit, std::size_t threads) : limit_(limit), count_(threads) {
        for (std::size_t t = 1; t < threads; ++t) threads_.emplace_back([this] { Serve(); });
    }
    ~RatingPool() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        start_.notify_all();
        for (auto& t : threads_) t.join();
    }
    RatingPool(const RatingPool&) = delete;
    RatingPool& operator=(const RatingPool&) = delete;

    // Rates every row of `chunk` that holds an enquiry; returns when all are done.
    void Rate(std::vector<Enquiry>& chunk) {
        // Where the envelope index serves an enquiry (at water), it is rated alone and reads only the pumps
        // that may hold its duty point. The others share passes over the whole catalogue: a group per
        // thread, the rows dealt round so that each group has its share of costly ones. The groups go
        // first and the lone enquiries fill the threads that finish early.
        bool indexed = false;
        try {
            indexed = Pumps::HasEnvelopeIndex();
        } catch (const Error&) {
            // An index that cannot be read is as good as none.
        }
        std::vector<Enquiry*> rows, alone;
        for (Enquiry& e : chunk) {
            if (!e.error.empty()) continue;
            const sPumpSelector& s = e.row.selector;
            (indexed && (!s.bViscosity || s.viscosity == 1.0f) ? alone : rows).push_back(&e);
        }
        groups_.assign(std::min(rows.size(), count_), {});
        for (std::size_t i = 0; i < rows.size(); ++i) groups_[i % groups_.size()].push_back(rows[i]);
        for (Enquiry* e : alone) groups_.push_back({e});
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            next_ = 0;
            busy_ = threads_.size();
            ++generation_;
        }
        start_.notify_all();
        Work();
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return busy_ == 0; });
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    void Serve() {
        std::size_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                start_.wait(lock, [&] { return stop_ || generation_ != seen; });
                if (stop_) return;
                seen = generation_;
            }
            Work();
            const std::lock_guard<std::mutex> lock(mutex_);
            if (--busy_ == 0) done_.notify_one();
        }
    }

    void Work() {
        // One open file per thread for the whole chunk, so that the schema is read once and the page cache
        // serves one group after another. A small cache serves a pass from start to end as well as a large
        // one, and the threads' caches add up.
        std::optional<SqlReadScope> scope;
        for (std::size_t i; (i = next_++) < groups_.size();) {
            try {
                if (!scope) {
                    scope.emplace();
                    SqlQuery::ExecuteNonQuery("PRAGMA cache_size = -256");
                }
                Select(groups_[i], limit_);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(mutex_);
                if (!failure_) failure_ = std::current_exception();
            }
        }
    }

    const std::size_t limit_;
    const std::size_t count_;  // threads, the caller's included
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable start_, done_;
    std::vector<std::vector<Enquiry*>> groups_;
    std::atomic<std::size_t> next_{0};
    std::size_t busy_ = 0, generation_ = 0;
    bool stop_ = false;
    std::exception_ptr failure_;
};

void WriteJson(const Enquiry& e, std::size_t near) {
    const sPumpSelector& s = e.row.selector;
    Json out{{"version", JsonDocument::Version()}, {"line", e.row.line}};
    if (!e.error.empty()) {
        out["error"] = Json{{"kind", "input"}, {"message", e.error}};
    } else {
        // The document `select --json` prints for the row alone, with the row's line.
        sSelectResult result;
        result.duty = {s.Q, s.H, s.viscosity, e.row.density, s.bNPSH ? std::optional<float>(s.npsh) : std::nullopt};
        result.candidates = e.found;
        // As `select --json` does: near misses when asked, and when no pump reaches the row's duty point.
        if (near > 0 || e.found.empty()) {
            result.bNearMisses = true;
            result.nearMisses =
                SelectService::NearMisses(s, e.row.density, near > 0 ? near : std::size_t{kDefaultNearMisses});
        }
        Json doc = SelectService::ToJson(result);
        for (auto& [key, value] : doc.items()) out[key] = std::move(value);
    }
    JsonDocument::KeepUsedUnits(out);
    std::cout << out.dump() << '\n';
}

void WriteCsv(const Enquiry& e, std::size_t near, bool margins) {
    const std::string line = std::to_string(e.row.line);
    if (!e.error.empty() || e.found.empty()) {
        std::vector<std::string> fields(CandidateCsvHeader(margins).size() + 2);
        fields.front() = line;
        fields.back() = e.error.empty() ? "no pump reaches the duty point" : e.error;
        if (e.error.empty() && near > 0) {
            const auto misses = SelectService::NearMisses(e.row.selector, e.row.density, near);
            for (std::size_t i = 0; i < misses.size(); ++i)
                fields.back() += (i == 0 ? "; near misses: " : "; ") + NearMissText(misses[i]);
        }
        std::cout << CsvRecord(fields);
        return;
    }
    for (std::size_t r = 0; r < e.found.size(); ++r) {
        const auto& c = e.found[r];
        std::vector<std::string> fields{line};
        for (auto& f : CandidateCsvFields(r + 1, c, margins ? &c.margins : nullptr)) fields.push_back(std::move(f));
        fields.emplace_back();
        std::cout << CsvRecord(fields);
    }
}

// Opens the catalogue. A file that can be read twice is read through first, so that a bad row stops the run
// before the catalogue is opened or anything is written.
void CheckRowsAndOpen(Context& ctx, BatchFile& file, bool keepGoing) {
    if (file.Rewind()) {
        sBatchEnquiry row;
        for (;;) {
            try {
                if (!file.Next(row)) break;
            } catch (const BatchRowError&) {
                if (!keepGoing) throw;
            }
        }
        if (!file.Rewind()) throw UserError(file.Name() + ": cannot be read a second time");
    }
    ctx.OpenCatalogue();
}

}  // namespace

std::vector<std::string> CandidateCsvHeader(bool margins) {
    std::vector<std::string> header{"rank",           "name",     "value",   "red",     "impeller_mm",
                                    "efficiency_pct", "power_kW", "npshr_m", "qbep_m3h"};
    for (auto& f : FlagCsvHeader()) header.push_back(std::move(f));
    if (margins)
        for (const char* f : {"npsh_test", "npsh_margin_m", "npsh_ratio", "head_reserve_m"}) header.emplace_back(f);
    return header;
}

std::string NearMissText(const sNearMiss& n, const std::string& flowUnit, const std::string& headUnit) {
    std::string text = n.pump.GetPumpName() + ":";
    for (std::size_t i = 0; i < n.Misses.size(); ++i) {
        const sMiss& m = n.Misses[i];
        text += (i == 0 ? " " : ", ") + NearMiss::Name(m.Kind);
        const std::string unit = NearMiss::Unit(m.Kind);
        if (unit == "%") {
            text += " by " + FormatNumber(m.Amount, 1) + " % of the BEP flow";
            continue;
        }
        if (unit.empty()) continue;
        // In the units the duty was given in.
        const bool head = unit == "m";
        const std::string& given = head ? headUnit : flowUnit;
        const double amount = given.empty() ? m.Amount : Quantities::FromWorking(m.Amount, given);
        const std::string shown = given.empty() ? unit : given;
        const int decimals = head ? 2 : 1;
        const double least = head ? 0.005 : 0.05;
        if (amount < least)
            text += " by less than " + FormatNumber(2 * least, decimals) + " " + shown;
        else
            text += " by " + FormatNumber(amount, decimals) + " " + shown;
    }
    return text;
}

std::vector<std::string> FlagCsvHeader() {
    return FlagNames();
}

std::vector<std::string> FlagCsvFields(const sPumpSpec& spec) {
    const auto on = SelectService::Flags(spec);
    std::vector<std::string> fields;
    for (const auto& name : FlagNames())
        fields.emplace_back(CsvFlag(std::find(on.begin(), on.end(), name) != on.end()));
    return fields;
}

std::vector<std::string> CandidateCsvFields(std::size_t rank, const sRankedCandidate& c, const sMargins* margins) {
    std::vector<std::string> fields{std::to_string(rank),
                                    c.name,
                                    CsvNumber(c.value),
                                    CsvFlag(c.bRed),
                                    CsvNumber(c.spec.ImpSize),
                                    CsvNumber(c.spec.Efficiency),
                                    CsvNumber(static_cast<float>(c.PowerRated / 1000.0)),
                                    c.type == "SEW" || !(c.spec.NPSH > 0) ? "" : CsvNumber(c.spec.NPSH),
                                    CsvNumber(c.spec.QBEP)};
    for (auto& f : FlagCsvFields(c.spec)) fields.push_back(std::move(f));
    if (margins == nullptr) return fields;
    const sMargins& m = *margins;
    fields.push_back(SelectService::NPSHStatus(m));
    fields.push_back(m.bNPSHChecked ? CsvNumber(m.NPSHMargin) : "");
    fields.push_back(m.bNPSHChecked && std::isfinite(m.NPSHRatio) ? CsvNumber(m.NPSHRatio) : "");
    fields.push_back(CsvNumber(m.HeadReserve));
    return fields;
}

void BatchOptions::Add(CLI::App& cmd) {
    option = cmd.add_option("--batch", file,
                            "CSV of enquiries with a header row ('-' for standard input): flow, head and optionally "
                            "npsha, viscosity, density, types, speeds, impeller-type; units as flow[USgpm]");
    cmd.add_flag("--keep-going", keepGoing,
                 "with --batch, report a bad row in the output and go on; the exit status is still 1");
}

void RunBatch(Context& ctx, const BatchOptions& batch, std::size_t limit, bool json, std::size_t near, bool margins) {
    BatchFile file(batch.file);
    CheckRowsAndOpen(ctx, file, batch.keepGoing);
    const std::size_t threads =
        std::max<std::size_t>(1, std::min<std::size_t>(std::thread::hardware_concurrency(), kChunk));
    RatingPool pool(limit, threads);

    file.Start();  // a bad header from standard input fails before any output
    if (!json) {
        std::vector<std::string> header{"line"};
        for (auto& h : CandidateCsvHeader(margins)) header.push_back(std::move(h));
        header.emplace_back("note");
        std::cout << CsvRecord(header);
    }
    std::size_t rows = 0, failed = 0;
    std::vector<Enquiry> chunk;
    chunk.reserve(kChunk);
    bool more = true;
    while (more) {
        // A row that fails without --keep-going ends the run after the rows before it.
        std::string stop;
        chunk.clear();
        while (chunk.size() < kChunk) {
            Enquiry e;
            try {
                if (!file.Next(e.row)) {
                    more = false;
                    break;
                }
            } catch (const BatchRowError& err) {
                if (!batch.keepGoing) {
                    stop = err.what();
                    more = false;
                    break;
                }
                e.row.line = file.Line();
                e.error = err.what();
                ++failed;
            }
            chunk.push_back(std::move(e));
            ++rows;
        }
        pool.Rate(chunk);
        for (const auto& e : chunk) json ? WriteJson(e, near) : WriteCsv(e, near, margins);
        // Output that cannot be written stops the run now, not after the last row is rated.
        CheckOutput();
        if (!stop.empty()) throw UserError(stop);
    }
    // The good rows are out; the run still fails, as each bad row is only a line of the output.
    if (failed > 0)
        throw UserError(file.Name() + ": " + std::to_string(failed) + " of " + Counted(rows, "row") + " failed (" +
                        (json ? "their documents hold the error" : "their notes say why") + ")");
}

}  // namespace korvane::cli
