// The Quillet-generation SMC on the simulated device: RAM writes packed big-endian with their
// tail merged, the limit and alignment checks, the firmware upload's section placement
// (RAM cleared first, vectors into 0x86 to 0x8F), the run and clock bits, and messages that a
// stopped SMC never sees.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "pravik/powerstate/common/smc_firmware.h"
#include "pravik/powerstate/common/smc_gpio_debug.h"
#include "pravik/powerstate/jostra/jostra_dynamicpm.h"
#include "pravik/powerstate/jostra/jostra_smc.h"
#include "tests/powerstate/jostra_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using pravik::sim::SmcRamBytes;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::SizeIs;

const pravik::sim::Mailbox::Script kNotOk{pravik::sim::Mailbox::Answer::kNotOk, std::nullopt, {}};

class JostraSmc : public JostraServices {
protected:
    void SetUp() override { StartJostra(BaseImage()); }
};

TEST_F(JostraSmc, CopiesPackBigEndianAndMergeTheTailIntoTheLastDword)
{
    Smc().Memory().Write(0x7FFC, 0x11223344);
    const std::array<std::uint8_t, 6> bytes = {0xA1, 0xA2, 0xA3, 0xA4, 0xB1, 0xB2};
    ASSERT_EQ(jostra_CopyBytesToSmc(Manager(), 0x7FF8, bytes.data(), 6, 0x8000), 1u);
    EXPECT_EQ(Smc().Memory().Read(0x7FF8), 0xA1A2A3A4u);
    EXPECT_EQ(Smc().Memory().Read(0x7FFC), 0xB1B23344u);
    EXPECT_THAT(SmcRamBytes(Smc(), 0x7FF8, 8),
                ElementsAre(0xA1, 0xA2, 0xA3, 0xA4, 0xB1, 0xB2, 0x33, 0x44));

    const std::array<std::uint8_t, 8> eight{};
    EXPECT_EQ(jostra_CopyBytesToSmc(Manager(), 0x7FF8, eight.data(), 8, 0x8000), 2u);
    EXPECT_THAT(LogLines("SMC address is beyond the SMC RAM area."), SizeIs(1));
    EXPECT_THAT(LogLines("(limit > (smcStartAddress + byteCount))"), SizeIs(1));
    EXPECT_EQ(jostra_CopyBytesToSmc(Manager(), 0x102, eight.data(), 4, 0x8000), 2u);
    EXPECT_THAT(LogLines("SMC address must be 4 byte aligned."), SizeIs(1));
    EXPECT_EQ(Smc().Memory().Read(0x7FF8), 0xA1A2A3A4u);
    EXPECT_EQ(Smc().Memory().Read(0x100), 0u);
}

TEST_F(JostraSmc, DwordAccessesCheckTheirAddressFirst)
{
    ASSERT_EQ(jostra_WriteSmcSramDword(Manager(), 0x7FFC, 0xCAFEF00D, 0x8000), 1u);
    std::uint32_t value = 0;
    ASSERT_EQ(jostra_ReadSmcSramDword(Manager(), 0x7FFC, &value, 0x8000), 1u);
    EXPECT_EQ(value, 0xCAFEF00Du);
    EXPECT_THAT(TraceLines("WRITE direct offset=0x200 value=0x17FFC"), SizeIs(2));

    value = 7;
    EXPECT_EQ(jostra_ReadSmcSramDword(Manager(), 0x8000 - 2, &value, 0x8000), 2u);
    EXPECT_EQ(jostra_WriteSmcSramDword(Manager(), 0x8000, 1, 0x8000), 2u);
    EXPECT_EQ(value, 7u);
    EXPECT_THAT(LogLines("(limit > (smcAddress + 3))"), SizeIs(1));
    EXPECT_THAT(LogLines("(0 == (3 & smcAddress))"), SizeIs(1));
}

// The image: 20 bytes of code at 0x100 and a 64-byte vector section whose ten vectors start
// at its 25th byte.
TEST_F(JostraSmc, UploadClearsTheRamThenPlacesEachSection)
{
    Smc().Memory().Write(0x4000, 0xDEADBEEF);
    std::vector<std::uint8_t> code;
    for (std::uint8_t i = 0; i < 20; ++i) {
        code.push_back(static_cast<std::uint8_t>(0x10 + i));
    }
    std::vector<std::uint8_t> vectors(64, 0xEE);
    for (std::uint32_t i = 0; i < 40; ++i) {
        vectors[24 + i] = static_cast<std::uint8_t>(i);
    }
    const ZYM_SmcFirmwareSection sections[] = {
        {0x100, static_cast<std::uint32_t>(code.size()), code.data()},
        {0xFFC0, 64, vectors.data()},
    };
    const ZYM_SmcFirmware firmware = {2, sections};
    ASSERT_EQ(jostra_UploadSMCFirmware(Manager(), &firmware, 0x8000), 1u);
    EXPECT_EQ(Smc().Memory().Read(0x4000), 0u);
    EXPECT_EQ(SmcRamBytes(Smc(), 0x100, 20), code);
    EXPECT_THAT(SmcRamBytes(Smc(), 0x114, 4), ElementsAre(0, 0, 0, 0));
    EXPECT_EQ(GpuOn().Peek(0x86 * 4), 0x00010203u);
    EXPECT_EQ(GpuOn().Peek(0x8F * 4), 0x24252627u);
    EXPECT_EQ(GpuOn().Peek(0x90 * 4), 0u);
}

// The placeholder images: the real image's size and header words, vectors at the code.
TEST_F(JostraSmc, PlaceholderImagesCarryTheirHeaderWords)
{
    const ZYM_SmcFirmware* firmware = ZYM_GetSmcFirmware(ZYM_OrlinImage0);
    ASSERT_NE(firmware, nullptr);
    ASSERT_EQ(jostra_UploadSMCFirmware(Manager(), firmware, 0x8000), 1u);
    EXPECT_THAT(SmcRamBytes(Smc(), 0x100, 0x24),
                ElementsAreArray(std::vector<std::uint8_t>{
                    0, 0, 0x01, 0x2F, 0, 0, 0, 0, 0, 0, 0x01, 0x34, 0, 0, 0x70, 0x00, 0, 0,
                    0x76, 0xB0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x75, 0x20}));
    EXPECT_NE(SmcRamBytes(Smc(), 0x100 + 25079 - 1, 1)[0], 0);
    EXPECT_THAT(SmcRamBytes(Smc(), 0x100 + 25079, 1), ElementsAre(0));
    EXPECT_EQ(GpuOn().Peek(0x86 * 4), 0x100u);
    EXPECT_EQ(GpuOn().Peek(0x8F * 4), 0x100u);

    const ZYM_SmcFirmware* ambrel = ZYM_GetSmcFirmware(ZYM_AmbrelImage60);
    ASSERT_NE(ambrel, nullptr);
    EXPECT_EQ(ambrel->sections[0].length, 24509u);
    EXPECT_EQ(ambrel->sections[0].bytes[3], 0x17);
    EXPECT_EQ(ZYM_GetSmcFirmware(ZYM_SmcFirmwareImages), nullptr);
}

TEST_F(JostraSmc, VectorSectionsOfABadSizeAreRefused)
{
    const std::vector<std::uint8_t> bytes(68, 0x5A);
    EXPECT_EQ(jostra_ProgramInterruptVectors(Manager(), 0xFFC0, bytes.data(), 62), 2u);
    EXPECT_THAT(LogLines("Invalid size for interrupt vector initialization data."), SizeIs(1));
    // Beyond the ten vector registers.
    EXPECT_EQ(jostra_ProgramInterruptVectors(Manager(), 0xFFC0, bytes.data(), 68), 2u);
    EXPECT_EQ(GpuOn().Peek(0x86 * 4), 0u);
    // Wholly before the first vector: nothing to write.
    EXPECT_EQ(jostra_ProgramInterruptVectors(Manager(), 0xFF00, bytes.data(), 64), 1u);
    EXPECT_EQ(GpuOn().Peek(0x86 * 4), 0u);

    const ZYM_SmcFirmwareSection section = {0xFFC0, 62, bytes.data()};
    const ZYM_SmcFirmware firmware = {1, &section};
    EXPECT_EQ(jostra_UploadSMCFirmware(Manager(), &firmware, 0x8000), 2u);
    EXPECT_THAT(LogLines("Failed to load SMC interrupt vectors!"), SizeIs(1));
}

TEST_F(JostraSmc, AStoppedSmcAnswers0xFFWithoutAMessage)
{
    GpuOn().Poke(kJostraSmc.message, 0x1234);
    EXPECT_EQ(jostra_SendMsgToSmc(Manager(), 16), 0xFF);
    EXPECT_EQ(GpuOn().Peek(kJostraSmc.message), 0x1234u);
    EXPECT_THAT(Smc().Log(), IsEmpty());

    // The run bit alone is not enough: the clock must run too.
    jostra_StartSmc(Manager());
    EXPECT_EQ(jostra_IsSmcRunning(Manager()), 0u);
    EXPECT_EQ(jostra_SendMsgToSmc(Manager(), 16), 0xFF);
    jostra_StartSmcClock(Manager());
    EXPECT_EQ(GpuOn().Peek(kJostraSmc.control) & 0x801, 0x801u);
    EXPECT_EQ(jostra_SendMsgToSmc(Manager(), 17), 1);
    EXPECT_EQ(Messages(), std::vector<std::uint32_t>{17});

    jostra_ResetSmc(Manager());
    jostra_StopSmcClock(Manager());
    EXPECT_EQ(GpuOn().Peek(kJostraSmc.control) & 0x801, 0u);
}

TEST_F(JostraSmc, HaltWaitsForStopModeAndStopDPMGoesOnWhenForcingFails)
{
    RunSmc();
    EXPECT_EQ(TF_ZylJostra_HaltSMC(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_EQ(GpuOn().Peek(kJostraSmc.control) & JostraSmc_StopMode, JostraSmc_StopMode);
    EXPECT_EQ(TF_ZylJostra_ResumeSMC(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_EQ(GpuOn().Peek(kJostraSmc.control) & JostraSmc_StopMode, 0u);

    Smc().SetScript(21, kNotOk);
    GpuOn().Poke(0x18F * 4, 0x1);
    EXPECT_EQ(TF_Jostradpm_StopDPM(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_THAT(LogLines("Could not force DPM to low."), SizeIs(1));
    EXPECT_EQ(GpuOn().Peek(0x18F * 4) & 1, 0u);
    EXPECT_EQ(GpuOn().Peek(0x191 * 4) & 1, 1u);
    EXPECT_EQ(GpuOn().Peek(0x192 * 4) & 0x20, 0x20u);
    EXPECT_EQ(Messages(), (std::vector<std::uint32_t>{16, 17, 21}));

    EXPECT_EQ(TF_Jostradpm_StopIfDPMOff(Manager(), nullptr, nullptr, nullptr, 1), 19u);
    EXPECT_EQ(TF_Jostradpm_StopIfDPMOn(Manager(), nullptr, nullptr, nullptr, 1), 1u);
}

TEST_F(JostraSmc, RestrictingLevelsSendsItsMessagePairs)
{
    RunSmc();
    const auto restrict = [this](std::uint16_t levels) {
        return TF_ZylJostra_RestrictPerformanceLevels(Manager(), &levels, nullptr, nullptr, 1);
    };
    EXPECT_EQ(restrict(3), 1u);
    EXPECT_EQ(restrict(1), 1u);
    EXPECT_EQ(restrict(4), 7u);
    EXPECT_THAT(LogLines("TF_ZylJostra_RestrictPerformanceLevels Invalid Input!"), SizeIs(1));
    EXPECT_EQ(Messages(), (std::vector<std::uint32_t>{19, 66, 65, 20}));

    Smc().SetScript(65, kNotOk);
    EXPECT_EQ(restrict(2), 2u);
    EXPECT_EQ(TF_ZylJostra_ForceLowLevel(Manager(), nullptr, nullptr, nullptr, 1), 2u);
    EXPECT_EQ(Messages(), (std::vector<std::uint32_t>{19, 66, 65, 20, 65, 65}));
}

// The GPIO debug value goes to soft register 0x6C; each pin group it names (0x33, 0x3300)
// enables its pins in dword 0x19C (bits 3 and 4). A value of 0 touches nothing.
TEST_F(JostraSmc, GpioDebugEnablesThePinGroupsItNames)
{
    struct Case {
        std::uint32_t debug;
        std::uint32_t pins;
    };
    constexpr std::uint16_t kSoftRegisters = 0x400;
    Private().softRegisterStart = kSoftRegisters;
    for (const Case c : {Case{0, 0}, Case{0x20, 1u << 3}, Case{0x1000, 1u << 4},
                         Case{0x0201, 1u << 3 | 1u << 4}, Case{0x4C, 0}}) {
        GpuOn().Poke(0x19C * 4, 0x80000000u);
        Smc().Memory().Write(kSoftRegisters + 0x6C, 0xDEADBEEF);
        EXPECT_EQ(ZYM_ProgramSmcGpioDebug(Manager(), c.debug, ZylJostra_WriteSoftRegister), 1u);
        EXPECT_EQ(Smc().Memory().Read(kSoftRegisters + 0x6C), c.debug != 0 ? c.debug : 0xDEADBEEF)
            << c.debug;
        EXPECT_EQ(GpuOn().Peek(0x19C * 4), 0x80000000u | c.pins) << c.debug;
    }
}

}  // namespace
