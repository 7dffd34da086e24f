#include "korvane/selection/CandidateRanking.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numeric>
#include <tuple>
#include <utility>

namespace korvane {

namespace {

// Counts of marked places below a place, in log n per step.
class MarkedPlaces {
public:
    explicit MarkedPlaces(std::size_t n) : tree_(n + 1, 0) {}
    void Mark(std::size_t place) {
        for (std::size_t i = place + 1; i < tree_.size(); i += i & (~i + 1)) ++tree_[i];
        ++total_;
    }
    // Marked places below `place`.
    std::size_t Below(std::size_t place) const {
        std::size_t count = 0;
        for (std::size_t i = place; i > 0; i -= i & (~i + 1)) count += tree_[i];
        return count;
    }
    std::size_t Total() const { return total_; }

private:
    std::vector<std::size_t> tree_;
    std::size_t total_ = 0;
};

// The exchange ranking of values that are all numbers.
std::vector<std::size_t> NumberOrder(std::span<const float> values, std::size_t limit) {
    const std::size_t n = values.size();
    // Highest value first; within one value by starting place.
    std::vector<std::size_t> byValue(n);
    std::iota(byValue.begin(), byValue.end(), std::size_t{0});
    std::sort(byValue.begin(), byValue.end(), [values](std::size_t a, std::size_t b) {
        return values[a] > values[b] || (!(values[b] > values[a]) && a < b);
    });
    std::vector<std::size_t> order;
    order.reserve(std::min(n, limit));
    MarkedPlaces higher(n);  // the places of the entries of the values already ranked
    std::deque<std::size_t> turning;
    for (std::size_t first = 0; first < n && order.size() < limit;) {
        std::size_t last = first + 1;
        while (last < n && !(values[byValue[first]] > values[byValue[last]])) ++last;
        // The entries of one value in starting order; each turns the queue by the higher entries after it.
        turning.clear();
        for (std::size_t k = first; k < last; ++k) {
            const std::size_t place = byValue[k];
            turning.push_back(place);
            const std::size_t next = k + 1 < last ? higher.Below(byValue[k + 1]) : higher.Total();
            for (std::size_t turns = (next - higher.Below(place)) % turning.size(); turns > 0; --turns) {
                turning.push_back(turning.front());
                turning.pop_front();
            }
        }
        order.insert(order.end(), turning.begin(), turning.end());
        for (std::size_t k = first; k < last; ++k) higher.Mark(byValue[k]);
        first = last;
    }
    if (order.size() > limit) order.resize(limit);
    return order;
}

// Places 0 ... limit-1 of a ranking in which the entries that are no number stay at their own places
// (`stays`, ascending: they compare with nothing, so no exchange moves them) and the numbers fill the
// others in their own ranking (`numbers`, given as indices of the results).
template <typename Result>
std::vector<Result> Interleave(const std::vector<std::size_t>& stays, const std::vector<Result>& stayers,
                               const std::vector<Result>& numbers, std::size_t limit) {
    std::vector<Result> out;
    std::size_t s = 0, k = 0;
    while (out.size() < limit && (s < stays.size() || k < numbers.size())) {
        if (s < stays.size() && stays[s] == out.size())
            out.push_back(stayers[s++]);
        else if (k < numbers.size())
            out.push_back(numbers[k++]);
        else
            out.push_back(stayers[s++]);
    }
    return out;
}

}  // namespace

void CandidateBlocks::push_back(sRankedCandidate candidate) {
    if (size_ == capacity_) {
        const std::size_t size = BlockSize(blocks_.size());
        blocks_.push_back(std::make_unique<sRankedCandidate[]>(size));
        capacity_ += size;
    }
    (*this)[size_++] = std::move(candidate);
}

void CandidateBlocks::resize(std::size_t n) {
    for (std::size_t k = n; k < size_; ++k) (*this)[k] = {};
    size_ = std::min(n, size_);
    blocks_.resize(size_ == 0 ? 0 : Where(size_ - 1).first + 1);
    capacity_ = 0;
    for (std::size_t b = 0; b < blocks_.size(); ++b) capacity_ += BlockSize(b);
}

std::vector<sRankedCandidate> CandidateBlocks::TakeAll() {
    std::vector<sRankedCandidate> out;
    out.reserve(size_);
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
        for (std::size_t k = 0; k < BlockSize(b) && out.size() < size_; ++k) out.push_back(std::move(blocks_[b][k]));
        blocks_[b].reset();
    }
    blocks_.clear();
    size_ = capacity_ = 0;
    return out;
}

bool ListedBefore(const sCatalogueOrder& a, const sCatalogueOrder& b) {
    if (const int c = a.type.compare(b.type); c != 0) return c < 0;
    return std::tie(a.speed, a.model1, a.model2, a.row) < std::tie(b.speed, b.model1, b.model2, b.row);
}

std::vector<std::size_t> CandidateRanking::Order(std::span<const float> values, std::size_t limit) {
    std::vector<std::size_t> stays, numbers;
    std::vector<float> numberValues;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (std::isnan(values[i])) {
            stays.push_back(i);
        } else {
            numbers.push_back(i);
            numberValues.push_back(values[i]);
        }
    }
    std::vector<std::size_t> ranked = NumberOrder(numberValues, limit);
    for (std::size_t& k : ranked) k = numbers[k];
    return Interleave(stays, stays, ranked, limit);
}

// A limited list is cut back whenever it holds a little over twice its limit, so its first block is sized
// for that.
CandidateRanking::CandidateRanking(std::size_t limit)
    : limit_(limit), kept_(limit == kAll ? CandidateBlocks::kBlock : 2 * limit + 64) {}

bool CandidateRanking::MayKeep(float value) const {
    return limit_ == kAll || std::isnan(value) || best_.size() < limit_ || !(value < best_.top());
}

void CandidateRanking::Pass(sCatalogueOrder order) {
    ++offered_;
    if (limit_ == kAll) return;
    firstListed_.push(std::move(order));
    if (firstListed_.size() > limit_) firstListed_.pop();
}

void CandidateRanking::Add(sCatalogueOrder order, sRankedCandidate candidate) {
    const float value = candidate.value;
    const bool number = !std::isnan(value);
    if (!MayKeep(value)) {
        Pass(std::move(order));
        return;
    }
    Pass(order);
    keptOrder_.push_back(std::move(order));
    kept_.push_back(std::move(candidate));
    if (limit_ == kAll || !number) return;
    best_.push(value);
    if (best_.size() > limit_) best_.pop();
    // Dropping now and then keeps the list within a few times the limit, ties aside.
    if (kept_.size() >= 2 * limit_ + 64) DropBelowThreshold();  // as the first block is sized
}

void CandidateRanking::DropBelowThreshold() {
    if (limit_ == kAll || best_.size() < limit_) return;
    const float threshold = best_.top();
    std::size_t to = 0;
    for (std::size_t k = 0; k < kept_.size(); ++k) {
        if (kept_[k].value < threshold) continue;
        if (to != k) {
            kept_[to] = std::move(kept_[k]);
            keptOrder_[to] = std::move(keptOrder_[k]);
        }
        ++to;
    }
    kept_.resize(to);
    keptOrder_.resize(to);
}

std::vector<sRankedCandidate> CandidateRanking::Take() {
    DropBelowThreshold();
    // The places are worked out in a scope of their own, so that their working lists are gone before the
    // candidates are moved.
    std::vector<std::size_t> source;
    std::size_t places = 0;
    {
        // Only the entries of the kept values or higher enter the first places, so ranking them alone from
        // catalogue order gives those places exactly.
        std::vector<std::size_t> listed(kept_.size());
        std::iota(listed.begin(), listed.end(), std::size_t{0});
        std::sort(listed.begin(), listed.end(),
                  [this](std::size_t a, std::size_t b) { return ListedBefore(keptOrder_[a], keptOrder_[b]); });
        std::vector<sCatalogueOrder> first;
        for (first.reserve(firstListed_.size()); !firstListed_.empty(); firstListed_.pop())
            first.push_back(firstListed_.top());
        std::reverse(first.begin(), first.end());
        std::vector<std::size_t> stays, stayers, numbers;
        std::vector<float> values;
        numbers.reserve(listed.size());
        values.reserve(listed.size());
        for (std::size_t place = 0; place < listed.size(); ++place) {
            const std::size_t k = listed[place];
            const float value = kept_[k].value;
            if (!std::isnan(value)) {
                numbers.push_back(k);
                values.push_back(value);
                continue;
            }
            // Its place among every candidate offered, as the whole list would be ranked; beyond the first
            // `limit` it stands in none of the places kept.
            std::size_t at = place;
            if (limit_ != kAll) {
                const auto it = std::lower_bound(first.begin(), first.end(), keptOrder_[k], ListedBefore);
                if (it == first.end() || ListedBefore(keptOrder_[k], *it)) continue;
                at = static_cast<std::size_t>(it - first.begin());
            }
            stayers.push_back(k);
            stays.push_back(at);
        }
        // Catalogue order has served; what follows needs only the values.
        keptOrder_ = {};
        listed = {};
        first = {};
        std::vector<std::size_t> ranked = NumberOrder(values, limit_);
        for (std::size_t& k : ranked) k = numbers[k];
        const std::vector<std::size_t> order = Interleave(stays, stayers, ranked, limit_);
        // The ranked candidates moved into place within the list itself, the others after them in any order, and
        // then each into the answer as its block is given back: it never holds a second copy of them.
        std::vector<bool> ranks(kept_.size(), false);
        for (const std::size_t k : order) ranks[k] = true;
        source = order;
        for (std::size_t k = 0; k < kept_.size(); ++k)
            if (!ranks[k]) source.push_back(k);
        places = order.size();
    }
    Permute(kept_, source);
    source = {};
    kept_.resize(places);
    return kept_.TakeAll();
}

}  // namespace korvane
