#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "korvane/Export.hpp"

namespace korvane {

// A host combo box: the library fills its items, selects one and enables it.
class KORVANE_EXPORT ComboBox {
public:
    virtual ~ComboBox() = default;
    virtual void Clear() = 0;                           // removes every item
    virtual void AddItem(const std::string& text) = 0;  // appends an item
    virtual std::int32_t Count() const = 0;             // number of items
    virtual void SetSelectedIndex(std::int32_t i) = 0;  // -1 selects nothing
    virtual void SetEnabled(bool enabled) = 0;
    virtual std::string Text() const = 0;               // the text shown in the box
    virtual void SetText(const std::string& text) = 0;  // replaces the text shown
};

// In-memory combo box for the command-line tool and the tests.
class KORVANE_EXPORT MemoryComboBox : public ComboBox {
public:
    std::vector<std::string> Items;
    std::int32_t SelectedIndex = -1;
    bool Enabled = true;
    std::string CurrentText;

    void Clear() override {
        Items.clear();
        SelectedIndex = -1;
    }
    void AddItem(const std::string& text) override { Items.push_back(text); }
    std::int32_t Count() const override { return static_cast<std::int32_t>(Items.size()); }
    // Selecting an item shows its text, as a host combo box does.
    void SetSelectedIndex(std::int32_t i) override {
        SelectedIndex = i;
        if (i >= 0 && i < Count()) CurrentText = Items[static_cast<std::size_t>(i)];
    }
    void SetEnabled(bool enabled) override { Enabled = enabled; }
    std::string Text() const override { return CurrentText; }
    void SetText(const std::string& text) override { CurrentText = text; }
};

}  // namespace korvane
