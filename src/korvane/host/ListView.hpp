#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/host/Color.hpp"

namespace korvane {

// A host list view: items with a text and a text colour.
class KORVANE_EXPORT ListView {
public:
    virtual ~ListView() = default;
    virtual void Clear() = 0;                                               // removes every item
    virtual void AddItem(const std::string& text, Color color) = 0;         // appends an item
    virtual void RemoveLast() = 0;                                          // removes the last item, if any
    virtual std::int32_t Count() const = 0;                                 // number of items
    virtual std::string ItemText(std::int32_t i) const = 0;                 // text of item i
    virtual void SetItemText(std::int32_t i, const std::string& text) = 0;  // replaces the text of item i
    virtual void SetItemColor(std::int32_t i, Color color) = 0;             // text colour of item i
};

// In-memory list view for the command-line tool and the tests.
class KORVANE_EXPORT MemoryListView : public ListView {
public:
    struct Item {
        std::string Text;
        Color TextColor;
    };
    std::vector<Item> Items;
    std::int32_t TextWrites = 0;  // how often an item's text was replaced, to show redraws

    void Clear() override { Items.clear(); }
    void AddItem(const std::string& text, Color color) override { Items.push_back({text, color}); }
    void RemoveLast() override {
        if (!Items.empty()) Items.pop_back();
    }
    std::int32_t Count() const override { return static_cast<std::int32_t>(Items.size()); }
    std::string ItemText(std::int32_t i) const override { return Items.at(static_cast<std::size_t>(i)).Text; }
    void SetItemText(std::int32_t i, const std::string& text) override {
        Items.at(static_cast<std::size_t>(i)).Text = text;
        ++TextWrites;
    }
    void SetItemColor(std::int32_t i, Color color) override { Items.at(static_cast<std::size_t>(i)).TextColor = color; }
};

}  // namespace korvane
