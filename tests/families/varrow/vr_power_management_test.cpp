// The Varrow power-management control through the PM exports over the sim: clock gating and
// light sleep per block (writes left out where they would change nothing), the BAPM voltage
// parameters from SMC RAM, the firmware counters and the memory-bus register.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/varrow/varrow_power_management_control.h"
#include "pravik/frame/pravik.h"
#include "tests/families/varrow/varrow_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// The export's clock-gating indices of the blocks.
enum GatingIndex : std::uint32_t {
    // The gaps at 6, 12 and 15 are indices the tests leave unnamed; the capability query is
    // expected to answer 0 for each.
    kGfxMediumGrain = 0,
    kGfxCoarseGrain = 1,
    kGfxLightSleep = 2,
    kMcLightSleep = 3,
    kMcMediumGrain = 4,
    kSdmaMediumGrain = 5,
    kBifLightSleep = 7,
    kQvn = 8,
    kQvx = 9,
    kSpu = 10,
    kXdma = 11,
    kHdpMediumGrain = 13,
    kHdpLightSleep = 14,
};

// Both the light-sleep and the medium-grain switch of the memory controller write all nine of
// these, so a register added to that sequence belongs here too.
constexpr std::uint32_t kMcRegisters[] = {0x82E, 0x830, 0x82F, 0x91E, 0xCD4,
                                          0x993, 0x992, 0x994, 0x570};

class VarrowPowerManagement : public ::testing::Test {
protected:
    void SetUp() override
    {
        VarrowBoard board = VarrowChipBoard();
        // The seeds make the writes readable: all ones in 0x80BF and 0x81EF show which bits a
        // sequence clears, while 0xB00 with bit 23 clear and 0x81F0 = 3 already hold the enabled
        // state, so enabling must leave them alone. They have to be in place before Start() builds
        // the board.
        board.registers = {{"0xB00", "0x00000010"},  {"0x3E4", "0x00000001"},
                           {"0x80BF", "0xFFFFFFFF"}, {"0x81EF", "0xFFFFFFFF"},
                           {"0x81F0", "0x00000003"}, {"0x3D28", "0x00000055"},
                           {"0x82E", "0x00000001"}};
        m_handle = board.Start();
        ASSERT_NE(m_handle, 0u);
    }
    static CGraphicsDevice& Device() { return VarrowBoard::Device(); }
    static CVarrowPowerManagementControl& Control()
    {
        return dynamic_cast<CVarrowPowerManagementControl&>(
            *VarrowBoard::Device().GetPowerManagementControl());
    }
    // Counts writes to any register since the board started, index registers included, so tests
    // compare two counts instead of using one alone.
    static std::size_t Writes() { return TraceLines(" WRITE ").size(); }
    // The 7 is a value the export should replace; a 7 left behind, like a 0, reads as off here.
    bool Status(std::uint32_t index)
    {
        std::uint32_t status = 7;
        EXPECT_EQ(PRAVIK_PM_GetClockGatingStatus(m_handle, index, &status), PRAVIK_RESULT_OK);
        return status == 1;
    }
    // A failed ASSERT leaves only this helper, so the calling test still runs on to its next line.
    void Set(std::uint32_t index, bool enable)
    {
        ASSERT_EQ(PRAVIK_PM_SetClockGatingControl(m_handle, index, enable ? 1 : 0),
                  PRAVIK_RESULT_OK);
    }

    DeviceHandle m_handle = 0;
};

TEST_F(VarrowPowerManagement, WhichBlocksReadAndSwitch)
{
    // Bit 1 status readable, bit 2 switchable, by export index.
    const std::uint32_t expected[16] = {1, 1, 1, 2, 2, 0, 0, 2, 3, 3, 0, 3, 0, 3, 3, 0};
    // Each value is a sum: 3 for kQvn is 1 (status) plus 2 (switch), while 2 for kMcLightSleep
    // means it can be switched but offers no status.
    for (std::uint32_t index = 0; index < 16; ++index) {
        std::uint32_t capabilities = 7;
        ASSERT_EQ(PRAVIK_PM_QueryClockGating(m_handle, index, &capabilities), PRAVIK_RESULT_OK);
        EXPECT_EQ(capabilities, expected[index]) << index;
        std::uint32_t power = 7;
        // The result is deliberately not compared; what counts is that the 7 is overwritten with 0
        // at every index.
        PRAVIK_PM_QueryPowerGating(m_handle, index, &power);
        EXPECT_EQ(power, 0u) << "no power gating on the family";
    }
}

TEST_F(VarrowPowerManagement, StatusBitsOfEachBlock)
{
    struct Case {
        std::uint32_t index;
        std::uint32_t reg;
        std::uint32_t value;
        bool on;
    };
    // Paired rows isolate the deciding bit and its sense. Bit 12 of 0xF000 set means on, but bit
    // 15 of 0x3E4 and bit 23 of 0xB00 set mean off; for kQvn, 3 against 7 shows that bit 2 alone
    // turns the answer to off. The last row has no readable status, so even all ones answers off,
    // still with an OK result.
    const Case cases[] = {
        {kGfxMediumGrain, 0xF000, 1u << 12, true},
        {kGfxMediumGrain, 0xF000, ~(1u << 12), false},
        {kGfxCoarseGrain, 0x3109, 0x1, true},
        {kGfxLightSleep, 0x3109, 0x1, false},
        {kGfxLightSleep, 0x3109, 0x2, true},
        {kQvn, 0x81E8, 0x3, true},
        {kQvn, 0x81E8, 0x7, false},
        {kQvx, 0x3D2C, 0x1, true},
        {kXdma, 0x3E4, 1u << 15, false},
        {kXdma, 0x3E4, ~(1u << 15), true},
        {kHdpMediumGrain, 0xB00, 1u << 23, false},
        {kHdpMediumGrain, 0xB00, 0, true},
        {kHdpLightSleep, 0xBD4, 0x1, true},
        {kMcLightSleep, 0x82E, 0xFFFFFFFF, false},
    };
    for (const Case& c : cases) {
        Device().MMRegWrite32(c.reg, c.value);
        EXPECT_EQ(Status(c.index), c.on) << c.index << " " << std::hex << c.value;
    }
}

TEST_F(VarrowPowerManagement, SwitchesWriteOnlyWhatChanges)
{
    std::size_t before = Writes();
    Set(kHdpMediumGrain, true);  // bit 23 already clear
    Set(kXdma, false);           // bits 25:15 set below
    EXPECT_EQ(Writes(), before + 1) << "only the XDMA register changes";
    // The seed 0x1 is kept and bits 25:15 (0x03FF8000) are added, giving 0x03FF8001.
    EXPECT_EQ(RegisterWrites(0x3E4), (std::vector<std::uint32_t>{0x03FF8001}));
    Set(kXdma, false);
    Set(kHdpMediumGrain, false);
    // RegisterWrites lists the whole run, so a size still at 1 proves that the repeated switch-off
    // wrote nothing.
    EXPECT_EQ(RegisterWrites(0x3E4).size(), 1u);
    EXPECT_EQ(RegisterWrites(0xB00), (std::vector<std::uint32_t>{0x00800010}));
    Set(kHdpLightSleep, true);
    Set(kHdpLightSleep, true);
    EXPECT_EQ(RegisterWrites(0xBD4), (std::vector<std::uint32_t>{0x1}));

    before = Writes();
    // Set() requires an OK result, so the export accepts these blocks although nothing is
    // switched: OK is no proof of a register change.
    for (const std::uint32_t index : {kGfxMediumGrain, kSpu, kSdmaMediumGrain}) {
        Set(index, true);
        Set(index, false);
    }
    EXPECT_EQ(Writes(), before) << "blocks without a switch change nothing";
}

TEST_F(VarrowPowerManagement, MemoryControllerAndBifSwitches)
{
    Set(kMcLightSleep, true);
    Set(kMcMediumGrain, false);
    for (const std::uint32_t reg : kMcRegisters) {
        // Only 0x82E was seeded, with 1, and that bit must survive: it takes 0x80001 twice, the
        // other registers 0x80000 twice. Switching medium grain off leaves bit 19, set by light
        // sleep, in place.
        const std::uint32_t first = reg == 0x82E ? 1 : 0;
        EXPECT_EQ(RegisterWrites(reg),
                  (std::vector<std::uint32_t>{first | 1u << 19, first | 1u << 19}))
            << std::hex << reg << ": every register written, changed or not";
    }
    Set(kBifLightSleep, true);
    EXPECT_EQ(static_cast<CVarrowGraphicsDevice&>(Device()).ReadPCIEReg32(0xBD4) & 0xF0000,
              0xF0000u);
    // Counted after the read-back above, so that register accesses made by that read stay out of
    // the difference.
    const std::size_t before = Writes();
    Set(kBifLightSleep, true);
    EXPECT_EQ(Writes(), before + 1) << "the PCIe index alone: the value is left as it is";
}

TEST_F(VarrowPowerManagement, VideoBlocksSwitchInSequence)
{
    Set(kQvn, true);
    EXPECT_EQ(RegisterWrites(0x81E8), (std::vector<std::uint32_t>{0}));
    // From all ones this clears bits 23:21, 18:16 and 2:1; the bits of 0xE1 must be set and are
    // already part of the mask.
    EXPECT_EQ(RegisterWrites(0x80BF), (std::vector<std::uint32_t>{0xFF18FFF9 | 0xE1}));
    // From all ones, bits 31:24 and 20:13 are cleared.
    EXPECT_EQ(RegisterWrites(0x81EF), (std::vector<std::uint32_t>{0x00E01FFF}));
    EXPECT_EQ(RegisterWrites(0x81F0), (std::vector<std::uint32_t>{})) << "bits 9:2 already clear";
    EXPECT_TRUE(Status(kQvn));
    Set(kQvn, false);
    EXPECT_EQ(RegisterWrites(0x81E8), (std::vector<std::uint32_t>{0, 0x7}));
    EXPECT_FALSE(Status(kQvn));

    Set(kQvx, true);
    // 0x3D28 is pointed at 0xC0 for the access and then given back its seeded 0x55, so a user of
    // that register finds its value unchanged.
    EXPECT_EQ(RegisterWrites(0x3D28), (std::vector<std::uint32_t>{0xC0, 0x55}));
    EXPECT_EQ(RegisterWrites(0x3D29), (std::vector<std::uint32_t>{0x3FFF}));
    EXPECT_TRUE(Status(kQvx));
    // The switch also reaches SMC space: this dword is all zeros with gating on and all ones with
    // it off.
    EXPECT_EQ(PeekSmc(0xC0200200), 0u);
    Set(kQvx, false);
    EXPECT_EQ(RegisterWrites(0x3D29), (std::vector<std::uint32_t>{0x3FFF, 0}));
    EXPECT_FALSE(Status(kQvx));
    EXPECT_EQ(PeekSmc(0xC0200200), 0xFFFFFFFFu);
}

TEST_F(VarrowPowerManagement, BapmParametersFromSmcRam)
{
    // The raw values are fixed point: 16384 / 32768 = 0.5 for the first and 640 / 256 = 2.5 for
    // the second.
    VarrowSmc().Space().Plain().Write(0x3FE98, 16384);  // entity 3, parameter 3
    VarrowSmc().Space().Plain().Write(0x3FEC4, 640);    // entity 5, parameter 4
    double value = -1;
    ASSERT_EQ(PRAVIK_PM_GetBAPMParameter(m_handle, 3, 3, &value), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(value, 0.5);
    EXPECT_EQ(PRAVIK_PM_GetBAPMParameter(m_handle, 1, 3, &value), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_DOUBLE_EQ(Control().GetVoltBAPMParameter(5, 4), 2.5);
    // Called directly, the control answers 0.0 for what it cannot read, where the export gives
    // NOT_SUPPORTED; a 0.0 alone does not tell failure from a real zero.
    EXPECT_DOUBLE_EQ(Control().GetVoltBAPMParameter(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(Control().GetVoltBAPMParameter(9, 3), 0.0);
    EXPECT_EQ(LogLines("GetVoltBAPMParameter() : Entity not supported for the hardware.").size(),
              1u);
    EXPECT_EQ(
        LogLines("GetVoltBAPMParameter() : Parameter id is not supported for the hardware.").size(),
        1u);
    EXPECT_TRUE(Control().QueryBAPMParameter(0)) << "supported, though it has no value";
    EXPECT_FALSE(Control().QueryBAPMEntity(9));

    struct Conversion {
        std::uint32_t value;
        std::uint32_t type;
        double expected;
    };
    // Type 0 is the whole number, type 1 divides by 32768 (0x18000 gives 3.0), and types 2 and 3
    // divide by 256 in these rows. The rows with the top bit set must come out positive, so values
    // are taken as unsigned. Type 4 is unknown: 0.0 and a log line.
    for (const Conversion& c : {Conversion{0xFFFFFFFF, 0, 4294967295.0},
                                {0x18000, 1, 3.0},
                                {0x280, 2, 2.5},
                                {0x80000000, 3, 8388608.0},
                                {5, 4, 0.0}}) {
        EXPECT_DOUBLE_EQ(Control().ConvertSMUReg(c.value, c.type), c.expected) << c.type;
    }
    EXPECT_EQ(LogLines("ConvertSMUReg() : Unsupported conversion type requested.").size(), 1u);
}

TEST_F(VarrowPowerManagement, CountersChangeOnlyAfterAFirstPoll)
{
    auto& smc = VarrowSmc().Space().Plain();
    smc.Write(0xC0200190, 0x10005);
    EXPECT_FALSE(Control().HasCounterChanged(1)) << "the first poll only takes the count";
    EXPECT_FALSE(Control().HasCounterChanged(1));
    smc.Write(0xC0200190, 0x20005);
    EXPECT_FALSE(Control().HasCounterChanged(1)) << "its low 16 bits alone";
    // The low half goes from 5 to 6, which counts as a change; that poll also stores 6, so the
    // next one answers false.
    smc.Write(0xC0200190, 0x6);
    EXPECT_TRUE(Control().HasCounterChanged(1));
    EXPECT_FALSE(Control().HasCounterChanged(1));
    smc.Write(0xC0200188, 0x1);
    // Each counter keeps its own last count: the polls of counter 1 above do not spare counter 5
    // its first, always false, poll.
    EXPECT_FALSE(Control().HasCounterChanged(5));
    smc.Write(0xC0200188, 0x2);
    EXPECT_TRUE(Control().HasCounterChanged(5));
    for (const std::uint32_t none : {0u, 3u, 6u}) {
        // Polled twice, because a single false could be just the first-poll rule.
        EXPECT_FALSE(Control().HasCounterChanged(none));
        EXPECT_FALSE(Control().HasCounterChanged(none));
    }
}

TEST_F(VarrowPowerManagement, TheMemoryBusRegister)
{
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_PMM_GetRegCount(m_handle, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 1u);
    char text[64] = {};
    ASSERT_EQ(PRAVIK_PMM_GetRegName(m_handle, 0, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "MEMBUS");
    // From here count holds the number of fields, which bounds the loop below.
    ASSERT_EQ(PRAVIK_PMM_GetRegFieldCount(m_handle, 0, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 4u);
    std::vector<std::string> names;
    for (std::uint32_t field = 0; field < count; ++field) {
        ASSERT_EQ(PRAVIK_PMM_GetRegFieldInfo(m_handle, 0, field, text, sizeof text),
                  PRAVIK_RESULT_OK);
        // Copied into a string, since the next turn overwrites the buffer.
        names.emplace_back(text);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"MEM_ADDR", "TSIZE", "W_R", "DATA"}));
    // Varrow has no RCU-indirect space: the reads answer 0 with an Error line each.
    EXPECT_EQ(PRAVIK_PMM_ReadReg(m_handle, 0), PRAVIK_RESULT_OK);
    // One register read makes two of these accesses, and the export still answers OK, so only the
    // log shows that they are unsupported.
    EXPECT_EQ(LogLines("ReadRCUIND32 - not supported on Varrow.").size(), 2u);
}

}  // namespace
}  // namespace pravik::test
