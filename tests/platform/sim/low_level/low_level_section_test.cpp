// The machine file's "os" and "low_level_driver" sections: what they set, and the fields they
// refuse.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"

namespace pravik::test {
namespace {

TEST(LowLevelSection, SetsVersionDriversServicesAndKnobs)
{
    auto machine = sim::Machine::FromJson(nlohmann::json::parse(R"({
        "os": {"version": "5.2", "executable_directory": "D:\\bin\\"},
        "low_level_driver": {"drivers": {"smdriver": 32, "smdrvx64": "64"},
                             "services": {"smdriver": {"path": "D:\\smdriver.sys", "running": true}},
                             "fail": {"delete": 5}, "stop_polls": 2,
                             "faults": [{"function": "0x94B", "returned": 2}]}})"));
    sim::SimServiceControl& services = machine->Services();
    EXPECT_EQ(services.Version().major, 5u);
    EXPECT_EQ(services.Version().minor, 2u);
    EXPECT_EQ(services.ExecutableDirectory(), "D:\\bin\\");
    EXPECT_EQ(services.RunningDriverLayout("smdriver"), std::optional<bool>(false));
    EXPECT_EQ(services.RunningDriverLayout("smdrvx64"), std::nullopt)
        << "loadable, but not running";
    EXPECT_EQ(services.Records().at("smdriver").binaryPath, "D:\\smdriver.sys");
    EXPECT_EQ(services.Fail().remove, 5u);
}

TEST(LowLevelSection, RefusesWhatItCannotUse)
{
    struct Case {
        const char* description;
        const char* message;
    };
    for (const Case& c : {
             Case{R"({"os": {"version": "6"}})", "os.version: expected \"major.minor\""},
             Case{R"({"os": {"version": "6.1x"}})", "os.version: expected \"major.minor\""},
             Case{R"({"low_level_driver": {"drivers": {"smdriver": 16}}})",
                  "low_level_driver.drivers.smdriver: the request layout is 32 or 64"},
             Case{R"({"low_level_driver": {"faults": [{"function": "0x94B"}]}})",
                  "low_level_driver.faults[0]: needs one of ioctl_error and returned"},
             Case{R"({"low_level_driver": {"kernel_memory": [{"base": 0}]}})",
                  "low_level_driver.kernel_memory[0]: needs base and bytes"},
             Case{R"({"low_level_driver": {"fail": {"start_service": 2}}})",
                  "low_level_driver.fail"},
         }) {
        SCOPED_TRACE(c.description);
        try {
            sim::Machine::FromJson(nlohmann::json::parse(c.description));
            ADD_FAILURE() << "accepted";
        } catch (const sim::MachineError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace pravik::test
