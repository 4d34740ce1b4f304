// The Gorvale back end's memory side on a manager over a simulated device with a test-only SMC
// (RAM behind 0x80/0x81): the strobe byte and MCLK words of a level from command 70, the MC
// register table from table 28 and its SMC image, the arbiter sets from command 63 and the
// hardware sets 0x9DD-0xA02, and the MC sequencer microcode load.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/platform/sim/vbios/vram_info_table.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/gorvale/gorvale_mc.h"
#include "pravik/powerstate/gorvale/gorvale_smc.h"
#include "tests/powerstate/gorvale_fixture.h"
#include "tests/powerstate/mc_vram_fixture.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::SizeIs;

constexpr std::uint8_t kGorvaleMcVramInfoTable = 28;
// These names repeat the values StartGorvale puts into data, so the addresses expected below
// follow the fixture's layout.
constexpr std::uint32_t kGorvaleMcRamLimit = kGorvaleRamLimit;
constexpr std::uint32_t kMcTableStart = kGorvaleMcTable;
constexpr std::uint32_t kArbTableStart = kGorvaleArbTable;
constexpr std::uint32_t kGorvaleMcSoftRegisters = kGorvaleSoftRegisters;

// Command 70: feedback 0x123ABC, DLL speed 0x0A, post divider 3, VCO mode 2 with the select
// bit, bandwidth 0x5C.
constexpr const char* kMemoryParameters = "MOVE ps[0], 0x0ABC0123\nMOVE ps[1], 0x5C06030A\nEND\n";
// Command 63 leaves the request in the two DRAM timing registers.
constexpr const char* kDramTimings = "MOVE reg[0x9DD], ps[0]\nMOVE reg[0x9DE], ps[1]\nEND\n";
// A command source that makes the call fail; installed as command 70 or 63 it drives the error
// paths.
constexpr const char* kGorvaleMcFailingSource = ".byte 0xFF\n";

// Register r's value in set s is r << 8 | s, 0xA81's 0x12345678 + s.
sim::VramInfo Vram(const std::vector<std::uint16_t>& registers,
                   const std::vector<std::uint32_t>& highestClocks)
{
    // r is the position in the list, not the register's address: position 2 in set 1 gives 0x201.
    // Values therefore tell both where they came from and which set was picked.
    return McVram(registers, highestClocks, [&registers](std::uint32_t r, std::uint32_t s) {
        return registers[r] == 0xA81 ? 0x12345678u + s : r << 8 | s;
    });
}

// The SMC structures hold big-endian words; this turns them back into host order for comparison.
std::uint32_t Swap(std::uint32_t value)
{
    return __builtin_bswap32(value);
}

class GorvaleMemory : public GorvaleSmcManager {
protected:
    void SetUp() override
    {
        // The empty table leaves data table 28 out of the image, so tests start without MC
        // registers until they call BuildTable.
        StartGorvale(Image({}));
        data.isGddr5 = 1;
    }
    static sim::VbiosImageBuilder Image(const sim::VramInfo& vram)
    {
        sim::VbiosImageBuilder image = BaseImage();
        image.SetCommandTableSource(70, kMemoryParameters);
        image.SetCommandTableSource(63, kDramTimings);
        if (!vram.registers.empty()) {
            image.SetDataTable(kGorvaleMcVramInfoTable, sim::VramInfoTable(vram));
        }
        return image;
    }
    // Replaces the image of the running device before the table is read, so one test can build
    // several tables in turn. The result is 1 on success.
    WM_Result BuildTable(const sim::VramInfo& vram)
    {
        Device().InstallImage(Image(vram).Build());
        return TF_ZylGorvale_InitializeMcRegTable(Manager(), nullptr, nullptr, nullptr, 1);
    }
    // A state of the memory clocks given, engine clock 10000 more than each.
    static std::vector<std::uint8_t> State(const std::vector<std::uint32_t>& memoryClocks)
    {
        // The Gorvale part lies directly behind the common state in one zeroed buffer. Callers
        // cast the data pointer to ZYM_PowerState, so the vector must outlive each use of that
        // pointer.
        std::vector<std::uint8_t> bytes(sizeof(ZYM_PowerState) + sizeof(ZylGorvalePowerState));
        auto* part = reinterpret_cast<ZylGorvalePowerState*>(bytes.data() + sizeof(ZYM_PowerState));
        part->magic = ZylGorvale_Magic;
        part->performanceLevelCount = static_cast<std::uint16_t>(memoryClocks.size());
        for (std::size_t i = 0; i < memoryClocks.size(); ++i) {
            part->performanceLevels[i].memoryClock = memoryClocks[i];
            part->performanceLevels[i].engineClock = memoryClocks[i] + 10000;
        }
        return bytes;
    }
};

// Bit 4 of the byte marks strobe mode, which needs a threshold above 0 and a clock not beyond it.
// The low four bits are an index that grows with the clock and stops at 0 and 15.
TEST_F(GorvaleMemory, StrobeSettingsGiveTheMemoryIndexByMemoryTypeAndStrobeMode)
{
    struct Case {
        std::uint32_t gddr5;
        std::uint32_t strobeThreshold;
        std::uint32_t memoryClock;
        std::uint8_t expected;
    };
    // GDDR5 with strobe steps by 2500 from 10000: (20000 - 10000) / 2500 = 4 gives 0x14. GDDR5
    // without strobe steps by 5000 from 60000: 70000 gives 2. Other memory uses (clock - 10000) /
    // 5000 + 1, strobe or not: 79999 gives 14 and 30000 gives 5, or 0x15 with the strobe bit.
    const Case cases[] = {
        {1, 50000, 47500, 0x1F}, {1, 50000, 12499, 0x10}, {1, 50000, 20000, 0x14},
        {1, 50000, 50001, 0x00}, {1, 0, 64999, 0x00},     {1, 0, 70000, 0x02},
        {1, 0, 135001, 0x0F},    {0, 0, 9999, 0x00},      {0, 0, 10000, 0x01},
        {0, 0, 79999, 0x0E},     {0, 0, 80000, 0x0F},     {0, 50000, 30000, 0x15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memoryClock);
        data.isGddr5 = c.gddr5;
        data.strobeModeThreshold = c.strobeThreshold;
        EXPECT_EQ(ZylGorvale_GetStrobeModeSettings(Manager(), c.memoryClock), c.expected);
    }
}

TEST_F(GorvaleMemory, MclkWordsTakeTheVideoBiosParametersOverTheSavedRegisters)
{
    // Starting from all ones shows both sides of the merge: fields taken from the command get
    // their zeros, and untouched bits stay 1.
    for (std::uint32_t& word : data.savedClockRegisters) {
        word = 0xFFFFFFFFu;
    }
    for (const std::uint32_t gddr5 : {1u, 0u}) {
        SCOPED_TRACE(gddr5);
        data.isGddr5 = gddr5;
        GorvaleSmcMclkValue value{};
        ASSERT_EQ(ZylGorvale_PopulateMCLKValue(Manager(), 60000, 0, 1, &value), 1u);
        // Bandwidth 0x5C replaces bits 20-27 and the rest of the word is kept.
        EXPECT_EQ(Swap(value.vMPLL_FUNC_CNTL), 0xF5CFFFFFu);
        // Feedback bits 0-11 in 16-27, bits 12-23 in 4-15, VCO mode in 0-1.
        EXPECT_EQ(Swap(value.vMPLL_FUNC_CNTL_1), 0xFABC123Eu);
        // Post divider 3 in bits 0-2 turns the lowest digit from F into B. The DQ word gets the
        // same divider only with GDDR5.
        EXPECT_EQ(Swap(value.vMPLL_AD_FUNC_CNTL), 0xFFFFFFFBu);
        EXPECT_EQ(Swap(value.vMPLL_DQ_FUNC_CNTL), gddr5 ? 0xFFFFFFFBu : 0xFFFFFFFFu);
        // DLL speed 0x0A fills bits 0-4, so the low byte 0xFF becomes 0xEA.
        EXPECT_EQ(Swap(value.vMCLK_PWRMGT_CNTL), 0xFFFFFFEAu);
        EXPECT_EQ(Swap(value.vMPLL_SS), 0xFFFFFFFFu);
        EXPECT_EQ(Swap(value.mclk_value), 60000u);
    }
    GorvaleSmcMclkValue value{};
    ASSERT_EQ(ZylGorvale_PopulateMCLKValue(Manager(), 60000, 0, 0, &value), 1u);
    // The last argument was 0 this time, which clears the DLL bits 8 and 9 and leaves the speed
    // alone.
    EXPECT_EQ(Swap(value.vMCLK_PWRMGT_CNTL), 0xFFFFFCEAu);

    Device().InstallImage(BaseImage().SetCommandTableSource(70, kGorvaleMcFailingSource).Build());
    EXPECT_EQ(ZylGorvale_PopulateMCLKValue(Manager(), 60000, 0, 1, &value), 2u);
    EXPECT_THAT(LogLines("Error retrieving Memory Clock Parameters from VBIOS."), SizeIs(1));
}

TEST_F(GorvaleMemory, LevelMemoryFlagsFollowTheThresholdsAndTheDllRegisters)
{
    data.strobeModeThreshold = 40000;
    data.edcEnableThreshold = 50000;
    data.edcWrEnableThreshold = 70000;
    // Strobe index from bits 16-19 of 0xA99; 0xA95 has the DLL on, 0xA96 off.
    SetReg(0xA99, 8u << 16);
    SetReg(0xA95, 2);
    SetReg(0xA96, 0);
    struct Case {
        std::uint32_t memoryClock;
        std::uint8_t flags;
        std::uint8_t strobe;
        std::uint32_t dllBits;
    };
    // 35000 has index 10, so 0xA95 turns its DLL on; 20000 has index 4 and follows 0xA96. The
    // other two are above the strobe threshold and run with the DLL off. 60000 passes only the
    // first EDC threshold (flag 1), 80000 both (1 | 2 = 3).
    const Case cases[] = {
        {35000, 0, 0x1A, 0x300}, {20000, 0, 0x14, 0}, {60000, 1, 0, 0}, {80000, 3, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memoryClock);
        GorvaleSmcPerformanceLevel level{};
        ASSERT_EQ(ZylGorvale_PopulateLevelMemory(Manager(), c.memoryClock, &level), 1u);
        EXPECT_EQ(level.mcFlags, c.flags);
        EXPECT_EQ(level.strobe, c.strobe);
        EXPECT_EQ(Swap(level.mclk.vMCLK_PWRMGT_CNTL) & 0x300u, c.dllBits);
    }
    // Without GDDR5 the DLL follows 0xA95 whatever the strobe.
    data.isGddr5 = 0;
    GorvaleSmcPerformanceLevel level{};
    ASSERT_EQ(ZylGorvale_PopulateLevelMemory(Manager(), 60000, &level), 1u);
    EXPECT_EQ(Swap(level.mclk.vMCLK_PWRMGT_CNTL) & 0x300u, 0x300u);
    // 60000 is above the first EDC threshold, but the EDC flags are given only with GDDR5.
    EXPECT_EQ(level.mcFlags, 0);
}

// The table holds 16 registers and 16 entries. 14 registers and two added ones just fit, while 15
// and two do not. The registers that did fit stay counted after a refusal, so last is 16 in both
// cases and only the result tells them apart. Too many entries are refused before a register is
// counted.
TEST_F(GorvaleMemory, TablesThatLeaveNoRoomForTheAddedRegistersAreRefused)
{
    struct Case {
        std::uint32_t registers;
        std::uint32_t entries;
        std::uint32_t gddr5;
        WM_Result result;
        std::uint8_t last;
    };
    // 0xA81 adds two registers, three without GDDR5.
    const Case cases[] = {{15, 2, 1, WM_Result_Failed, 16},
                          {14, 2, 1, WM_Result_OK, 16},
                          {14, 2, 0, WM_Result_Failed, 16},
                          {13, 2, 0, WM_Result_OK, 16},
                          {4, 17, 1, WM_Result_Failed, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.registers);
        // Assigning in place clears the last case's table while the manager's pointer to data
        // stays valid.
        data = ZylGorvalePrivateData{};
        data.isGddr5 = c.gddr5;
        std::vector<std::uint16_t> registers = PlainMcRegisters(c.registers);
        registers[0] = 0xA81;
        // The log grows over the whole loop, so each case compares against the count before it.
        const std::size_t before = LogLines("Invalid VramInfo table.").size();
        EXPECT_EQ(BuildTable(Vram(registers, std::vector<std::uint32_t>(c.entries, 1000))),
                  c.result);
        EXPECT_EQ(data.mcRegisterTable.last, c.last);
        EXPECT_EQ(LogLines("Invalid VramInfo table.").size(),
                  before + (c.result == WM_Result_OK ? 0 : 1));
    }
}

TEST_F(GorvaleMemory, TheModeRegistersGiveShadowedRegistersAndTheChangingOnesAreMarked)
{
    // The high halves of these live registers must turn up in the added registers' values; the low
    // halves are replaced from the table.
    SetReg(0xA83, 0xAAAA0001u);
    SetReg(0xAAB, 0xBBBB0002u);
    SetReg(0xAD1, 0xCCCC0003u);
    SetReg(0xAD5, 0x55);
    data.isGddr5 = 0;
    ASSERT_EQ(BuildTable(Vram({0xA28, 0xA81, 0xA82, 0xAD5}, {20000, 40000})), 1u);
    // The live registers went to their shadows first.
    EXPECT_EQ(Reg(0xAD6), 0x55u);
    const ZYM_McRegisterTable& table = data.mcRegisterTable;
    // Four registers from the image, three added for 0xA81 because this is not GDDR5, and one
    // added for 0xA82.
    ASSERT_EQ(table.last, 8);
    std::vector<std::uint32_t> shadows;
    std::vector<std::uint32_t> registers;
    for (std::uint32_t i = 0; i < table.last; ++i) {
        shadows.push_back(table.mc_reg_address[i].s0);
        registers.push_back(table.mc_reg_address[i].s1);
    }
    EXPECT_THAT(shadows, ElementsAre(0xA9B, 0xA81, 0xA82, 0xAD6, 0xAA1, 0xAA2, 0xA34, 0xAD2));
    EXPECT_THAT(registers, ElementsAre(0xA28, 0xA81, 0xA82, 0xAD5, 0xA83, 0xAAB, 0xA34, 0xAD1));
    // In the second set 0xA81 holds 0x12345679. Its high half goes to 0xA83 and 0xA34, its low
    // half to 0xAAB with bit 8 added for memory other than GDDR5. 0xAD1 takes the low half of
    // 0xA82, which is 0x0201.
    const std::uint32_t* values = table.mc_reg_table_entry[1].mc_data;
    EXPECT_THAT(std::vector<std::uint32_t>(values + 4, values + 8),
                ElementsAre(0xAAAA1234u, 0xBBBB5679u | 0x100, 0x1234u, 0xCCCC0201u));
    // 0xA83 and 0xA34 take the unchanged high half of 0xA81.
    EXPECT_EQ(table.validFlag, 0b10101111);
}

TEST_F(GorvaleMemory, TheSmcImageHoldsTheBootFirstUlvAndDriverSets)
{
    ASSERT_EQ(BuildTable(Vram(PlainMcRegisters(3), {20000, 40000, 60000})), 1u);
    data.ulvEnabled = 1;
    data.ulvLevel.memoryClock = 40000;
    data.ulvLevel.vddc = 900;
    std::vector<std::uint8_t> boot = State({30000});
    // An entry serves clocks up to and including its own. 30000 therefore picks the 40000 entry
    // for the boot and driver sets, and the ULV clock of 40000 picks the same one.
    ASSERT_EQ(TF_ZylGorvale_PopulateMCRegTable(Manager(), boot.data(), nullptr, nullptr, 1), 1u);
    EXPECT_EQ(Ram(kGorvaleMcSoftRegisters + 92), 1u);
    EXPECT_EQ(Ram(kMcTableStart), 3u << 24);
    EXPECT_EQ(Ram(kMcTableStart + 8), 0x09010901u);  // shadow and register 0x901
    const auto set = [this](std::uint32_t index) {
        // The image starts with one word for the count and 16 address words, 68 bytes in all; each
        // set then has room for 16 values, or 64 bytes. The fourth word read is 0 because only
        // three registers are in use.
        return RamWords(kMcTableStart + 68 + 64 * index, 4);
    };
    EXPECT_THAT(set(0), ElementsAre(0x001, 0x101, 0x201, 0));
    EXPECT_THAT(set(1), ElementsAre(0x000, 0x100, 0x200, 0));
    EXPECT_THAT(set(2), ElementsAre(0x001, 0x101, 0x201, 0));
    EXPECT_THAT(set(3), ElementsAre(0x001, 0x101, 0x201, 0));
    EXPECT_THAT(set(4), ElementsAre(0u, 0u, 0u, 0u));

    // A change uploads the driver sets only, from image offset 260; above every entry: the last.
    smc->Memory().Write(kMcTableStart + 68, 0xDEAD);
    std::vector<std::uint8_t> low = State({15000});
    std::vector<std::uint8_t> high = State({15000, 90000});
    // The sets come from the second state of the pair: 15000 picks the first entry, and 90000 is
    // beyond the highest clock of 60000 and falls back to the last.
    ZYM_PowerStatePair pair{reinterpret_cast<ZYM_PowerState*>(low.data()),
                            reinterpret_cast<ZYM_PowerState*>(high.data())};
    ASSERT_EQ(TF_ZylGorvale_UploadMCRegTable(Manager(), &pair, nullptr, nullptr, 1), 1u);
    EXPECT_EQ(Ram(kMcTableStart + 68), 0xDEADu);
    EXPECT_THAT(set(3), ElementsAre(0x000, 0x100, 0x200, 0));
    EXPECT_THAT(set(4), ElementsAre(0x002, 0x102, 0x202, 0));
}

TEST_F(GorvaleMemory, ATableWithoutEntriesGivesZeroSets)
{
    std::vector<std::uint8_t> boot = State({30000});
    ASSERT_EQ(TF_ZylGorvale_PopulateMCRegTable(Manager(), boot.data(), nullptr, nullptr, 1), 1u);
    // 20 words cover the count, the 16 addresses and the start of the boot set.
    EXPECT_THAT(RamWords(kMcTableStart, 20), ElementsAreArray(std::vector<std::uint32_t>(20, 0)));
}

TEST_F(GorvaleMemory, ArbiterSetsComeFromTheDramTimingsOfEachLevel)
{
    SetReg(0x9D8, 1u << 3);  // 2048 rows
    SetReg(0xA80, 1);        // rate 16
    SetReg(0xA02, 0x7);
    std::vector<std::uint8_t> current = State({15000});
    std::vector<std::uint8_t> next = State({15000, 60000});
    ZYM_PowerStatePair pair{reinterpret_cast<ZYM_PowerState*>(current.data()),
                            reinterpret_cast<ZYM_PowerState*>(next.data())};
    // One set is written for each level of the new state. Its engine clocks are 25000 and 70000,
    // so the refresh values are (1953 - 32) >> 6 = 30 and (5468 - 32) >> 6 = 84.
    ASSERT_EQ(TF_ZylGorvale_ProgramMemoryTimingParameters(Manager(), &pair, nullptr, nullptr, 1),
              1u);
    // Set 3 + i at 4 + 12 (3 + i): the request's two words, refresh ((E 160) / 2048 - 32) >> 6,
    // burst 7.
    EXPECT_THAT(
        RamWords(kArbTableStart + 40, 6),
        ElementsAre(0x02000000u | 25000, 15000,
                    (((25000u * 160 / 2048) - 32) >> 6) << 24 | 7u << 16, 0x02000000u | 70000,
                    60000, (((70000u * 160 / 2048) - 32) >> 6) << 24 | 7u << 16));

    // The first failure is passed up and nothing is written.
    Device().InstallImage(BaseImage().SetCommandTableSource(63, kGorvaleMcFailingSource).Build());
    // Clears what the successful run left, so a set written despite the failure would show. One
    // log line below means the loop stopped at the first level.
    smc->Memory().Write(kArbTableStart + 40, 0);
    EXPECT_EQ(TF_ZylGorvale_ProgramMemoryTimingParameters(Manager(), &pair, nullptr, nullptr, 1),
              2u);
    EXPECT_EQ(Ram(kArbTableStart + 40), 0u);
    EXPECT_THAT(LogLines("Error calling VBIOS to set DRAM_TIMING."), SizeIs(1));
}

TEST_F(GorvaleMemory, TheUlvArbiterSetGoesToSetTwoWithItsDelay)
{
    data.ulvLevel.memoryClock = 15000;
    data.ulvLevel.engineClock = 30000;
    data.ulvVoltageChangeDelay = 77;
    ASSERT_EQ(ZylGorvale_ProgramULVMemoryTimingParameters(Manager()), 1u);
    EXPECT_EQ(Ram(kGorvaleMcSoftRegisters + 140), 77u);
    // Set 2 starts at 4 + 12 * 2 = 28, just ahead of the driver sets.
    EXPECT_THAT(RamWords(kArbTableStart + 28, 2), ElementsAre(0x02000000u | 30000, 15000));
}

// Sets are numbered 10 to 13. Each has its own timing registers, but they share 0xA02 for the
// burst, five bits per set at (id - 10) * 5.
TEST_F(GorvaleMemory, ArbiterSetsCopyBetweenTheFourHardwareSets)
{
    struct Case {
        std::uint32_t source;
        std::uint32_t destination;
        std::uint32_t timing;
        std::uint32_t timing2;
        std::uint32_t burstShift;
    };
    // The cases build on each other: the first overwrites 0x9FC with 0x100, and the third passes
    // that value on to 0x9FD.
    const Case cases[] = {
        {10, 11, 0x9FC, 0x9FF, 5}, {13, 10, 0x9DD, 0x9DE, 0}, {11, 12, 0x9FD, 0xA00, 10}};
    SetReg(0x9DD, 0x100);
    SetReg(0x9FC, 0x101);
    SetReg(0x9FE, 0x103);
    SetReg(0xA01, 0x203);
    // Burst 0x15 belongs to set 10 and 0x0A to set 13, at bit 3 * 5 = 15.
    SetReg(0xA02, 0x15u | 0x0Au << 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        // The expected values must be read before the copy, which changes 0xA02 and may reuse a
        // register written by an earlier case.
        const std::uint32_t expectedBurst = (Reg(0xA02) >> ((c.source - 10) * 5)) & 0x1F;
        const std::uint32_t expectedTiming = Reg(c.source == 10   ? 0x9DD
                                                 : c.source == 11 ? 0x9FC
                                                                  : 0x9FE);
        ASSERT_EQ(ZylGorvale_CopyArbSet(Manager(), c.source, c.destination), 1u);
        EXPECT_EQ(Reg(c.timing), expectedTiming);
        EXPECT_EQ((Reg(0xA02) >> c.burstShift) & 0x1F, expectedBurst);
        EXPECT_EQ(Reg(0x96F) & 0xF, 0xFu);
        // The low byte of 0x9FA names the destination, so the copy also requests the switch to
        // that set.
        EXPECT_EQ(Reg(0x9FA) & 0xFF, c.destination);
        (void)c.timing2;
    }
    // The ids just outside the range are refused both as source and as destination.
    for (const std::uint32_t id : {9u, 14u}) {
        EXPECT_EQ(ZylGorvale_CopyArbSet(Manager(), id, 10), 2u);
        EXPECT_EQ(ZylGorvale_CopyArbSet(Manager(), 10, id), 2u);
    }
}

TEST_F(GorvaleMemory, TheCurrentSetByteSelectsSetElevenAndAResetCopiesItBack)
{
    // The current set is the top byte of the table's first word. Only that byte may change, from
    // 10 to 11; the other three are kept.
    smc->Memory().Write(kArbTableStart, 0x0A123456u);
    ASSERT_EQ(TF_ZylGorvale_SetArbTableCurrentSet(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_EQ(Ram(kArbTableStart), 0x0B123456u);

    // Current set F3: its registers go to F0. F0 itself changes nothing.
    SetReg(0x9FE, 0x333);
    smc->Memory().Write(kArbTableStart, 0x0D000000u);
    ASSERT_EQ(TF_ZylGorvale_ResetArbSets(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_EQ(Reg(0x9DD), 0x333u);
    // A new value in the old source shows whether a second copy took place: with set 10 current,
    // 0x9DD has to keep 0x333.
    SetReg(0x9FE, 0x444);
    smc->Memory().Write(kArbTableStart, 0x0A000000u);
    ASSERT_EQ(TF_ZylGorvale_ResetArbSets(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_EQ(Reg(0x9DD), 0x333u);

    // The RAM limit itself is already out of range, so reading the current set fails and the reset
    // reports it.
    data.arbTableStart = kGorvaleMcRamLimit;
    EXPECT_EQ(TF_ZylGorvale_ResetArbSets(Manager(), nullptr, nullptr, nullptr, 1), 2u);
}

TEST_F(GorvaleMemory, TheSequencerMicrocodeLoadsUnlessRunningOrDisabled)
{
    SetReg(0xA3A, 3u << 30);
    struct Case {
        std::uint32_t sequencer;
        std::uint32_t flags;
        std::size_t words;
    };
    // A sequencer that is already running and a disabled download both skip the load and still
    // return success.
    const Case cases[] = {{1, 0, 0}, {0, ZylGorvale_McDownloadDisabled, 0}, {0, 0, 7775}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        SetReg(0xA32, c.sequencer);
        // Taken after the SetReg above, so that the test's own write to 0xA32 is not counted among
        // those of the load.
        const std::size_t from = TraceLines().size();
        data.mcDownloadFlags = c.flags;
        ASSERT_EQ(TF_ZylGorvale_UploadMCFirmware(Manager(), nullptr, nullptr, nullptr, 1), 1u);
        EXPECT_THAT(RegisterWrites(0xA33, from), SizeIs(c.words));
        if (c.words != 0) {
            // The last write sets 0xA32 to 1, the value that the first case above treats as
            // running.
            EXPECT_THAT(RegisterWrites(0xA32, from), ElementsAre(8, 0x10, 8, 4, 1));
            EXPECT_THAT(RegisterWrites(0xA91, from), SizeIs(36));
        }
    }
    // These two images are not loaded here; only their lengths are checked, and both differ from
    // the 7775 words written above.
    EXPECT_THAT(ZylGorvale_GetMcFirmware(40)->microcodeCount, 7875u);
    EXPECT_THAT(ZylGorvale_GetMcFirmware(75)->microcodeCount, 7863u);
}

}  // namespace
