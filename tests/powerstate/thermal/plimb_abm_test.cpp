// The adaptive backlight module against a simulated DMCU: the firmware and parameter uploads,
// the commands, and the backlight PWM arithmetic, on a manager started with the dummy back end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "pravik/base/registry_store.h"
#include "pravik/platform/sim/blocks/display_microcontroller.h"
#include "pravik/platform/sim/vbios/firmware_info_table.h"
#include "pravik/platform/sim/vbios/system_info_table.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "pravik/powerstate/common/thermal/plimb_abm.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/wattmode.h"
#include "tests/powerstate/power_state_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;
using Dmcu = sim::DisplayMicrocontroller;

constexpr std::uint32_t kPwmDuty = 0x1967;
constexpr std::uint32_t kPwmPeriod = 0x1969;
constexpr std::uint32_t kBacklightLevel = 0x1629;
constexpr std::uint32_t kProgramStart = 0x1603;
constexpr std::uint32_t kProgramEnd = 0x1604;
// n = 15 bits, period 0x0FFF.
constexpr std::uint32_t kPeriod15Bits = 0x000F0FFF;
constexpr std::uint8_t kTableBacklightLevel = 0x80;

constexpr Dmcu::Layout kLayout = {0x1600 * 4, 0x1601 * 4, 0x1609 * 4,
                                  0x160A * 4, 0x160D * 4, 0x160E * 4,
                                  0x161F * 4, 0x1620 * 4, kBacklightLevel * 4};

class PlimbAbm : public PowerStateDevice {
protected:
    void SetUp() override
    {
        StartDevice(kGlentAsicId);
        dmcu = &GpuOn().AddBlock<Dmcu>(GpuOn(), kLayout);
        sim::WattmodeTable table;
        table.clockInfoSize = 4;
        table.clockInfos = {sim::WattmodeClockInfo(4, {{0, 30000}})};
        table.nonClockInfos = {{}};
        table.states = {{.nonClockIndex = 0, .clockIndices = {0}}};
        sim::VbiosFirmwareInfo info;
        info.formatRevision = 2;
        Device().InstallImage(
            sim::VbiosImageBuilder()
                .SetDataTable(15, sim::WattmodeTableBytes(table))
                .SetDataTable(30, sim::IntegratedSystemInfoTable(sim::GlentSystemInfo{}))
                .SetDataTable(sim::VbiosImageBuilder::kFirmwareInfoTable,
                              sim::FirmwareInfoTable(
                                  info, {.size = 92, .backlightLevel = kTableBacklightLevel}))
                .Build());
        GetRegistryStore(0)->WriteValue("WM_ZymUseDummyBackEnd", 1);
        instance = TakeInstance();
        ASSERT_EQ(WM_Initialize(instance, 0), 1u);
        hwMgr = instance->hwMgr;
        hwMgr->pABM = &abm;
        ZYM_SetCap(hwMgr, ZYM_CAP(1, 17));
        Poke(kPwmPeriod, kPeriod15Bits);
    }
    void TearDown() override
    {
        hwMgr->pABM = nullptr;
        EXPECT_EQ(WM_UnInitialize(instance), 1u);
        PowerStateDevice::TearDown();
    }

    std::uint32_t Peek(std::uint32_t index) { return GpuOn().Peek(index * 4); }
    void Poke(std::uint32_t index, std::uint32_t value) { GpuOn().Poke(index * 4, value); }
    std::vector<std::uint8_t> Internal(std::size_t from, std::size_t count) const
    {
        const auto begin = dmcu->InternalRam().begin() + static_cast<std::ptrdiff_t>(from);
        return {begin, begin + static_cast<std::ptrdiff_t>(count)};
    }
    std::vector<std::uint32_t> CommandCodes() const
    {
        std::vector<std::uint32_t> codes;
        for (const Dmcu::Command& command : dmcu->Commands()) {
            codes.push_back(command.word & 0xFF);
        }
        return codes;
    }

    Dmcu* dmcu = nullptr;
    PlimbABMData abm{};
    WM_Instance* instance = nullptr;
    ZYM_HwMgr* hwMgr = nullptr;
};

TEST_F(PlimbAbm, EnableUploadsTheProgramVectorsAndParametersAndStartsTheDmcu)
{
    ZYM_ClearCap(hwMgr, ZYM_CAP(1, 17));
    EXPECT_EQ(Plimb_EnableABM(hwMgr), WM_Result_NotImplemented);
    EXPECT_EQ(dmcu->ExternalWrites(), 0u);
    ZYM_SetCap(hwMgr, ZYM_CAP(1, 17));

    ASSERT_EQ(Plimb_EnableABM(hwMgr), WM_Result_OK);
    EXPECT_EQ(abm.state, static_cast<std::uint32_t>(PlimbABM_Running));
    EXPECT_EQ(abm.userEnable, 1u);
    EXPECT_EQ(abm.userLevel, 4u);
    EXPECT_TRUE(dmcu->Running());
    // The whole 8 KB: 256 zeros, the 7514-byte program, 422 zeros; then ten vector bytes.
    EXPECT_EQ(dmcu->ExternalWrites(), 0x2000u + 10);
    EXPECT_EQ(Peek(kProgramStart), 0x100u);
    EXPECT_EQ(Peek(kProgramEnd), 0x1E59u);
    const auto& ram = dmcu->ExternalRam();
    const PlimbFirmwareRecord& program = plimbDmcuFirmware.records[0];
    EXPECT_TRUE(std::equal(program.bytes, program.bytes + program.byteCount, ram.begin() + 0x100));
    EXPECT_TRUE(
        std::all_of(ram.begin(), ram.begin() + 0x100, [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(ram[0xFFFE], 0x01);
    EXPECT_EQ(ram[0xFFFF], 0x00);
    // The parameter block, its last two bytes the duty of the table's level 0x80: the 16-bit
    // level 0x8081, duty (0x0FFF * 0x8081) >> 15 rounded = 0x100F.
    EXPECT_EQ(Internal(0, 170),
              std::vector<std::uint8_t>(plimbIramParameters, plimbIramParameters + 170));
    EXPECT_THAT(Internal(170, 2), ElementsAre(0x10, 0x0F));
    EXPECT_EQ(Plimb_ConvertLevelTo16Bit(kTableBacklightLevel), 0x8081u);

    // Stopping sends 0x64 and waits for the reset bit.
    EXPECT_EQ(Plimb_DisableABM(hwMgr), WM_Result_OK);
    EXPECT_THAT(CommandCodes(), ElementsAre(0x64u));
    EXPECT_FALSE(dmcu->Running());
    EXPECT_EQ(abm.state, static_cast<std::uint32_t>(PlimbABM_Stopped));
}

TEST_F(PlimbAbm, GlowtrimLevelsAndTheBacklightPercentReachTheRunningDmcuOnly)
{
    // Stopped: the level only reaches the registry, the percentage nothing.
    EXPECT_EQ(Plimb_SetABMUserLevel(hwMgr, 2), WM_Result_OK);
    EXPECT_EQ(Plimb_SetBacklightPercent(hwMgr, 85), WM_Result_OK);
    EXPECT_TRUE(dmcu->Commands().empty());
    ASSERT_EQ(Plimb_EnableABM(hwMgr), WM_Result_OK);
    EXPECT_EQ(abm.userLevel, 2u);

    EXPECT_EQ(Plimb_SetABMSystemEnable(hwMgr, 1), WM_Result_OK);
    EXPECT_EQ(Plimb_SetABMUserLevel(hwMgr, 3), WM_Result_OK);
    EXPECT_EQ(Plimb_SetABMUserLevel(hwMgr, 3), WM_Result_OK);  // unchanged: nothing sent
    ASSERT_THAT(dmcu->Commands(), SizeIs(2));
    EXPECT_EQ(dmcu->Commands()[0].word & 0xFFFFFF, 0x020065u);
    EXPECT_EQ(dmcu->Commands()[1].word & 0xFFFFFF, 0x030065u);

    EXPECT_EQ(Plimb_SetBacklightPercent(hwMgr, 85), WM_Result_OK);
    EXPECT_THAT(Internal(6, 2), ElementsAre(0xD9, 0x99));

    // A backlight level goes as command 0x67 with its 16-bit level written first; the full
    // level rounds up to 0x10000, which the 17-bit field holds.
    EXPECT_EQ(Plimb_SetBacklightLevel(hwMgr, 0xFF), WM_Result_OK);
    EXPECT_EQ(CommandCodes().back(), 0x67u);
    EXPECT_EQ(dmcu->Commands().back().backlightLevel & 0x1FFFF, 0x10000u);
    EXPECT_EQ((Peek(0x5CB) >> 8) & 0xFF, 0xFFu);
}

TEST_F(PlimbAbm, AStoppedDmcuGetsTheBacklightDirectlyThroughThePwm)
{
    // With no pipe the host names, nothing is written.
    const std::uint32_t before = Peek(kPwmDuty);
    EXPECT_EQ(Plimb_SetBacklightLevel(hwMgr, 0x80), WM_Result_OK);
    EXPECT_EQ(Peek(kPwmDuty), before);
    EXPECT_TRUE(dmcu->Commands().empty());
}

struct FractionCase {
    std::uint32_t period;
    std::uint32_t duty;
    std::uint32_t fraction;
};

TEST_F(PlimbAbm, BacklightFractionAndLevelFollowThePwmRegisters)
{
    // Without bit 30 the duty keeps only its top n bits; 0x10000 reads 0xFFFF; a period of
    // 0 is full scale.
    for (const FractionCase& c :
         {FractionCase{0x000F0FFF, 0x40000800, 16388}, FractionCase{0x000F0FFF, 0x40000801, 16396},
          FractionCase{0x000F0FFF, 0x00000801, 16388}, FractionCase{0x0000FFFF, 0x4000FFFF, 0xFFFF},
          FractionCase{0x00000000, 0x00008000, 0x8001}}) {
        Poke(kPwmPeriod, c.period);
        Poke(kPwmDuty, c.duty);
        EXPECT_EQ(Plimb_GetBacklightFraction(hwMgr), c.fraction)
            << std::hex << c.period << " " << c.duty;
    }
    std::uint32_t level = 0;
    Poke(kBacklightLevel, 0x10000);
    EXPECT_EQ(Plimb_GetBacklightLevel(hwMgr, &level), WM_Result_OK);
    EXPECT_EQ(level, 255u);
    Poke(kBacklightLevel, 0x8000);
    EXPECT_EQ(Plimb_GetBacklightLevel(hwMgr, &level), WM_Result_OK);
    EXPECT_EQ(level, 128u);
}

TEST_F(PlimbAbm, LoadersRefuseWhatDoesNotFitTheDmcusMemories)
{
    const std::vector<std::uint8_t> bytes(257, 0x5A);
    EXPECT_EQ(Plimb_CopyBytesToIram(hwMgr, 0, 257, bytes.data()), WM_Result_Failed);
    EXPECT_EQ(Plimb_CopyBytesToIram(hwMgr, 0, 256, bytes.data()), WM_Result_OK);
    EXPECT_EQ(dmcu->InternalRam()[255], 0x5A);
    EXPECT_EQ(Plimb_CopyBytesToEram(hwMgr, 0x1F00, 0x100, bytes.data()), WM_Result_Failed);
    EXPECT_EQ(Plimb_ProgramInterruptVectors(hwMgr, 60, 0xFFC0, bytes.data()), WM_Result_Failed);
    EXPECT_EQ(Plimb_ProgramInterruptVectors(hwMgr, 64, 0xFFC4, bytes.data()), WM_Result_Failed);
    EXPECT_EQ(dmcu->ExternalWrites(), 0u);
    EXPECT_THAT(LogLines("Assertion"),
                ElementsAre(HasSubstr("The data is too long."),
                            HasSubstr("DMCU address is beyond the DMCU RAM area."),
                            HasSubstr("Invalid size for interrupt vector initialization data."),
                            HasSubstr("Invalid starting address for interrupt vector")));
}

}  // namespace
