// Importing a large motors export: one transaction and one prepared statement for all its rows.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "korvane/catalogue/DataBase.hpp"
#include "korvane/catalogue/Motor.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/import/ReadDataBaseFromExcell.hpp"

namespace {

using korvane::ReadDataBaseFromExcell;

// A catalogue and a motors file of `lines` rows in a fresh temporary folder.
class Workspace {
public:
    explicit Workspace(int lines) {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("korvane-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
        std::string catalogue = (dir_ / "catalogue.sdf").string();
        korvane::DataBase::CreateNewDataBase(catalogue);
        // Set before the query below, which takes no path and runs on the file named here.
        korvane::SqlQuery::dataBaseName = catalogue;
        // sqlite_master has a row for each existing table, so the table is created only when the
        // new catalogue lacks it.
        if (korvane::SqlQuery::ExecuteInt("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Motors'") == 0)
            korvane::Motor::CreateTable("Data Source='" + catalogue + "'");

        std::string file = (dir_ / "motors.txt").string();
        // Binary mode keeps the CRLF line ends exactly as written on every platform.
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < lines; ++i)
            out << 0.37 + i * 0.1 << '\t' << 0.5 + i * 0.13 << "\tD" << 71 + i % 330 << "M\t" << 2800 + i % 180
                << "\t91.2\t0.88\t19.8\t7.4\t" << 10 + i % 3000 << "\r\n";
        // The stream closes when the constructor returns, so the rows are completely written
        // before ReadMotors opens the file.
        ReadDataBaseFromExcell::ImportFilePath = file;
    }
    ~Workspace() {
        // Removes the catalogue and the motors file together, ignoring errors so that the
        // destructor does not throw.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::filesystem::path dir_;
};

void ImportMotors(benchmark::State& state) {
    // Made outside the timed loop, so creating the catalogue and writing the rows is not measured.
    Workspace workspace(static_cast<int>(state.range(0)));
    for (auto _ : state) ReadDataBaseFromExcell::ReadMotors("EExd EExde II", 2900, true);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ImportMotors)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
