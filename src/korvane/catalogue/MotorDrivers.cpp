/*
 * Keeps the option rows of each driver and turns those of one driver into combo box items.
 */
#include "korvane/catalogue/MotorDrivers.hpp"

#include "korvane/host/ComboBox.hpp"

namespace korvane {

void MotorDrivers::NewMotorDriver(const std::string& type) {
    AddPlaceholder([&](sMotorDriver& row) {
        row.type = type;
        row.Name = "#Name";
        row.Option = "#Option";
    });
}

std::vector<sMotorDriver> MotorDrivers::GetDetails(const std::string& type) {
    return SelectWhere({{"type", type}});
}

void MotorDrivers::Delete(const sMotorDriver& driver) {
    // Qualified because this class's own Delete hides the generic one; the values follow the order
    // of Key.
    Table<MotorDriversTable>::Delete(driver.type, driver.Name, driver.Option);
}

void MotorDrivers::DeleteAll(const std::string& type) {
    DeleteWhere({{"type", type}});
}

void MotorDrivers::FillOptionsComboBox(ComboBox& combo, const std::string& type, const std::string& Name) {
    // Read first: a failed read leaves the list as it was.
    const std::vector<sMotorDriver> rows = GetDetails(type);
    combo.Clear();
    for (const sMotorDriver& row : rows) {
        // The query selects by kind alone, so the driver name is matched here, case included; an
        // "Others" row is never offered.
        if (row.Name != Name || row.Option == "Others") continue;
        // One catalogue option covers two classes that the user chooses between.
        if (row.Option == "EExd, EExde II T4") {
            combo.AddItem("EExd II T4");
            combo.AddItem("EExde II T4");
        } else {
            combo.AddItem(row.Option);
        }
    }
    // Counts items, not rows: a single "EExd, EExde II T4" row gives two items, so the box is
    // enabled with nothing selected by this call.
    combo.SetEnabled(combo.Count() > 0);
    if (combo.Count() == 1) combo.SetSelectedIndex(0);
}

}  // namespace korvane
