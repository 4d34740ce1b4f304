// The Glent SMU on the simulated Glent board, the back end started through WM_Initialize: the
// handshake of the mailbox 0x48/0x49, the messages and their arguments in the SMU registers
// behind 0x40/0x41, QVX power and busy flag, PCIe power gating, the M3 arbiter, boost and TDP
// limits, and the firmware upload through the command port (PCI kind 2, which the host refuses).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/glent/glent_smu.h"
#include "tests/powerstate/glent_smu_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

constexpr std::uint32_t kImageBVersion = 0x00010002;

// Done is awaited before the request, the request and the acknowledge after it, done again
// before the request is withdrawn.
TEST_F(GlentSmuBoard, AMessageGoesThroughTheHandshake)
{
    const std::size_t from = TraceLines().size();
    ASSERT_EQ(ZylGlent_SMU_SendMessage(hwMgr, 27), 1u);
    EXPECT_THAT(Messages(), ElementsAre(27u));
    EXPECT_THAT(RegisterWrites(0x48, from), ElementsAre(27u << 1 | 1, 27u << 1));
    EXPECT_EQ(Register(0x49), 3u);
}

// Argument register and message of each PCIe target, down and up; a fourth target is refused.
TEST_F(GlentSmuBoard, PCIePowerGatingByTarget)
{
    const struct {
        std::uint32_t target;
        std::uint32_t up;
        std::uint32_t argument;
        std::uint32_t message;
    } cases[] = {{0, 0, 0x58C, 19}, {0, 1, 0x58C, 20}, {1, 0, 0x598, 21},
                 {1, 1, 0x598, 22}, {2, 0, 0x59C, 23}, {2, 1, 0x59C, 24}};
    std::uint32_t value = 0x100;
    for (const auto& c : cases) {
        ASSERT_EQ(hwMgr->functions.powerUpDownPCIe(hwMgr, c.target, c.up, ++value), 1u);
        EXPECT_EQ(Messages().back(), c.message) << c.target << c.up;
        EXPECT_EQ(SmuRegisters().Read(c.argument), value) << c.target << c.up;
    }
    EXPECT_EQ(hwMgr->functions.powerUpDownPCIe(hwMgr, 3, 1, 0), 2u);
    EXPECT_THAT(LogLines("unknown pcie power gating target ."), SizeIs(1));
    EXPECT_THAT(Messages(), SizeIs(6));

    ASSERT_EQ(hwMgr->functions.setPCIePowerGating(hwMgr, 5), 1u);
    EXPECT_EQ(SmuRegisters().Read(0x594), 1u);
    EXPECT_EQ(Messages().back(), 26u);
}

TEST_F(GlentSmuBoard, WithDdiPowerGatingDisabledNoPCIeMessageIsSent)
{
    Private().ddiPowerGatingDisable = 1;
    for (std::uint32_t target = 0; target < 4; ++target) {
        EXPECT_EQ(hwMgr->functions.powerUpDownPCIe(hwMgr, target, 1, 7), 1u) << target;
    }
    EXPECT_THAT(Messages(), IsEmpty());
}

// Bit 14 of 0x47 shows QVX powered: message 2 only while it is clear, 3 only while it is set,
// and neither without capability 2:25.
TEST_F(GlentSmuBoard, QvxPowerFollowsItsStatusBit)
{
    ZYM_ClearCap(hwMgr, ZYM_CAP(2, 25));
    ASSERT_EQ(ZylGlent_SMU_PowerUpQvx(hwMgr), 1u);
    EXPECT_THAT(Messages(), IsEmpty());

    ZYM_SetCap(hwMgr, ZYM_CAP(2, 25));
    ASSERT_EQ(ZylGlent_SMU_PowerUpQvx(hwMgr), 1u);
    ASSERT_EQ(ZylGlent_SMU_PowerUpQvx(hwMgr), 1u);
    EXPECT_NE(Register(0x47) & 1u << 14, 0u);
    ASSERT_EQ(hwMgr->functions.powerGateQVX(hwMgr, 1), 1u);
    ASSERT_EQ(hwMgr->functions.powerGateQVX(hwMgr, 1), 1u);
    EXPECT_THAT(Messages(), ElementsAre(2u, 3u));
}

// What the busy flag of the SMU and qvxBusy become for (a, b), with capability 2:5.
TEST_F(GlentSmuBoard, QvxBusyFlag)
{
    const struct {
        std::uint32_t a;
        std::uint32_t b;
        std::uint32_t busyBefore;
        std::uint32_t busyAfter;
        std::uint32_t sent;
    } cases[] = {
        {0, 1, 1, 0, 0}, {0, 0, 1, 1, 1}, {1, 1, 0, 1, 1}, {1, 0, 0, 0, 0}, {2, 3, 1, 1, 3}};
    ZYM_SetCap(hwMgr, ZYM_CAP(2, 5));
    for (const auto& c : cases) {
        Private().qvxBusy = c.busyBefore;
        SmuRegisters().Write(0x504, 0xDEAD);
        ASSERT_EQ(ZylGlent_SetQvxBusyFlags(hwMgr, c.a, c.b), 1u);
        EXPECT_EQ(Private().qvxBusy, c.busyAfter) << c.a << c.b;
        EXPECT_EQ(SmuRegisters().Read(0x504), c.sent) << c.a << c.b;
    }
    EXPECT_EQ(Messages(), Values(5, 17));

    ZYM_ClearCap(hwMgr, ZYM_CAP(2, 5));
    Private().qvxBusy = 0;
    ASSERT_EQ(hwMgr->functions.setQVXBusy(hwMgr, 1), 1u);
    EXPECT_THAT(Messages(), SizeIs(5));
    EXPECT_EQ(Private().qvxBusy, 1u);
}

// Message 27 with 0x430 = first | second << 1, only with the key, on revisions 1 to 32 and a
// firmware of 0x10C00 or later.
TEST_F(GlentSmuBoard, AlternateVddnb)
{
    const struct {
        std::uint32_t enable;
        std::uint32_t revision;
        std::uint32_t firmware;
        bool sent;
    } conditions[] = {{1, 1, 0x10C00, true},  {1, 32, 0x20000, true},  {0, 1, 0x10C00, false},
                      {1, 0, 0x10C00, false}, {1, 33, 0x10C00, false}, {1, 1, 0x10BFF, false}};
    for (const auto& c : conditions) {
        Private().enableAltVddnb = c.enable;
        Private().smuFirmwareVersion = c.firmware;
        hwMgr->hwRevision = c.revision;
        const std::size_t before = Messages().size();
        ASSERT_EQ(ZylGlent_SMU_NotifyAltVddnb(hwMgr, 1, 1), 1u);
        EXPECT_EQ(Messages().size(), before + (c.sent ? 1 : 0)) << c.revision << " " << c.firmware;
    }
    const struct {
        std::uint32_t first;
        std::uint32_t second;
        std::uint32_t argument;
    } arguments[] = {{0, 0, 0}, {5, 0, 1}, {0, 9, 2}, {1, 1, 3}};
    Private().enableAltVddnb = 1;
    Private().smuFirmwareVersion = 0x10C00;
    hwMgr->hwRevision = 1;
    for (const auto& c : arguments) {
        ASSERT_EQ(ZylGlent_SMU_NotifyAltVddnb(hwMgr, c.first, c.second), 1u);
        EXPECT_EQ(SmuRegisters().Read(0x430), c.argument) << c.first << c.second;
        EXPECT_EQ(Messages().back(), 27u);
    }
}

// Three blocks of ten words from the system info at 0x508, 0x530 and 0x558, only with 2:5.
TEST_F(GlentSmuBoard, TheM3Arbiter)
{
    for (std::uint32_t i = 0; i < ZylGlent_M3ArbiterWords; ++i) {
        Private().sysinfo.m3ArbiterDefault[i] = 0x100 + i;
        Private().sysinfo.m3ArbiterQvx[i] = 0x200 + i;
        Private().sysinfo.m3Arbiter3D[i] = 0x300 + i;
    }
    ZYM_ClearCap(hwMgr, ZYM_CAP(2, 5));
    ASSERT_EQ(ZylGlent_SMU_InitializeM3Arbiter(hwMgr), 1u);
    EXPECT_EQ(SmuRegisters().Read(0x508), 0u);

    ZYM_SetCap(hwMgr, ZYM_CAP(2, 5));
    ASSERT_EQ(ZylGlent_SMU_InitializeM3Arbiter(hwMgr), 1u);
    for (std::uint32_t i = 0; i < ZylGlent_M3ArbiterWords; ++i) {
        EXPECT_EQ(SmuRegisters().Read(0x508 + 4 * i), 0x100 + i);
        EXPECT_EQ(SmuRegisters().Read(0x530 + 4 * i), 0x200 + i);
        EXPECT_EQ(SmuRegisters().Read(0x558 + 4 * i), 0x300 + i);
    }
    EXPECT_EQ(SmuRegisters().Read(0x580), 0u);
}

// The period in 4^unit steps of the prescaler's unit (bits 7:4 of 0x434) times the interval.
TEST_F(GlentSmuBoard, TheBoostTimer)
{
    ZylGlentSystemInfo& info = Private().sysinfo;
    info.sclkDpmBoostMargin = 11;
    info.sclkDpmThrottleMargin = 22;
    info.gnbTdpLimit = 33;
    info.sclkDpmTdpLimitPG = 44;
    Private().boostTimerInterval = 100;
    const struct {
        std::uint32_t prescaler;
        std::uint32_t timer;
    } cases[] = {{0x00, 10000u << 16},
                 {0x1F, 2500u << 16 | 0x10},
                 {0x20, 600u << 16 | 0x20},
                 {0x30, 100u << 16 | 0x30},
                 {0x40, 0x40}};
    for (const auto& c : cases) {
        SmuRegisters().Write(0x434, c.prescaler);
        ASSERT_EQ(ZylGlent_SMU_EnableBoostTimer(hwMgr, nullptr, nullptr, nullptr, 1), 1u);
        EXPECT_EQ(SmuRegisters().Read(0x50C), c.timer) << c.prescaler;
    }
    EXPECT_EQ(SmuRegisters().Read(0x544), 11u);
    EXPECT_EQ(SmuRegisters().Read(0x548), 22u);
    EXPECT_EQ(SmuRegisters().Read(0x540), 33u);
    EXPECT_EQ(SmuRegisters().Read(0x520), 44u);
    EXPECT_EQ(Messages(), Values(5, 20));
}

// Two 12-bit limits a register; a limit wider than 12 bits keeps to its field.
TEST_F(GlentSmuBoard, TdpLimitsByLevel)
{
    const struct {
        std::uint32_t level;
        std::uint32_t address;
        std::uint32_t shift;
    } cases[] = {{0, 0x514, 16}, {1, 0x514, 0},  {2, 0x518, 16},
                 {3, 0x518, 0},  {4, 0x51C, 16}, {7, 0x51C, 0}};
    for (const auto& c : cases) {
        SmuRegisters().Write(c.address, 0xF000F000);
        ASSERT_EQ(ZylGlent_SMU_SetSclkTdpLimit(hwMgr, c.level, 0x1ABC), 1u) << c.level;
        EXPECT_EQ(SmuRegisters().Read(c.address), 0xF000F000 | 0xABCu << c.shift) << c.level;
    }
    EXPECT_EQ(ZylGlent_SMU_SetSclkTdpLimit(hwMgr, 5, 1), 2u);
    EXPECT_EQ(ZylGlent_SMU_SetSclkTdpLimit(hwMgr, 6, 1), 2u);
}

TEST_F(GlentSmuBoard, BoostIsEnabledByClearingBit0Of0x508)
{
    SmuRegisters().Write(0x508, 0x70);
    ASSERT_EQ(ZylGlent_SMU_BoostStateEnable(hwMgr, 0), 1u);
    EXPECT_EQ(SmuRegisters().Read(0x508), 0x71u);
    ASSERT_EQ(ZylGlent_SMU_BoostStateEnable(hwMgr, 1), 1u);
    EXPECT_EQ(SmuRegisters().Read(0x508), 0x70u);
}

TEST_F(GlentSmuBoard, TheFirmwareVersionComesFrom0x30C)
{
    SmuRegisters().Write(0x30C, 0x10C05);
    ASSERT_EQ(ZylGlent_SMU_ReadFirmwareVersion(hwMgr, nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_EQ(Private().smuFirmwareVersion, 0x10C05u);
}

// The upload runs only without the key, and only for an image newer than the running firmware:
// image A carries version 0, so only image B (revisions 33 to 64) is ever written.
TEST_F(GlentSmuBoard, WhenTheFirmwareIsUploaded)
{
    const struct {
        std::uint32_t disabled;
        std::uint32_t revision;
        std::uint32_t running;
        bool uploads;
    } cases[] = {{1, kLateRevision, 0, false},
                 {0, 0, 0, false},
                 {0, 65, 0, false},
                 {0, kLateRevision, kImageBVersion, false},
                 {0, kLateRevision, 0xFFFFFFFF, false},
                 {0, 33, kImageBVersion - 1, true},
                 {0, 64, 0, true}};
    RecordPort();
    for (const auto& c : cases) {
        Private().smuRamFirmwareDisable = c.disabled;
        hwMgr->hwRevision = c.revision;
        SmuRegisters().Write(0x30C, c.running);
        g_portWrites.clear();
        const std::size_t before = Messages().size();
        ZylGlent_SMU_LoadFirmware(hwMgr, nullptr, nullptr, nullptr, 1);
        EXPECT_EQ(Messages().size(), before + (c.uploads ? 1 : 0)) << c.revision;
        EXPECT_EQ(g_portWrites.empty(), !c.uploads) << c.revision;
    }
}

// The refused port reaches no SMU, so the new version never runs: the failure is reported and
// passed up. Message 16 stays requested until the SMU is ready, then is withdrawn.
TEST_F(GlentSmuBoard, AnUploadTheSmuDoesNotRunFails)
{
    Private().smuRamFirmwareDisable = 0;
    Private().sysinfo.sbMmioBase = 0xFED80000;
    hwMgr->hwRevision = kLateRevision;
    const std::size_t from = TraceLines().size();
    EXPECT_EQ(ZylGlent_SMU_LoadFirmware(hwMgr, nullptr, nullptr, nullptr, 1), 2u);
    EXPECT_THAT(LogLines("Upload Firmware Failed!"), SizeIs(1));
    EXPECT_THAT(Messages(), ElementsAre(16u));
    EXPECT_THAT(RegisterWrites(0x48, from), ElementsAre(0x21u, 0u));
    EXPECT_EQ(SmuRegisters().Read(0x590), 0xFED80000u);
    EXPECT_EQ(SmuRegisters().Read(0x4EC), 0x0101u);
    EXPECT_THAT(LogLines("wrong device type specified"), Not(IsEmpty()));
}

// An SMU that runs image B's version once the upload has started: 1. The port gets the control
// commands, the load address and every two bytes of the image, the toggle flipping each time.
TEST_F(GlentSmuBoard, TheCommandsOfAnUpload)
{
    GlentBoard::Registers().Blocks<sim::GlentSmuBlocks>().SetUploadedVersion(kImageBVersion);
    Private().smuRamFirmwareDisable = 0;
    hwMgr->hwRevision = kLateRevision;
    RecordPort();
    ASSERT_EQ(ZylGlent_SMU_LoadFirmware(hwMgr, nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_THAT(LogLines("Upload Firmware Failed!"), IsEmpty());

    Values commands;
    std::uint32_t index = 0;
    for (const PortWrite& write : g_portWrites) {
        if (write.offset == 0x60) {
            index = write.value;
        } else if (write.offset == 0x64 && index == 0xCD) {
            commands.push_back(write.value);
        }
    }
    // Prepare 2, image B's code 1 + 2340 / 2, its vectors 1 + 32, start 2.
    ASSERT_THAT(commands, SizeIs(2 + 1 + 1170 + 1 + 32 + 2));
    // The toggle starts from the port's (0) after each read of the port: it fails to flip only
    // at the vectors' section and at the start.
    EXPECT_EQ(commands[0] >> 24, 3u);
    std::vector<std::size_t> unflipped;
    for (std::size_t i = 1; i < commands.size(); ++i) {
        if ((commands[i] ^ commands[i - 1]) >> 24 == 0) {
            unflipped.push_back(i);
        }
    }
    EXPECT_THAT(unflipped, ElementsAre(1173u, commands.size() - 2));
    const auto command = [&](std::size_t i) { return commands[i] & 0xFFFFFF; };
    EXPECT_EQ(command(0), 0x010001u);
    EXPECT_EQ(command(1), 0x020004u);
    EXPECT_EQ(command(2), 0x0B9000u);
    EXPECT_EQ(command(3), 0x050100u) << "bytes 1:0 of the version word 00 01 00 02";
    EXPECT_EQ(command(4), 0x060200u);
    EXPECT_EQ(command(1173), 0x0BBFC0u);
    EXPECT_EQ(command(commands.size() - 2), 0x010002u);
    EXPECT_EQ(command(commands.size() - 1), 0x020004u);
}

// The setup through the front end on a later revision whose SMU runs firmware 0x10001, older than
// image B's: the key keeps the upload off by default; without it the upload runs, and a failed one
// fails the setup, after which the firmware version is still read.
struct SetupCase {
    const char* name;
    std::uint32_t keyValue;
    bool smuTakesTheImage;
    WM_Result result;
    std::uint32_t version;
};

class GlentSmuSetup : public GlentBoardBackEnd, public testing::TestWithParam<SetupCase> {};

TEST_P(GlentSmuSetup, TheUploadAtSetup)
{
    const SetupCase& c = GetParam();
    GlentBoard board = GlentPowerBoard();
    board.block["smu_firmware_version"] = kImageBVersion - 1;
    if (c.smuTakesTheImage) {
        board.block["smu_uploaded_version"] = kImageBVersion;
    }
    ASSERT_NE(board.Start(), 0u);
    ASSERT_EQ(Initialise({{"WM_Glent_SMURamFWDisable", c.keyValue}}), 1u);
    const std::size_t sent =
        GlentBoard::Registers().Blocks<sim::GlentSmuBlocks>().Smu().Log().size();
    hwMgr->hwRevision = kLateRevision;

    EXPECT_EQ(ZYM_SetupAsic(hwMgr), c.result);
    const auto& log = GlentBoard::Registers().Blocks<sim::GlentSmuBlocks>().Smu().Log();
    const bool uploaded = log.size() > sent && log[sent].message == GlentSmu_PrepareUpload;
    EXPECT_EQ(uploaded, c.keyValue == 0);
    EXPECT_THAT(LogLines("Upload Firmware Failed!"), SizeIs(c.result == 1 ? 0 : 1));
    EXPECT_EQ(Private().smuFirmwareVersion, c.version);
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GlentSmuSetup,
    testing::Values(SetupCase{"ByDefaultNoUpload", 1, true, 1, kImageBVersion - 1},
                    SetupCase{"AnUploadTheSmuDoesNotTake", 0, false, 2, kImageBVersion - 1},
                    SetupCase{"AnUploadTheSmuRuns", 0, true, 1, kImageBVersion}),
    [](const testing::TestParamInfo<SetupCase>& param) { return param.param.name; });

}  // namespace
}  // namespace pravik::test
