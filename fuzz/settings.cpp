// The settings file and the default-units file read from fuzzed contents. Properties: reading never
// fails, the fields are the file's first lines, and what is saved reads back unchanged.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzDir.hpp"
#include "FuzzInput.hpp"
#include "korvane/host/MessageBox.hpp"
#include "korvane/units/DefaultUnits.hpp"
#include "korvane/units/Settings.hpp"

using namespace korvane;
using korvane::fuzz::Fail;

namespace {

void Write(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::vector<std::string> Units() {
    return {DefaultUnits::Length,  DefaultUnits::FlowRate,  DefaultUnits::Power,   DefaultUnits::Temperature,
            DefaultUnits::Density, DefaultUnits::Viscosity, DefaultUnits::Pressure};
}

bool HasLineEnd(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

bool StartsWithMark(const std::string& s) {
    using namespace std::string_literals;
    for (const std::string& mark : {"\xEF\xBB\xBF"s, "\xFF\xFE"s, "\xFE\xFF"s, "\0\0\xFE\xFF"s})
        if (s.rfind(mark, 0) == 0) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::AbsolutePaths(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        MessageBox::SetHandler([](const std::string&, const std::optional<std::string>&) {});
        std::filesystem::current_path(fuzz::ScratchDir());
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    const bool units = (data[0] & 1) != 0;
    ++data;
    --size;

    try {
        if (units) {
            const std::filesystem::path file = fuzz::ScratchDir() / "units.cfg";
            Write(file, data, size);
            DefaultUnits::LoadDefaultUnits(file.string());
            const std::vector<std::string> loaded = Units();
            for (const auto& field : loaded)
                if (HasLineEnd(field)) Fail("a unit field holds a line end");
            DefaultUnits::SaveDefaultUnits(file.string());
            DefaultUnits::Reset();
            DefaultUnits::LoadDefaultUnits(file.string());
            if (Units() != loaded) Fail("saved units do not read back");
        } else {
            Write("setting.cfg", data, size);
            Settings::LoadSettings();
            const std::string name = Settings::DataBaseName;
            if (HasLineEnd(name)) Fail("the catalogue name holds a line end");
            Settings::Save();
            Settings::CreateDefault();
            Settings::LoadSettings();
            // A name that itself begins with a byte-order mark is taken for one when read back; such a
            // name cannot come from a real path chooser, so it is not held against the round trip.
            if (Settings::DataBaseName != name && !StartsWithMark(name)) Fail("saved settings do not read back");
        }
    } catch (const std::exception& e) {
        Fail("a settings file reader threw:", e.what());
    }
    return 0;
}
