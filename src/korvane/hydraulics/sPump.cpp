/*
 * Builds, copies and names a pump record, and finds which of its five impeller curves hold head
 * data. Each constructor and assignment ends in AdoptCurves, because a curve refers back to its
 * pump by address and that address differs for each object. The curve lookups test the Coeff
 * arrays, so they see a curve only once its coefficients are filled. The names feed one another:
 * the name without speed grows into the full name, which becomes the file name of the curve-sheet
 * image that ExecuteCurveSheet opens.
 */
#include "korvane/hydraulics/sPump.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "korvane/Error.hpp"
#include "korvane/host/DocumentOpener.hpp"
#include "korvane/hydraulics/Maths.hpp"

namespace korvane {

// These six values belong to the process and not to a pump, so setting them for one pump's panel
// changes them for every other pump as well. They stay 0 until a scale is set.
float sPump::minH = 0;
float sPump::maxH = 0;
float sPump::minQ = 0;
float sPump::maxQ = 0;
std::int32_t sPump::Width = 0;
std::int32_t sPump::Height = 0;

sPump::sPump() {
    AdoptCurves();
}

// Every data member is listed here: a member added to the record must be added to the four operations.
sPump::sPump(const sPump& other)
    : type(other.type),
      size1(other.size1),
      size2(other.size2),
      model1(other.model1),
      model2(other.model2),
      speed(other.speed),
      suffix(other.suffix),
      pumpCurves(other.pumpCurves) {
    AdoptCurves();
}

sPump::sPump(sPump&& other) noexcept
    : type(std::move(other.type)),
      size1(other.size1),
      size2(other.size2),
      model1(other.model1),
      model2(other.model2),
      speed(other.speed),
      suffix(std::move(other.suffix)),
      pumpCurves(other.pumpCurves) {
    // The curves are copied even in a move, so the source's own curves still point at the source.
    AdoptCurves();
}

sPump& sPump::operator=(const sPump& other) {
    if (this != &other) {
        type = other.type;
        size1 = other.size1;
        size2 = other.size2;
        model1 = other.model1;
        model2 = other.model2;
        speed = other.speed;
        suffix = other.suffix;
        pumpCurves = other.pumpCurves;
    }
    AdoptCurves();
    return *this;
}

sPump& sPump::operator=(sPump&& other) noexcept {
    // Without this test a self-move would leave the type and suffix strings with unspecified
    // contents.
    if (this != &other) {
        type = std::move(other.type);
        size1 = other.size1;
        size2 = other.size2;
        model1 = other.model1;
        model2 = other.model2;
        speed = other.speed;
        suffix = std::move(other.suffix);
        pumpCurves = other.pumpCurves;
    }
    AdoptCurves();
    return *this;
}

void sPump::AdoptCurves() noexcept {
    for (std::size_t i = 0; i < pumpCurves.size(); ++i) {
        pumpCurves[i].Parent = this;
        pumpCurves[i].NumCurve = static_cast<std::int32_t>(i);
    }
}

void sPump::ComputeCoeff() {
    for (sPumpCurve& curve : pumpCurves) curve.ComputeCoeff();
}

// Trailing impeller slots may be empty: the envelope, the brackets and the charts stop at the curves
// that carry data.
std::int32_t sPump::GetLargestCurve() const {
    // With data only in slots 1 and 2 this gives 1 and GetSmallestCurve gives 2. With no data they
    // give 0 and 4, the same as for a full pump, so the pair cannot show that a pump is empty.
    for (std::int32_t i = 0; i < 5; ++i)
        if (!Maths::IsZeroArray(pumpCurves[static_cast<std::size_t>(i)].Coeff)) return i;
    return 0;
}

float sPump::GetLargestImpSize() const {
    // Compares the diameters themselves and does not rely on the slot order.
    float largest = 0;
    for (const sPumpCurve& c : pumpCurves)
        if (!Maths::IsZeroArray(c.Coeff)) largest = std::max(largest, c.ImpSize);
    return largest;
}

std::int32_t sPump::GetSmallestCurve() const {
    for (std::int32_t i = 4; i >= 0; --i)
        if (!Maths::IsZeroArray(pumpCurves[static_cast<std::size_t>(i)].Coeff)) return i;
    return 4;
}

std::string sPump::GetPumpNameWithoutSpeed() const {
    std::string name = type + "-" + std::to_string(model1) + "-" + std::to_string(model2);
    if (!suffix.empty()) name += "-" + suffix;
    return name;
}

std::string sPump::GetPumpName() const {
    return GetPumpNameWithoutSpeed() + "-" + std::to_string(speed);
}

std::string sPump::GetModel() const {
    std::string model = std::to_string(model1) + " \u2013 " + std::to_string(model2);
    if (!suffix.empty()) model += " " + suffix;
    if (type == "OH1") return "OH1 " + model;
    if (type == "OH2" || type == "OH3" || type == "VS4" || type == "SEW") return model;
    return {};
}

std::string sPump::GetNozzleSpecification() const {
    return type == "OH1" ? "ANSI B16.5, 300#, RF" : "Unknown";
}

std::string sPump::GetCurveSheetFileName() const {
    if (type.empty()) return {};
    // An absolute path, so that the viewer finds the file whatever its own working directory.
    std::error_code ec;
    std::filesystem::path base = std::filesystem::current_path(ec);
    // On failure the empty base leaves a path relative to the working directory.
    if (ec) base.clear();
    // OH1 32-160 A at 2900 rpm gives JPEG Catalogues/OH1 jpg/OH1-2900/OH1-32-160-A-2900.jpg.
    const std::filesystem::path path =
        base / "JPEG Catalogues" / (type + " jpg") / (type + "-" + std::to_string(speed)) / (GetPumpName() + ".jpg");
    return path.string();
}

void sPump::ExecuteCurveSheet() const {
    if (type.empty()) return;
    // Type and suffix come from the catalogue file; a separator in them would point outside the image folders.
    const auto leaves = [](const std::string& part) { return part.find_first_of("/\\") != std::string::npos; };
    // Only the two strings need the test, since the other parts of the path are printed integers.
    // Both slash forms are refused on every platform.
    if (leaves(type) || leaves(suffix))
        throw FileError(GetCurveSheetFileName(),
                        "the curve-sheet image must be a file inside the JPEG Catalogues folder");
    DocumentOpener::Open(GetCurveSheetFileName());
}

float sPump::GetA() {
    return 0.1f;
}

}  // namespace korvane
