// The family machines' video BIOS clock tables: PRAVIK_CLOCK_GetClocks reads the engine and
// memory clock that the image's clock tables keep in dwords 600 and 601 (600 and 500 MHz), and
// the defaults come from its firmware information. The demo's image has no clock tables, and the
// Glent APU's clocks come from its north bridge's dividers. The Moxen device has the image's
// clock control only when its image was read before the first clock call, so there the image is
// read first. The Lorvik part takes its memory clock from the side-port divider set of its
// northbridge, which its machine file sets to the image's 500 MHz.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/frame/pravik_vbios.h"
#include "tests/machines/shipped_machines_fixture.h"

namespace pravik::test {
namespace {

constexpr unsigned kClockReadGuardSeconds = 1;
constexpr std::uint32_t kEngineClock = 60000;
constexpr std::uint32_t kMemoryClock = 50000;

std::vector<std::string> MachinesWithClockTables()
{
    std::vector<std::string> machines = ShippedMachines();
    std::erase(machines, "demo");
    std::erase(machines, "moxen");
    std::erase(machines, "glent");
    std::erase(machines, "calvik");
    std::erase(machines, "calvik_gnb_only");
    std::erase(machines, "glent_gnb_only");
    std::erase(machines, "tezlin");
    std::erase(machines, "tezlin_gnb_only");
    std::erase(machines, "yarrel");
    std::erase(machines, "yarrel_gddr5");
    return machines;
}

bool ReadsTheImageClocks(DeviceHandle handle)
{
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    std::uint32_t defaultEngine = 0;
    std::uint32_t defaultMemory = 0;
    return PRAVIK_CLOCK_GetClocks(handle, &engine, &memory, 0) == PRAVIK_RESULT_OK &&
           PRAVIK_CLOCK_GetDefaultClocks(handle, &defaultEngine, &defaultMemory) ==
               PRAVIK_RESULT_OK &&
           engine == kEngineClock && memory == kMemoryClock && defaultEngine == kEngineClock &&
           defaultMemory == kMemoryClock;
}

bool ReadsTheImageClocksAfterItsImage(DeviceHandle handle)
{
    std::vector<std::uint8_t> image(0x10000);
    std::uint32_t written = 0;
    return PRAVIK_RetrieveVBIOSImage(handle, image.data(), 0x10000, &written, 0) ==
               PRAVIK_RESULT_OK &&
           ReadsTheImageClocks(handle);
}

class MachineClocks : public testing::TestWithParam<std::string> {};

TEST_P(MachineClocks, AreTheVideoBiosClocks)
{
    EXPECT_EQ(RunOnMachine(GetParam(), kClockReadGuardSeconds, ReadsTheImageClocks),
              CallOutcome::kSucceeded);
}

TEST(MoxenMachineClocks, AreTheVideoBiosClocksOnceItsImageWasRead)
{
    EXPECT_EQ(RunOnMachine("moxen", kClockReadGuardSeconds, ReadsTheImageClocksAfterItsImage),
              CallOutcome::kSucceeded);
}

INSTANTIATE_TEST_SUITE_P(Machines, MachineClocks, testing::ValuesIn(MachinesWithClockTables()),
                         [](const auto& test) { return test.param; });

}  // namespace
}  // namespace pravik::test
