/*
 * Calls the services directly with filled request structures and checks their answers, their
 * errors and the limits of the variable-speed drive. Before each test the fixture copies the demo
 * catalogue into a directory of its own and points the process-wide catalogue name at that copy,
 * which the services then read. The first test runs the command line on the same copy and expects
 * the same JSON bytes. The others work on the services alone, changing one value of a valid
 * request and looking at what the answer or the error says.
 */
#include "service/CatalogueService.hpp"
#include "service/EnergyService.hpp"
#include "service/JsonDocument.hpp"
#include "service/MotorService.hpp"
#include "service/RequestError.hpp"
#include "service/SelectService.hpp"
#include "service/SystemService.hpp"

#include "cli/RunKorvane.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

// Requests filled as a web handler fills them: numbers and unit names, no text as typed.
class ServiceTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no test sees another's directory.
    TempDir dir;

    void SetUp() override {
        fs::copy_file(KORVANE_DEMO_CATALOGUE, dir.Path() / "demo.db");
        SqlQuery::dataBaseName = dir.File("demo.db");
    }

    // Static, so that lambdas without a captured fixture, such as withDuty below, can call it.
    static sDutyRequest Duty(double flow, const std::string& flowUnit, double head) {
        sDutyRequest d;
        d.flow = {flow, flowUnit, ""};
        d.head = {head, "", ""};
        return d;
    }
};

// Each request must carry the same values as the arguments of its case further down; changing one
// side alone breaks the comparison.
TEST_F(ServiceTest, AnswersWithTheBytesTheCommandLinePrints) {
    sSelectRequest select;
    select.duty = Duty(440.5286, "USgpm", 50);
    select.duty.npsha = sQuantity{4, "m", ""};
    select.limit = 5;
    sRateRequest rate{"OH1-65-200-2900", Duty(100, "", 50)};
    sMotorRequest motor;
    motor.name = "OH1-65-200-2900";
    motor.duty = Duty(100, "", 50);
    motor.area = "Safe Area";
    sArrangedSelectRequest driven;
    driven.select.duty = Duty(100, "", 50);
    driven.drive.variableSpeed = true;
    driven.drive.minSpeed = 1000;
    sOperatingRequest set{rate, {}};
    set.arrangement.staticHead = sQuantity{20, "m", ""};
    set.arrangement.parallel = 2;
    sEnergyRequest energy;
    energy.name = "OH1-65-200-2900";
    energy.duty = Duty(100, "", 50);
    // The same two load points as the arguments 1:4000 and 0.5:4000.
    energy.profile = {{1, 4000}, {0.5f, 4000}};
    energy.tariff = 0.2;
    energy.drive.variableSpeed = true;
    const struct {
        std::vector<std::string> args;
        // Held as a function, so the service runs inside the loop, under the trace of its case and
        // after the command line has succeeded.
        std::function<Json()> answer;
    } cases[] = {
        {{"select", "--flow", "440.5286", "--flow-unit", "USgpm", "--head", "50", "--npsha", "4", "--limit", "5"},
         [&] { return SelectService::ToJson(SelectService::Select(select)); }},
        {{"rate", "OH1-65-200-2900", "--flow", "100", "--head", "50"},
         [&] { return SelectService::ToJson(SelectService::Rate(rate)); }},
        {{"motor", "OH1-65-200-2900", "--flow", "100", "--head", "50", "--area", "Safe Area"},
         [&] { return MotorService::ToJson(MotorService::Size(motor)); }},
        {{"pumps", "list"}, [] { return CatalogueService::ListJson(CatalogueService::ListPumps({})); }},
        {{"select", "--flow", "100", "--head", "50", "--variable-speed", "--min-speed", "1000"},
         [&] { return SystemService::ToJson(SystemService::Select(driven)); }},
        {{"rate", "OH1-65-200-2900", "--flow", "100", "--head", "50", "--static-head", "20", "--parallel", "2"},
         [&] { return SystemService::ToJson(SystemService::Rate(set)); }},
        {{"energy", "OH1-65-200-2900", "--flow", "100", "--head", "50", "--profile", "1:4000", "--profile", "0.5:4000",
          "--tariff", "0.2", "--variable-speed"},
         [&] { return EnergyService::ToJson(EnergyService::Compare(energy)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        auto args = c.args;
        // The bare file name goes with the directory handed to RunKorvane, so both sides read the
        // fixture's copy.
        args.insert(args.end(), {"--json", "--catalogue", "demo.db"});
        const CliResult cli = RunKorvane(args, dir.Path());
        ASSERT_EQ(cli.code, 0) << cli.err;
        // Nothing is trimmed, so spacing and the end of the text must match too.
        EXPECT_EQ(JsonDocument::Text(c.answer()), cli.out);
    }
}

TEST_F(ServiceTest, ABadValueNamesItsParameter) {
    // Starts from a valid duty and applies one change, so the error can come only from that
    // change.
    const auto withDuty = [](const std::function<void(sSelectRequest&)>& change) {
        sSelectRequest r;
        r.duty = Duty(100, "", 50);
        change(r);
        return r;
    };
    // The value 1e39 fits a double but exceeds the largest float, about 3.4e38. A bad unit is
    // reported under a parameter of its own, head-unit, not under head.
    const struct {
        sSelectRequest request;
        std::string parameter;
        std::string reason;
    } cases[] = {
        {withDuty([](auto& r) { r.duty.flow.value = 0; }), "flow", "the duty flow must be above 0"},
        {withDuty([](auto& r) { r.duty.head.unit = "furlong"; }), "head-unit", "unknown unit 'furlong'"},
        {withDuty([](auto& r) { r.duty.flow.value = 1e39; }), "flow", "'1e+39' is too large"},
        {withDuty([](auto& r) {
             r.duty.npsha = sQuantity{-1, "", ""};
         }),
         "npsha", "must be above 0"},
        {withDuty([](auto& r) {
             r.duty.viscosity = sQuantity{0, "", ""};
         }),
         "viscosity", "must be above 0 cSt"},
        {withDuty([](auto& r) { r.types = {"OH9"}; }), "types", "unknown pump type 'OH9'"},
        {withDuty([](auto& r) { r.speeds = {0}; }), "speeds", "a speed must be above 0"},
        {withDuty([](auto& r) { r.limit = 0; }), "limit", "expected a count above 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        try {
            SelectService::Select(c.request);
            // Reached only when Select accepts the bad request; without it such a case would pass
            // silently.
            ADD_FAILURE() << "no error";
        } catch (const RequestError& e) {
            EXPECT_EQ(e.Parameter(), c.parameter);
            // The reason need only occur somewhere in the message, while the parameter above must
            // match exactly.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            // A query parameter is named as it stands.
            const Json doc = JsonDocument::Error(e);
            EXPECT_EQ(doc["error"]["message"], c.parameter + ": " + e.what());
            EXPECT_EQ(doc["error"]["parameter"], c.parameter);
        }
    }
    // A well-formed request for a pump the catalogue lacks gets a different error type from a bad
    // value.
    EXPECT_THROW(SelectService::Rate({"OH1-1-2-2900", Duty(100, "", 50)}), NotFoundError);
}

TEST_F(ServiceTest, TheDriveRequestsOfTheWebPageAreBoundedAndTheDriveLosesByLoad) {
    sArrangedSelectRequest driven;
    driven.select.duty = Duty(100, "", 50);
    driven.drive.variableSpeed = true;
    driven.drive.maxSpeed = 100000;
    try {
        SystemService::Select(driven);
        ADD_FAILURE() << "no error";
    } catch (const RequestError& e) {
        EXPECT_EQ(e.Parameter(), "max-speed");
    }
    // The same request is used again with only the top speed lowered, so the refusal above is due
    // to that value.
    driven.drive.maxSpeed = 3200;
    std::size_t over = 0;
    for (const auto& c : SystemService::Select(driven).candidates) {
        const std::vector<std::string> flags = SystemService::Flags(c);
        // Compares both ways: the flag must be there when the candidate is over speed and absent
        // when it is not.
        EXPECT_EQ(std::find(flags.begin(), flags.end(), "overspeed") != flags.end(), c.bOverspeed) << c.name;
        over += c.bOverspeed ? 1 : 0;
    }
    // Without at least one candidate over speed, the loop would never have checked that the flag
    // appears.
    EXPECT_GT(over, 0u);

    sEnergyRequest energy;
    energy.name = "OH1-65-200-2900";
    energy.duty = Duty(123, "", 48.83);
    energy.staticHead = sQuantity{16.28, "m", ""};
    energy.hours = 6000;
    energy.tariff = 0.15;
    energy.drive.variableSpeed = true;
    energy.drive.impeller = "trimmed";
    // No drive efficiency is given yet, so the answer must report that the drive table was used.
    const sEnergyAnswer table = EnergyService::Compare(energy);
    EXPECT_TRUE(table.query.bDriveTable);
    for (const auto& m : table.comparison.Methods) EXPECT_GT(m.Energy, 0);
    // Given in percent: 97 must come back as the fraction 0.97 and switch the table off.
    energy.driveEfficiency = 97;
    const sEnergyAnswer given = EnergyService::Compare(energy);
    EXPECT_FALSE(given.query.bDriveTable);
    EXPECT_FLOAT_EQ(given.comparison.Methods[2].Points[0].DriveEfficiency, 0.97f);
}

}  // namespace
}  // namespace korvane::test
