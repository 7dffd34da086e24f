#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <queue>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/selection/sRankedCandidate.hpp"

namespace korvane {

// A candidate's place in catalogue order: type (bytewise), speed, the two model numbers, then the order the
// rows were added (or any increasing number where the candidates already come in catalogue order).
struct KORVANE_EXPORT sCatalogueOrder {
    std::string type;         // pump type code
    std::int32_t speed = 0;   // rpm
    std::int32_t model1 = 0;  // first model number
    std::int32_t model2 = 0;  // second model number
    std::int64_t row = 0;     // the row's place among the rows added
};

// Whether a comes before b in catalogue order.
KORVANE_EXPORT bool ListedBefore(const sCatalogueOrder& a, const sCatalogueOrder& b);

// Candidates held in blocks, so that the list grows without moving what it holds and each block is given
// back as soon as its candidates are moved out: a long list is never held twice over.
class KORVANE_EXPORT CandidateBlocks {
public:
    using value_type = sRankedCandidate;

    // Blocks are large enough that each is given back to the system as it is emptied; the first may be
    // smaller, for a list that stays short (a batch holds one per enquiry).
    static constexpr std::size_t kBlock = 512;

    explicit CandidateBlocks(std::size_t first = kBlock) : first_(std::max<std::size_t>(1, std::min(first, kBlock))) {}
    CandidateBlocks(const CandidateBlocks&) = delete;
    CandidateBlocks& operator=(const CandidateBlocks&) = delete;
    CandidateBlocks(CandidateBlocks&&) noexcept = default;
    CandidateBlocks& operator=(CandidateBlocks&&) noexcept = default;

    std::size_t size() const { return size_; }
    sRankedCandidate& operator[](std::size_t k) {
        const auto [block, place] = Where(k);
        return blocks_[block][place];
    }
    const sRankedCandidate& operator[](std::size_t k) const {
        const auto [block, place] = Where(k);
        return blocks_[block][place];
    }
    void push_back(sRankedCandidate candidate);
    // Keeps the first n (at most size()).
    void resize(std::size_t n);
    // Every candidate in order, the list left empty.
    std::vector<sRankedCandidate> TakeAll();

private:
    std::size_t BlockSize(std::size_t block) const { return block == 0 ? first_ : kBlock; }
    // The block of place k and its place within it.
    std::pair<std::size_t, std::size_t> Where(std::size_t k) const {
        if (k < first_) return {0, k};
        return {1 + (k - first_) / kBlock, (k - first_) % kBlock};
    }

    std::size_t first_ = kBlock;
    std::vector<std::unique_ptr<sRankedCandidate[]>> blocks_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// The ranking by exchange (for i = 0 ... n-1 and j = i+1 ... n-1, entries i and j change places when value j
// is higher), computed without its n^2 comparisons, and a list that keeps only the best of what it is given.
//
// Why the shortcut holds: the passes of the exchange move the entries of value v or more among themselves as
// if the others were not there, so the first places of the ranking depend on those entries alone; and
// within the entries of one value v, those above v act only by their number between them. Each pass in
// which an entry of value v leads the entries of v or more puts it in place of the first higher entry; so
// the entries of value v, taken in order, turn like a queue as the higher ones are used up.
class KORVANE_EXPORT CandidateRanking {
public:
    static constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();

    // The starting places of the entries, best first, as the exchange ranking leaves entries of these values
    // in this starting order: the first `limit` of them. An entry whose value is no number compares with nothing, so it
    // keeps its place.
    static std::vector<std::size_t> Order(std::span<const float> values, std::size_t limit = kAll);

    // Puts items[order[k]] at place k for every k of a permutation, moving each item about once.
    template <typename Items>
    static void Permute(Items& items, const std::vector<std::size_t>& order) {
        std::vector<bool> placed(items.size(), false);
        for (std::size_t start = 0; start < items.size(); ++start) {
            if (placed[start]) continue;
            typename Items::value_type held = std::move(items[start]);
            std::size_t to = start;
            for (;;) {
                placed[to] = true;
                const std::size_t from = order[to];
                if (from == start) break;
                items[to] = std::move(items[from]);
                to = from;
            }
            items[to] = std::move(held);
        }
    }

    // Keeps the best `limit` (above 0) of the candidates it is offered, in any order; kAll keeps all.
    explicit CandidateRanking(std::size_t limit = kAll);

    // Whether a candidate of this value may yet be among the best kept: otherwise it need not be made.
    bool MayKeep(float value) const;
    // Offers a candidate at its place in catalogue order.
    void Add(sCatalogueOrder order, sRankedCandidate candidate);
    // How many candidates were offered.
    std::size_t Offered() const { return offered_; }
    // The best `limit` candidates offered, ranked from catalogue order by exchange, best first.
    std::vector<sRankedCandidate> Take();

private:
    // Counts a candidate offered at its place in catalogue order without keeping it.
    void Pass(sCatalogueOrder order);
    void DropBelowThreshold();

    std::size_t limit_;
    std::size_t offered_ = 0;
    std::priority_queue<float, std::vector<float>, std::greater<float>> best_;  // the best `limit` numbers
    std::deque<sCatalogueOrder> keptOrder_;  // where each kept candidate stands in catalogue order
    CandidateBlocks kept_;
    // With a limit, the first `limit` places in catalogue order among all candidates offered: an entry whose
    // value is no number keeps its place, which counts only if it is one of these.
    struct Later {
        bool operator()(const sCatalogueOrder& a, const sCatalogueOrder& b) const { return ListedBefore(a, b); }
    };
    std::priority_queue<sCatalogueOrder, std::vector<sCatalogueOrder>, Later> firstListed_;
};

}  // namespace korvane
