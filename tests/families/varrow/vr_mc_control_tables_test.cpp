// The Varrow memory-controller control's register tables and snapshot: the tables' rows, the
// table the memory type picks, the names, lists and groups through the PRAVIK_MC_ exports on a
// GDDR5 and a DDR3 board, the memory identity, the status word and the help text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "pravik/families/varrow/varrow_mc_register_tables.h"
#include "pravik/frame/pravik_mc.h"
#include "tests/families/varrow/vr_mc_control_board.h"

namespace pravik::test {
namespace {

std::size_t HiddenRows(const McRegisterTables& tables)
{
    return static_cast<std::size_t>(
        std::count_if(tables.rows.begin(), tables.rows.end(),
                      [](const McRegisterEntry& row) { return row.internal != 0; }));
}

const McRegisterEntry* RowNamed(const McRegisterTables& tables, const char* name)
{
    for (const McRegisterEntry& row : tables.rows) {
        if (std::strcmp(row.name, name) == 0) {
            return &row;
        }
    }
    return nullptr;
}

TEST(VrMcRegisterTables, CountsOfRowsHiddenRowsGroupsAndInitList)
{
    EXPECT_EQ(vr_mc::kGddr5Tables.rows.size(), 224u);
    EXPECT_EQ(HiddenRows(vr_mc::kGddr5Tables), 106u);
    EXPECT_EQ(vr_mc::kGddr5Tables.groups.size(), 11u);
    EXPECT_EQ(vr_mc::kOtherTables.rows.size(), 129u);
    EXPECT_EQ(HiddenRows(vr_mc::kOtherTables), 38u);
    EXPECT_EQ(vr_mc::kOtherTables.groups.size(), 8u);
    EXPECT_EQ(vr_mc::kInitList.size(), 122u);
}

struct NamedRow {
    const char* name;
    std::uint32_t offset;
    std::uint32_t instance;
    std::uint32_t group;
    const char* space;
    std::uint32_t hidden;
};

void ExpectRow(const McRegisterTables& tables, const NamedRow& expected)
{
    SCOPED_TRACE(expected.name);
    const McRegisterEntry* row = RowNamed(tables, expected.name);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->offset, expected.offset);
    EXPECT_EQ(row->mcdSelect, expected.instance);
    EXPECT_EQ(row->group, expected.group);
    EXPECT_STREQ(row->space, expected.space);
    EXPECT_EQ(row->internal, expected.hidden);
}

TEST(VrMcRegisterTables, NamedRowsOfTheGddr5Table)
{
    const NamedRow rows[] = {
        {"MC_SHARED_CHMAP", 0x2004, 0xF, 0, "MMREG", 0},
        {"MC_ARB_TCCDL4", 0x27EC, 0xF, 0, "MMREG", 1},
        {"MC_SEQ_CNTL-MCD2", 0x2894, 0x200, 0, "MMREG", 1},
        {"MC_SEQ_FIFO_CTL-MCD3", 0x295C, 0x300, 0, "MMREG", 1},
        {"MC_IO_DEBUG_CK_CLKSEL_D0", 0xCB, 0xF, 0, "MCIODEBUGIND", 1},
        {"MC_IO_DEBUG_DQB0L_OFSCAL_D1", 0xF0, 0xF, 0, "MCIODEBUGIND", 0},
        {"MC_IO_DEBUG_UP_1-MCD0", 0x1, 0x0, 1, "MCIODEBUGIND", 0},
        {"MC_IO_DEBUG_UP_9-MCD3", 0x9, 0x300, 2, "MCIODEBUGIND", 1},
        {"MC_IO_DEBUG_UP_16", 0x10, 0xF, 0, "MCIODEBUGIND", 0},
        {"MC_SEQ_MISC1-MR1/MR0", 0x2A04, 0xF, 0, "MMREG", 0},
        {"MC_SEQ_BYTE_REMAP_D1-MCD2", 0x2A50, 0x200, 4, "MMREG", 1},
        {"MC_SEQ_BIT_REMAP_B3_D1-MCD3", 0x2AA8, 0x300, 6, "MMREG", 1},
        {"MC_IO_DEBUG_WCDR_RX_DYN_PM_D0", 0x1EC, 0xF, 0, "MCIODEBUGIND", 0},
        {"MC_XBAR_TWOCHAN-MCC2", 0x3230, 0x201, 0, "MMREG", 0},
    };
    for (const NamedRow& row : rows) {
        ExpectRow(vr_mc::kGddr5Tables, row);
    }
    // The offset-calibration word has a second, hidden row after the remaps.
    const auto ofscal =
        std::count_if(vr_mc::kGddr5Tables.rows.begin(), vr_mc::kGddr5Tables.rows.end(),
                      [](const McRegisterEntry& r) { return r.offset == 0xE0 && r.internal != 0; });
    EXPECT_EQ(ofscal, 1);
    EXPECT_STREQ(vr_mc::kGddr5Tables.rows.back().name, "MC_XBAR_CHTRIREMAP-MCC3");
    EXPECT_STREQ(vr_mc::kGddr5Tables.groups[5], "MC_SEC_BIT_REMAP_Bx_D0");
    EXPECT_STREQ(vr_mc::kGddr5Tables.groups[10], "MC_IO_DEBUG_EDCx_TXEQ_D0");
}

TEST(VrMcRegisterTables, NamedRowsOfTheOtherTable)
{
    const NamedRow rows[] = {
        {"MC_SEQ_MISC_TIMING2", 0x28AC, 0xF, 0, "MMREG", 0},
        {"MC_PMG_CMD_MRS1", 0x2B44, 0xF, 0, "MMREG", 0},
        {"MC_IO_DEBUG_DQB0L_OFSCAL_D0", 0xE0, 0xF, 0, "MCIODEBUGIND", 1},
        {"MC_IO_DEBUG_EDC_TXPHASE_D1", 0x139, 0xF, 6, "MCIODEBUGIND", 0},
        {"MC_IO_DEBUG_DBI_TXPHASE_D0", 0x128, 0xF, 7, "MCIODEBUGIND", 0},
        {"MC_IO_DEBUG_DQB3H_TXPHASE_D1", 0x137, 0xF, 2, "MCIODEBUGIND", 0},
        {"MC_IO_DEBUG_DQB2L_RXPHASE_D0", 0x104, 0xF, 4, "MCIODEBUGIND", 0},
    };
    for (const NamedRow& row : rows) {
        ExpectRow(vr_mc::kOtherTables, row);
    }
    // Rows 1 to 28 are the GDDR5 table's, then its PMG timing rows without the low-power sets.
    for (std::size_t i = 0; i < 28; ++i) {
        EXPECT_STREQ(vr_mc::kOtherTables.rows[i].name, vr_mc::kGddr5Tables.rows[i].name) << i;
    }
    EXPECT_STREQ(vr_mc::kOtherTables.rows[28].name, "MC_SEQ_PMG_TIMING");
    EXPECT_EQ(RowNamed(vr_mc::kOtherTables, "MC_SEQ_RAS_TIMING_LP"), nullptr);
    EXPECT_EQ(RowNamed(vr_mc::kOtherTables, "MC_IO_DEBUG_UP_0"), nullptr);
    EXPECT_STREQ(vr_mc::kOtherTables.rows.back().name, "MC_SEQ_RESERVE_M-MR3/MR2");
    EXPECT_STREQ(vr_mc::kOtherTables.groups[3], "MC_IO_DEBUG_EDC_RXPHASE_Dx");
}

TEST(VrMcRegisterTables, InitListNamesAndTags)
{
    const auto& list = vr_mc::kInitList;
    const auto at = [&](std::size_t i) {
        return std::string(list[i].name) + "/" + list[i].category;
    };
    EXPECT_EQ(at(0), "MC_ARB_RAMCFG/INIT");
    EXPECT_EQ(at(3), "MC_SEQ_CNTL/MCDW");
    EXPECT_EQ(at(6), "MC_SEQ_CNTL/MCDZ");
    EXPECT_EQ(at(31), "MC_IO_DEBUG_UP_0/INIT");
    EXPECT_EQ(at(32), "MC_IO_DEBUG_UP_1-MCD0/MCD0");
    EXPECT_EQ(at(39), "MC_IO_DEBUG_UP_9-MCD3/MCD3");
    EXPECT_EQ(at(40), "MC_IO_DEBUG_UP_11/INIT");
    EXPECT_EQ(at(81), "MC_SEQ_RESERVE_1_S/INIT");
    EXPECT_EQ(at(82), "MC_SEQ_BYTE_REMAP_D0-MCD0/MCD0");
    EXPECT_EQ(at(89), "MC_SEQ_BYTE_REMAP_D1-MCD3/MCD3");
    EXPECT_EQ(at(90), "MC_SEQ_BIT_REMAP_B0_D0-MCD0/MCD0");
    EXPECT_EQ(at(121), "MC_SEQ_BIT_REMAP_B3_D1-MCD3/MCD3");
    // Every MCD-tagged name ends with its MCD.
    for (const McInitListEntry& entry : list) {
        const std::string tag = entry.category;
        const std::string name = entry.name;
        if (tag.size() == 4 && tag[3] >= '0' && tag[3] <= '3') {
            EXPECT_EQ(name.substr(name.size() - 4), tag) << name;
        }
    }
}

struct BoardCase {
    const char* label;
    std::uint32_t misc0;
    std::uint32_t rows;
    std::uint32_t visibleRows;
    std::uint32_t groups;
    std::size_t initRows;
};

class VrMcBoards : public VrMcTest, public testing::WithParamInterface<BoardCase> {
protected:
    void SetUp() override { Start(VrMcBoard(GetParam().misc0)); }
    std::uint32_t ListedRows(std::uint32_t includeHidden, std::uint32_t capacity,
                             std::vector<std::uint32_t>* offsets = nullptr)
    {
        std::vector<std::uint32_t> addresses(300, 0xDEAD);
        std::vector<std::uint32_t> instances(300, 0xDEAD);
        std::uint32_t count = capacity;
        EXPECT_EQ(
            PRAVIK_MC_GetRegList(handle, addresses.data(), instances.data(), includeHidden, &count),
            0u);
        if (offsets != nullptr) {
            *offsets = {addresses.begin(), addresses.begin() + count};
        }
        return count;
    }
    std::string Name(std::uint32_t offset, std::uint32_t instance)
    {
        char name[PRAVIK_MC_TEXT_SIZE] = "untouched";
        return PRAVIK_MC_RegOffToName(handle, offset, instance, 0, name) == 0 ? name : "none";
    }
    std::string Offset(const char* name)
    {
        std::uint32_t offset = 0xDEAD;
        if (PRAVIK_MC_RegNameToOff(handle, name, &offset) != 0) {
            return "none";
        }
        std::ostringstream text;
        text << std::hex << offset;
        return text.str();
    }
    std::string GroupOffset(const char* group, std::uint32_t includeHidden)
    {
        std::uint32_t offset = 0xDEAD;
        if (PRAVIK_MC_RegGroupNameToOff(handle, group, &offset, includeHidden) != 0) {
            return "none";
        }
        std::ostringstream text;
        text << std::hex << offset;
        return text.str();
    }
    std::string GroupName(std::uint32_t offset, std::int32_t includeHidden)
    {
        char name[PRAVIK_MC_TEXT_SIZE] = "untouched";
        return PRAVIK_MC_RegOffToGroupName(handle, offset, includeHidden, name) == 0 ? name
                                                                                     : "none";
    }
};

TEST_P(VrMcBoards, MemoryTypePicksTheTablesGroupsAndInitList)
{
    EXPECT_EQ(ListedRows(1, 1000), GetParam().rows);
    EXPECT_EQ(ListedRows(0, 1000), GetParam().visibleRows);
    EXPECT_EQ(VrMc().Tables().groups.size(), GetParam().groups);
    EXPECT_EQ(VrMc().InitList().size(), GetParam().initRows);
    // The capacity bounds the rows walked, not the entries kept: of the first ten rows three
    // (the burst time and scramble keys) are hidden.
    std::vector<std::uint32_t> offsets;
    EXPECT_EQ(ListedRows(1, 5, &offsets), 5u);
    EXPECT_EQ(offsets, (std::vector<std::uint32_t>{0x2004, 0x2008, 0x2754, 0x275C, 0x2760}));
    EXPECT_EQ(ListedRows(0, 10), 7u);
    EXPECT_EQ(ListedRows(0, 0), 0u);
}

TEST_P(VrMcBoards, NamesByAddressAndInstanceAndAddressesByWholeName)
{
    EXPECT_EQ(Name(0x2894, 0x200), "MC_SEQ_CNTL-MCD2");
    EXPECT_EQ(Name(0x2894, 0xF), "none");
    EXPECT_EQ(Name(0x2808, 0xF), "MC_ARB_BURST_TIME");  // hidden rows are named too
    EXPECT_EQ(Name(0x2A04, 0xF), "MC_SEQ_MISC1-MR1/MR0");
    EXPECT_EQ(Offset("MC_SEQ_FIFO_CTL-MCD1"), "295c");
    EXPECT_EQ(Offset("MC_SEQ_MISC1-MR1/MR0"), "2a04");
    // Names are matched whole and with their case.
    EXPECT_EQ(Offset("MC_SEQ_MISC1"), "none");
    EXPECT_EQ(Offset("MC_SEQ_MISC1-MR1/MR0 "), "none");
    EXPECT_EQ(Offset("mc_seq_misc1-mr1/mr0"), "none");
    EXPECT_EQ(Offset(""), "none");
}

INSTANTIATE_TEST_SUITE_P(Types, VrMcBoards,
                         testing::Values(BoardCase{"Gddr5", kVrGddr5Misc0, 224, 118, 11, 122},
                                         BoardCase{"Ddr3", kVrDdr3Misc0, 129, 91, 8, 0}),
                         [](const testing::TestParamInfo<BoardCase>& param) {
                             return std::string(param.param.label);
                         });

using VrMcGddr5Groups = VrMcBoards;

TEST_P(VrMcGddr5Groups, GroupsOfTheGddr5Table)
{
    EXPECT_EQ(GroupOffset("MC_SEC_BIT_REMAP_Bx_D1", 1), "2a9c");
    // Every row of that group is hidden.
    EXPECT_EQ(GroupOffset("MC_SEC_BIT_REMAP_Bx_D1", 0), "none");
    EXPECT_EQ(GroupOffset("MC_IO_DEBUG_UP_9-x", 0), "9");
    // Named groups without rows, group 0 and unknown names.
    EXPECT_EQ(GroupOffset("MC_IO_DEBUG_DQx_RXEQ_D0", 1), "none");
    EXPECT_EQ(GroupOffset("unknown group", 1), "none");
    EXPECT_EQ(GroupOffset("MC_IO_DEBUG_UP_9-X", 1), "none");
    EXPECT_EQ(GroupName(0x9, 0), "MC_IO_DEBUG_UP_9-x");
    EXPECT_EQ(GroupName(0x2A4C, 1), "MC_SEQ_BYTE_REMAP_D0-x");
    EXPECT_EQ(GroupName(0x2A4C, 0), "none");  // its rows are hidden
    EXPECT_EQ(GroupName(0x2004, 1), "none");  // no group
}

INSTANTIATE_TEST_SUITE_P(Gddr5, VrMcGddr5Groups,
                         testing::Values(BoardCase{"Gddr5", kVrGddr5Misc0, 224, 118, 11, 122}));

using VrMcDdr3Groups = VrMcBoards;

TEST_P(VrMcDdr3Groups, GroupsOfTheOtherTable)
{
    EXPECT_EQ(GroupOffset("MC_IO_DEBUG_DQBxx_RXPHASE_D1", 0), "110");
    EXPECT_EQ(GroupOffset("MC_IO_DEBUG_DBI_TXPHASE_Dx", 0), "128");
    EXPECT_EQ(GroupOffset("MC_SEC_BIT_REMAP_Bx_D1", 1), "none");
    EXPECT_EQ(GroupName(0x119, 0), "MC_IO_DEBUG_EDC_RXPHASE_Dx");
    EXPECT_EQ(GroupName(0x1, 1), "none");  // no IO-debug offset rows on this table
}

INSTANTIATE_TEST_SUITE_P(Ddr3, VrMcDdr3Groups,
                         testing::Values(BoardCase{"Ddr3", kVrDdr3Misc0, 129, 91, 8, 0}));

struct IdentityCase {
    std::uint32_t misc0;
    const char* type;
    const char* vendor;
};

class VrMcIdentity : public VrMcTest, public testing::WithParamInterface<IdentityCase> {};

TEST_P(VrMcIdentity, TypeAndVendorFromMisc0)
{
    Start(VrMcBoard(GetParam().misc0));
    EXPECT_STREQ(VrMc().Memory().memoryType, GetParam().type);
    EXPECT_STREQ(VrMc().Memory().vendor, GetParam().vendor);
    EXPECT_STREQ(VrMc().Memory().chipName, "Varrow");
}

INSTANTIATE_TEST_SUITE_P(Codes, VrMcIdentity,
                         testing::Values(IdentityCase{0x00000100, "MEM", "SAMSUNG"},
                                         IdentityCase{0x10000200, "DDR1", "QIMONDA"},
                                         IdentityCase{0x20000900, "DDR2", "ESMT"},
                                         IdentityCase{0x30000A00, "DDR3", "UNKNOWN"},
                                         IdentityCase{0x40000800, "GDDR4", "WINBOND"},
                                         IdentityCase{0x50000F00, "GDDR5", "MICRON"},
                                         IdentityCase{0xB0000600, "MEM", "HYNIX"}));

TEST_F(VrMcTest, SnapshotOfGeometryLatenciesAndAddressBits)
{
    Start(VrMcBoard(kVrGddr5Misc0, {{"0xA81", 0x00440B2A},
                                    {"0x9D8", 0x1DD},  // rank, row code 3, column 3, bank 1
                                    {"0xA26", 0x4000},
                                    {"0xA7D", 0x10000},
                                    {"0xA29", 0x0B000000},
                                    {"0xA2F", 0x70},
                                    {"0xA58", 0x8},
                                    {"0x801", 0x3321},
                                    {"0x9D7", 0x5BA98},
                                    {"0xA82", 0x00200000},
                                    {"0xA9A", 0x01000000},
                                    {"0xA99", 0x00020000}}));
    const CVarrowMcControl::MemoryIdentity& m = VrMc().Memory();
    EXPECT_EQ(m.mr0, 0x0B2Au);
    EXPECT_EQ(m.mr1, 0x44u);
    EXPECT_EQ(m.dramCasLatency, 10u);
    EXPECT_EQ(m.dramWriteLatency, 2u);
    EXPECT_EQ(m.dramWriteRecovery, 15u);
    EXPECT_EQ(m.dramBurstLog2, 3u);
    EXPECT_EQ(m.rowBits, 13u);
    EXPECT_EQ(m.columnBits, 11u);
    EXPECT_EQ(m.bankBits, 3u);
    EXPECT_EQ(m.rankBits, 1u);
    EXPECT_EQ(m.asicBurstLog2, 2u);
    EXPECT_EQ(m.asicCasLatency, 11u);
    EXPECT_EQ(m.asicWriteLatency, 4u + 2u);
    EXPECT_EQ(m.chanBitPos, (std::array<std::uint8_t, 3>{9, 10, 11}));
    EXPECT_EQ(m.bankBitPos, (std::array<std::uint8_t, 5>{16, 17, 18, 19, 13}));
    // MC_SEQ_CG's clock code below MC_SEQ_MISC7's threshold: MC_SEQ_MISC6.
    EXPECT_EQ(m.altMrSelect, 1u);
    EXPECT_EQ(m.altMrReg, 0xA96u);
    // The construction's MCD select for all MCDs is given back.
    EXPECT_EQ(RegisterWrites(kVrMcdSelect).front(), 0x3Fu);
    EXPECT_EQ(Reg(kVrMcdSelect), 0x3Fu);
}

TEST_F(VrMcTest, Gddr5PartNumbersAndTheVendorTheLookupSets)
{
    Start(VrMcBoard(kVrGddr5Misc0));
    CVarrowMcControl& mc = VrMc();
    mc.LookupPartNumber(6, 3, 2048);
    EXPECT_STREQ(mc.Memory().partNumber, "H5GQ2H24AFR");
    EXPECT_STREQ(mc.Memory().vendor, "HYNIX");
    mc.LookupPartNumber(1, 15, 1024);
    EXPECT_STREQ(mc.Memory().partNumber, "K4G10325FE");
    mc.LookupPartNumber(1, 15, 2048);
    EXPECT_STREQ(mc.Memory().partNumber, "");
    EXPECT_STREQ(mc.Memory().vendor, "SAMSUNG");
}

TEST_F(VrMcTest, PartNumberStaysEmptyOffGddr5)
{
    Start(VrMcBoard(kVrDdr3Misc0));
    VrMc().LookupPartNumber(6, 3, 2048);
    EXPECT_STREQ(VrMc().Memory().partNumber, "");
    EXPECT_STREQ(VrMc().Memory().vendor, "HYNIX");
}

TEST_F(VrMcTest, StatusIs7FWhileTheSmcFirmwareDoesNotRun)
{
    Start(VrMcBoard(kVrGddr5Misc0, {{"0xA7D", 0x10000}}, {{"0xC0200014", "0x300"}}));
    std::uint32_t status = 0;
    EXPECT_TRUE(VrMc().GetMemoryModuleCode(&status));
    EXPECT_EQ(status, 0x7Fu);
    EXPECT_EQ(VrMc().Memory().status, 0x7F);
}

TEST_F(VrMcTest, StatusOfDpmLevelTimingSetAndDpmSwitch)
{
    VarrowBoard board =
        VrMcBoard(kVrGddr5Misc0, {{"0xA7D", 0x10000}}, {{"0xC0200014", "0x700"}, {"0x3F818", 0}});
    board.block["smc_running"] = true;
    Start(board);
    std::uint32_t status = 0;
    EXPECT_TRUE(VrMc().GetMemoryModuleCode(&status));
    EXPECT_EQ(status, 0x37u);
    EXPECT_EQ(VrMc().Memory().status, 0x37);
    VarrowSmc().Space().Plain().Write(0x3F818, 1u << 19);
    SetReg(0xA7D, 0);
    EXPECT_TRUE(VrMc().GetMemoryModuleCode(&status));
    EXPECT_EQ(status, 0x7u);
    EXPECT_FALSE(VrMc().GetMemoryModuleCode(nullptr));
}

TEST_F(VrMcTest, ChipNameAndCloneKeepTheSnapshot)
{
    Start(VrMcBoard(kVrDdr3Misc0));
    char name[16] = "xxxxxxxxxxxxxxx";
    EXPECT_TRUE(VrMc().GetChipName(name));
    EXPECT_EQ(std::string(name, 7), std::string("Varrow\0", 7));
    const std::unique_ptr<CMcControl> copy = VrMc().Clone();
    auto* clone = dynamic_cast<CVarrowMcControl*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->Memory().memoryType, "DDR3");
    EXPECT_EQ(clone->Tables().rows.size(), 129u);
    // The copy's lists select through the copy.
    std::uint32_t offsets[2] = {};
    std::uint32_t instances[2] = {};
    std::uint32_t count = 2;
    EXPECT_TRUE(clone->GetRegList(offsets, instances, 1, &count));
    EXPECT_EQ(offsets[1], 0x2008u);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST_F(VrMcTest, HelpPrintsTheGeneralBlockAndTheInternalOneWhenAsked)
{
    Start(VrMcBoard(kVrGddr5Misc0));
    const std::vector<std::string> general =
        Lines(CapturedStdout([&] { EXPECT_EQ(PRAVIK_MC_Help(handle, 0), 0u); }));
    const std::vector<std::string> all =
        Lines(CapturedStdout([&] { EXPECT_EQ(PRAVIK_MC_Help(handle, 1), 0u); }));
    ASSERT_EQ(general.size(), 54u);
    ASSERT_EQ(all.size(), 54u + 23u);
    EXPECT_EQ(general.front(), "MC Functions");
    EXPECT_EQ(general[15], "  -mcadllrst        Reset ASIC DLL");
    EXPECT_EQ(general[46],
              "  -mcvrefintdq=<val,off> Use internal data VREF, val=50|60|70|80, "
              "off=-0x10-0xf");
    EXPECT_EQ(general[49],
              "  -mcsavefb         Save display framebuffer data into file mcl0ad.txt");
    EXPECT_EQ(general.back(), "  -mcgecc2=<val>    Set GECC2 state, val=on|off");
    EXPECT_TRUE(std::equal(general.begin(), general.end(), all.begin()));
    EXPECT_EQ(all[54], " ");
    EXPECT_EQ(all[55], "Qor Internal Only:");
    EXPECT_EQ(all[58],
              "  -mcdqtxoffset=<p0, p1, ..., pn> Set TX DQ offset, num of offX = num of ch");
    EXPECT_EQ(all[66], "  -mcfastat            Display FA registers commonly mis-programmed");
    EXPECT_EQ(all[67], "  -mcgddr5vendor       Display GDDR5 VRAM vendor");
    EXPECT_EQ(all.back(),
              "                                 b=burst, c=channel in MCD(0/1), m=MCD(0-3)");
    for (const std::string& line : all) {
        EXPECT_EQ(line.find("-mcchkedc"), std::string::npos);
        EXPECT_EQ(line.find("-mctuningmenu"), std::string::npos);
    }
}

}  // namespace
}  // namespace pravik::test
