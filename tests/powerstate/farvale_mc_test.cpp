// The Farvale MC register table from the VRAM information of a simulated video BIOS: the
// limits of the copy, the registers derived from 0xA81 and 0xA82, the registers marked as
// changing between sets, and the SMC image of the boot, ACPI and driver levels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pravik/platform/sim/vbios/vram_info_table.h"
#include "pravik/powerstate/farvale/farvale_mc.h"
#include "tests/powerstate/dummy_manager_fixture.h"
#include "tests/powerstate/mc_vram_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr std::uint8_t kFarvaleMcVramInfoTable = 28;
constexpr ZylFarvaleMCCurrentValues kCurrent = {0xAAAA0001u, 0xBBBB0002u, 0xCCCC0003u};

std::uint32_t Swap(std::uint32_t value)
{
    return __builtin_bswap32(value);
}

std::uint32_t Changing(std::uint32_t reg, std::uint32_t set)
{
    return reg << 8 | set;
}

class FarvaleMCTable : public DummyManager {
protected:
    void SetUp() override { StartInitialised(kGlentAsicId, BaseImage()); }

    WM_Result Build(const sim::VramInfo& vram, std::uint32_t gddr5 = 1)
    {
        Device().InstallImage(
            BaseImage().SetDataTable(kFarvaleMcVramInfoTable, sim::VramInfoTable(vram)).Build());
        WM_VantaCtrl_MCRegisterTable vbios{};
        const WM_Result read = WM_VantaCtrl_InitializeMCRegTable(Manager(), 0, &vbios);
        EXPECT_EQ(read, WM_Result_OK);
        table = {};
        return ZylFarvale_BuildMCRegTable(&vbios, &kCurrent, gddr5, &table);
    }
    std::vector<std::uint32_t> Values(std::uint32_t set, std::uint32_t from, std::uint32_t count)
    {
        const std::uint32_t* values = table.entries[set].values;
        return {values + from, values + from + count};
    }

    ZylFarvaleMCRegisterTable table{};
};

TEST_F(FarvaleMCTable, TablesThatDoNotFitAreRefusedWithTwo)
{
    struct Case {
        std::uint32_t registers;
        bool withA81;
        std::uint32_t sets;
        const char* condition;
    };
    // 31 registers with 0xA81 have room for the first register it gives, not the second.
    const Case cases[] = {
        {4, false, 17, "(pTable->num_entries <= MAX_AC_TIMING_ENTRIES)"},
        {31, true, 2, "(j < SMC_FARVALE_MC_REGISTER_ARRAY_SIZE)"},
        {32, true, 2, "(j < SMC_FARVALE_MC_REGISTER_ARRAY_SIZE)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        std::vector<std::uint16_t> registers = PlainMcRegisters(c.registers);
        if (c.withA81) {
            registers[0] = 0xA81;
        }
        const std::size_t before = LogLines("Invalid VramInfo table.").size();
        EXPECT_EQ(Build(McVram(registers, std::vector<std::uint32_t>(c.sets, 1000), Changing)),
                  WM_Result_Failed);
        const std::vector<std::string> lines = LogLines("Invalid VramInfo table.");
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_THAT(lines.back(), HasSubstr(c.condition));
    }
    const std::size_t refusals = LogLines("Invalid VramInfo table.").size();
    // 30 registers with 0xA81 fill all 32 slots, 16 sets are the most.
    std::vector<std::uint16_t> registers = PlainMcRegisters(30);
    registers[29] = 0xA81;
    EXPECT_EQ(Build(McVram(registers, std::vector<std::uint32_t>(16, 1000), Changing)),
              WM_Result_OK);
    EXPECT_EQ(table.last, 32);
    EXPECT_EQ(table.entryCount, 16);
    EXPECT_EQ(LogLines("Invalid VramInfo table.").size(), refusals);
}

TEST_F(FarvaleMCTable, RegistersGetTheirShadowsAndTheModeRegistersGiveDerivedOnes)
{
    const auto valueOf = [](std::uint32_t reg, std::uint32_t set) {
        return reg == 1 ? 0x12345678u + set : reg == 2 ? 0x9ABCDEF0u : Changing(reg, set);
    };
    for (const std::uint32_t gddr5 : {1u, 0u}) {
        SCOPED_TRACE(gddr5);
        ASSERT_EQ(Build(McVram({0xA28, 0xA81, 0xA82, 0xA50}, {20000, 40000}, valueOf), gddr5),
                  WM_Result_OK);
        ASSERT_EQ(table.last, 7);
        std::vector<std::uint32_t> shadows;
        std::vector<std::uint32_t> registers;
        for (std::uint32_t i = 0; i < table.last; ++i) {
            shadows.push_back(table.addresses[i].smc);
            registers.push_back(table.addresses[i].live);
        }
        EXPECT_THAT(shadows, ElementsAre(0xA9B, 0xA81, 0xA82, 0xA50, 0xAA1, 0xAA2, 0xAD2));
        EXPECT_THAT(registers, ElementsAre(0xA28, 0xA81, 0xA82, 0xA50, 0xA83, 0xAAB, 0xAD1));
        // 0xA83 the high half of 0xA81, 0xAAB its low half (bit 8 without GDDR5), 0xAD1 the low
        // half of 0xA82, each under the high half of the register's current value.
        EXPECT_THAT(Values(1, 4, 3),
                    ElementsAre(0xAAAA1234u, 0xBBBB5679u | (gddr5 ? 0 : 0x100), 0xCCCCDEF0u));
        EXPECT_EQ(table.entries[1].mclkMax, 40000u);
        // 0xA82, 0xA83 (from the high half, which stays) and 0xAD1 do not change.
        EXPECT_EQ(table.validFlags, 0b0101011);
    }
}

TEST_F(FarvaleMCTable, OnlyRegistersBelowSixteenThatChangeAreListedForTheSmc)
{
    // Register 3 is equal in every set; register 20 changes but has no valid bit.
    const auto valueOf = [](std::uint32_t reg, std::uint32_t set) {
        return reg == 3 ? 0x33u : Changing(reg, set);
    };
    ASSERT_EQ(Build(McVram(PlainMcRegisters(21), {20000, 40000, 60000}, valueOf)), WM_Result_OK);
    EXPECT_EQ(table.validFlags, 0xFFF7);

    ZylFarvalePowerState driver{};
    driver.performanceLevelCount = 3;
    driver.performanceLevels[0].memoryClock = 15000;
    driver.performanceLevels[1].memoryClock = 40001;
    driver.performanceLevels[2].memoryClock = 90000;  // above every set: the last one
    ZylFarvaleSmcMCRegisterTable image{};
    ZylFarvale_BuildSmcMCRegTable(&table, 40000, &driver, &image);
    ASSERT_EQ(image.last, 15);
    EXPECT_EQ(image.addresses[2].live, 0x0209);  // 0x902, big-endian
    EXPECT_EQ(image.addresses[3].live, 0x0409);  // 0x903 is skipped
    const auto first = [&image](std::uint32_t set) {
        return std::vector<std::uint32_t>(image.sets[set].value, image.sets[set].value + 4);
    };
    // Initial state at 40000: the second set; ACPI: the first; then the three levels.
    EXPECT_THAT(first(0), ElementsAre(Swap(0x001), Swap(0x101), Swap(0x201), Swap(0x401)));
    EXPECT_THAT(first(1), ElementsAre(Swap(0x000), Swap(0x100), Swap(0x200), Swap(0x400)));
    EXPECT_THAT(first(2), ElementsAre(Swap(0x000), Swap(0x100), Swap(0x200), Swap(0x400)));
    EXPECT_THAT(first(3), ElementsAre(Swap(0x002), Swap(0x102), Swap(0x202), Swap(0x402)));
    EXPECT_THAT(first(4), ElementsAre(Swap(0x002), Swap(0x102), Swap(0x202), Swap(0x402)));
    // Nothing beyond the fifteen listed values, nor in the sets after the driver levels.
    EXPECT_EQ(image.sets[4].value[15], 0u);
    EXPECT_EQ(image.sets[5].value[0], 0u);
}

}  // namespace
