// The power-state manager's Hirvale back end on a simulated Varrow board, through the
// library's entry points: start-up for family 120, setup, dynamic state management with the
// firmware image uploaded at 0x20000 and the SMC started, a change of power state, the disable
// and the tear-down.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/powerstate/hirvale_hwmgr.h"
#include "pravik/powerstate/hirvale_smc.h"
#include "tests/powerstate/hirvale_power_board.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kGeneralPm = 0xC0200000;
constexpr std::uint32_t kSclkPm = 0xC0200008;
constexpr std::uint32_t kFirstVotingClient = 0xC02001A8;

class HirvalePowerBoard : public HirvaleBoardBackEnd, public testing::Test {
protected:
    // The image's dwords as the SMC reads them, from its first byte on.
    static std::vector<std::uint32_t> ImageWords()
    {
        const ZylHirvaleSmcFirmwareSection& section = ZylHirvale_GetSmcFirmware()->sections[0];
        std::vector<std::uint32_t> words;
        for (std::uint32_t i = 0; i + 4 <= section.byteCount; i += 4) {
            const std::uint8_t* b = section.bytes + i;
            words.push_back(std::uint32_t{b[0]} << 24 | b[1] << 16 | b[2] << 8 | b[3]);
        }
        return words;
    }
    // The messages after the first count.
    static std::vector<std::uint32_t> MessagesAfter(std::size_t count)
    {
        const std::vector<std::uint32_t> all = Messages();
        return {all.begin() + static_cast<std::ptrdiff_t>(count), all.end()};
    }
    static std::vector<std::uint32_t> RamWords(std::uint32_t address, std::size_t count)
    {
        std::vector<std::uint32_t> words;
        for (std::size_t i = 0; i < count; ++i) {
            words.push_back(Ram(address + 4 * static_cast<std::uint32_t>(i)));
        }
        return words;
    }
};

TEST_F(HirvalePowerBoard, RunsFromInitialiseToTearDown)
{
    Start();
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(SmcWord(kGeneralPm), 0x2u);  // static power management, from setup
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);

    // The image at 0x20000 (its header naming the entry point 0x20100) but for the words written
    // after the upload: the started flag the firmware sets, the arbiter's current set and the
    // voltage-change timeout; the jump at 0.
    std::vector<std::uint32_t> image = ImageWords();
    ASSERT_EQ(image.size(), HirvaleSmc_FirmwareLength / 4);
    const auto word = [&image](std::uint32_t address) -> std::uint32_t& {
        return image[(address - HirvaleSmc_FirmwareStart) / 4];
    };
    word(HirvaleSmc_StartedFlag) |= 1u;
    word(HirvaleImage_ArbTable) = (word(HirvaleImage_ArbTable) & 0x00FFFFFFu) | 0x0B000000u;
    word(std::uint32_t{HirvaleImage_SoftRegisters} + HirvaleSoft_VoltageChangeTimeout) = 0x1000;
    EXPECT_EQ(RamWords(HirvaleSmc_FirmwareStart, image.size()), image);
    EXPECT_EQ(Ram(HirvaleSmc_FirmwareStart + HirvaleSmc_FirmwareLength), 0u);
    EXPECT_EQ(Ram(HirvaleSmc_HeaderEntryPoint), HirvaleSmc_EntryPoint);
    EXPECT_EQ(Ram(0), 0xE0008040u);
    EXPECT_EQ(SmcWord(HirvaleSmc_ProgramCounter), HirvaleSmc_EntryPoint);
    EXPECT_EQ(Hirvale_IsSmcRunning(hwMgr), 1u);
    // Global power management, voltage control (SVI2) and static power management on, DPM's
    // clock divider, the voting clients' defaults.
    EXPECT_EQ(SmcWord(kGeneralPm) & 0x403u, 0x403u);
    EXPECT_EQ(SmcWord(kSclkPm) >> 21 & 1u, 1u);
    EXPECT_EQ(SmcWord(kFirstVotingClient), 0x3FFFC000u);
    EXPECT_EQ(SmcWord(kFirstVotingClient + 7 * 4), 0x3FFFC000u);
    // The regulator-hot GPIO, no display, ULV, then voltage, engine, memory and PCIe DPM.
    EXPECT_THAT(Messages(), ElementsAre(HirvaleSmc_EnableRegulatorHotGpio, HirvaleSmc_NoDisplay,
                                        HirvaleSmc_EnableUlv, HirvaleSmc_VoltageControlEnable,
                                        HirvaleSmc_DpmEnable, HirvaleSmc_MclkDpmEnable,
                                        HirvaleSmc_PcieDpmEnable));

    // The change takes engine and memory DPM down and up again.
    const std::size_t enabled = Messages().size();
    ASSERT_EQ(ZYM_SetPowerState(hwMgr, State(0), State(1)), 1u);
    EXPECT_THAT(MessagesAfter(enabled),
                ElementsAre(HirvaleSmc_DpmDisable, HirvaleSmc_MclkDpmDisable, HirvaleSmc_DpmEnable,
                            HirvaleSmc_MclkDpmEnable));

    const std::size_t changed = Messages().size();
    ASSERT_EQ(ZYM_DisableDynamicStateManagement(hwMgr, State(1)), 1u);
    EXPECT_THAT(MessagesAfter(changed),
                ElementsAre(HirvaleSmc_PcieDpmDisable, HirvaleSmc_DpmDisable,
                            HirvaleSmc_MclkDpmDisable, HirvaleSmc_VoltageControlDisable,
                            HirvaleSmc_DisableUlv, HirvaleSmc_ResetToDefaults));
    EXPECT_EQ(SmcWord(HirvaleSmc_ResetControl) & 1u, 1u);
    EXPECT_EQ(SmcWord(HirvaleSmc_ClockControl) & 1u, 1u);
    EXPECT_EQ(Hirvale_IsSmcRunning(hwMgr), 0u);
    EXPECT_EQ(SmcWord(kGeneralPm) & 1u, 0u);
    EXPECT_EQ(SmcWord(kFirstVotingClient), 0u);
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
    EXPECT_THAT(LogLines("has failed"), IsEmpty());
}

}  // namespace
