#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "korvane/host/Color.hpp"

namespace korvane {

// A host list view: items with a text and a text colour.
class ListView {
public:
    virtual ~ListView() = default;
    virtual void Clear() = 0;                                        // removes every item
    virtual void AddItem(const std::string& text, Color color) = 0;  // appends an item
    virtual std::int32_t Count() const = 0;                          // number of items
};

// In-memory list view for the command-line tool and the tests.
class MemoryListView : public ListView {
public:
    struct Item {
        std::string Text;
        Color TextColor;
    };
    std::vector<Item> Items;

    void Clear() override { Items.clear(); }
    void AddItem(const std::string& text, Color color) override { Items.push_back({text, color}); }
    std::int32_t Count() const override { return static_cast<std::int32_t>(Items.size()); }
};

}  // namespace korvane
