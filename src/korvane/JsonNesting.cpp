#include "korvane/JsonNesting.hpp"

#include <nlohmann/json.hpp>

#include <vector>

namespace korvane {

namespace {

// Walks the text without building it: the parser's event interface keeps its own state in a list, not on
// the stack, and stops at the first container past the limit.
class DepthProbe : public nlohmann::json_sax<nlohmann::json> {
public:
    std::optional<std::string> deep;

    bool null() override { return Element(); }
    bool boolean(bool) override { return Element(); }
    bool number_integer(number_integer_t) override { return Element(); }
    bool number_unsigned(number_unsigned_t) override { return Element(); }
    bool number_float(number_float_t, const string_t&) override { return Element(); }
    bool string(string_t&) override { return Element(); }
    bool binary(binary_t&) override { return Element(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t& name) override {
        frames_.back().key = name;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    struct Frame {
        bool array;
        std::size_t count;  // elements begun so far, in an array
        std::string key;    // the member being read, in an object
    };

    bool Element() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().count;
        return true;
    }
    bool Open(bool array) {
        Element();
        if (frames_.size() == JsonNesting::MaxDepth) {
            deep = Path();
            return false;
        }
        frames_.push_back({array, 0, {}});
        return true;
    }
    bool Close() {
        frames_.pop_back();
        return true;
    }
    std::string Path() const {
        std::string path;
        for (const Frame& f : frames_) {
            if (f.array)
                path += "[" + std::to_string(f.count - 1) + "]";
            else
                path += (path.empty() ? "" : ".") + f.key;
        }
        return path;
    }

    std::vector<Frame> frames_;
};

}  // namespace

std::optional<std::string> JsonNesting::TooDeep(std::string_view text) {
    DepthProbe probe;
    nlohmann::json::sax_parse(text, &probe);
    return probe.deep;
}

std::string JsonNesting::Problem(const std::string& path) {
    return path + ": the values are nested deeper than " + std::to_string(MaxDepth) + " levels";
}

}  // namespace korvane
