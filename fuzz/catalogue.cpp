// A catalogue file whose bytes are fuzzed, opened and read as the tool reads it. Property: every read
// returns or fails with the library's own error; nothing crashes, hangs or throws anything else.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzDir.hpp"
#include "FuzzInput.hpp"
#include "korvane/korvane.hpp"

using namespace korvane;
using korvane::fuzz::Fail;

namespace {

// Each read on its own: a failure of one says nothing about the others.
template <class F>
void Try(const char* what, F&& read) {
    try {
        read();
    } catch (const korvane::Error&) {
    } catch (const std::exception& e) {
        Fail(what, e.what());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = (fuzz::ScratchDir() / "catalogue.db").string();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::error_code ec;
    std::filesystem::remove(file + "-journal", ec);
    SqlQuery::dataBaseName = file;

    Try("counting a table", [] {
        for (const auto& table : DataBase::TableNames())
            SqlQuery::ExecuteInt("SELECT COUNT(*) FROM " + SqlQuery::QuoteName(table));
    });
    Try("reading the pumps", [] {
        for (const sPump& p : Pumps::GetAllDetails()) {
            Pumps::ReadDetails(p.GetPumpName());
            if (Pumps::GetDetails(p.GetPumpName()) && p.pumpCurves.size() != 5) Fail("a pump without five curves");
        }
    });
    Try("reading one pump", [] { Pumps::ReadDetails("OH1-32-160-1450"); });
    Try("reading the couplings", [] { Couplings::GetAllDetails(); });
    Try("reading the motors", [] { Motor::GetAllDetails(); });
    Try("reading technical data", [] { TechnicalSEW::GetAllDetails(); });
    Try("selecting pumps", [] {
        sPumpSelector s;
        s.Q = 15;
        s.H = 9;
        s.types = {"OH1", "SEW"};
        s.speeds = {1450, 2900};
        s.ImpellerType = "All";
        PumpSelector::SelectPumps(s, 1000);
    });
    return 0;
}
