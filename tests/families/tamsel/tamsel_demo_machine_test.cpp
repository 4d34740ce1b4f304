#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/support/sim_machine.h"
#include "tests/support/source_paths.h"

namespace pravik::test {
namespace {

constexpr std::uint8_t kDemoBoardLine = 8;
constexpr std::uint32_t kDemoModeWhole = 0;
constexpr std::uint32_t kModeOpen = 1;
constexpr std::uint32_t kSelectBios = 1;
constexpr std::uint32_t kSelectDdc = 2;

bool WriteBridgeRegister(DeviceHandle handle, std::uint8_t reg, std::uint8_t value)
{
    std::array<std::uint8_t, 3> bytes{0xE0, reg, value};
    std::uint32_t status = 0;
    return DCI2C_SetData(handle, 3, bytes.data(), kDemoModeWhole, &status) == PRAVIK_RESULT_OK;
}

std::uint8_t ReadDataPort(DeviceHandle handle)
{
    std::array<std::uint8_t, 2> select{0xE0, 0x3F};
    std::uint32_t status = 0;
    EXPECT_EQ(DCI2C_SetData(handle, 2, select.data(), kModeOpen, &status), PRAVIK_RESULT_OK);
    std::uint8_t value = 0;
    EXPECT_EQ(DCI2C_GetData(handle, 0xE1, 1, &value, kDemoModeWhole, &status), PRAVIK_RESULT_OK);
    return value;
}

// The demo machine installed and the library started on it: its device.
DeviceHandle StartDemoMachine()
{
    std::ifstream file(pravik::test::SourceDir().string() + "/machines/demo.json");
    EXPECT_TRUE(file.good());
    InstallTestMachine(nlohmann::json::parse(file));
    char errorText[256] = {};
    EXPECT_EQ(InitializePravik(errorText), PRAVIK_RESULT_OK) << errorText;
    return EnumerateDevices();
}

// The machine file the flash utility runs on: the synchronisation board on line 8 of a Tamsel
// device, reached with the seven exports the utility imports.
TEST(TamselDemoMachine, FlashUtilityReachesTheBoardThroughTheEngine)
{
    const DeviceHandle handle = StartDemoMachine();
    ASSERT_NE(handle, 0u);
    std::uint32_t oemLine = 0;
    ASSERT_EQ(PRAVIK_I2C_GetOEMI2CLine(handle, 0, &oemLine), PRAVIK_RESULT_OK);
    EXPECT_EQ(oemLine, kDemoBoardLine);

    ASSERT_EQ(DCI2C_SetLine(handle, kDemoBoardLine), PRAVIK_RESULT_OK);
    ASSERT_EQ(SetI2CClock(handle, 100), PRAVIK_RESULT_OK);
    EXPECT_EQ(GetI2CClock(handle), 100u);
    ASSERT_TRUE(WriteBridgeRegister(handle, 0x30, 0x9F));
    ASSERT_TRUE(WriteBridgeRegister(handle, 0x31, 0));
    EXPECT_EQ(ReadDataPort(handle), 0x1F);
    ASSERT_TRUE(WriteBridgeRegister(handle, 0x31, 1));
    EXPECT_EQ(ReadDataPort(handle), 0x24);
    EXPECT_FALSE(TraceLines("line=9 S E0+ 3F+ Sr E1+ r:1F P").empty());
}

// The demo's firmware tables are there, and its flash keeps its content in the user's cache
// directory (the test's own one).
TEST(TamselDemoMachine, StartsWithoutErrorsAndKeepsTheFlashInTheCache)
{
    std::ifstream file(pravik::test::SourceDir().string() + "/machines/demo.json");
    ASSERT_TRUE(file.good());
    InstallTestMachine(nlohmann::json::parse(file));
    char errorText[256] = {};
    ASSERT_EQ(InitializePravik(errorText), PRAVIK_RESULT_OK);
    EXPECT_THAT(LogLines("(Error)"), testing::IsEmpty());
    EXPECT_THAT(LogLines("RSDT"), testing::IsEmpty());
    EXPECT_TRUE(std::filesystem::is_regular_file("cache/pravik/demo-sync-board.state"));
}

// Selecting the BIOS flash or the DDC storage polls the ROM controller until a time-out of a
// second in ticks: neither answers on the demo machine, and each selection fails once its
// second of virtual time is over.
TEST(TamselDemoMachine, SelectingEitherRomStorageEndsAtItsTimeOut)
{
    const DeviceHandle handle = StartDemoMachine();
    ASSERT_NE(handle, 0u);
    constexpr std::uint64_t kSecond = sim::VirtualClock::kFrequency;
    for (const std::uint32_t selector : {kSelectBios, kSelectDdc}) {
        const std::uint64_t start = sim::ActiveMachine()->Clock().Now();
        EXPECT_EQ(PRAVIK_ROM_Select(handle, selector, 0), PRAVIK_RESULT_FAILED) << selector;
        EXPECT_GE(sim::ActiveMachine()->Clock().Now() - start, kSecond) << selector;
    }
}

}  // namespace
}  // namespace pravik::test
