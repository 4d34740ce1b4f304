// The older interface's ROM, efuse, hardware-identity and memory-controller names on a simulated
// Orlin board: the flash behind the ROM controller, a DDC EEPROM, the fuses, the shader engines
// and the memory controller's registers, reached as the names' targets reach them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/families/tamsel/orlin_mc_fixture.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/forwarder_cases.h"
#include "tests/support/rom_storage_checks.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;

// The flash, an EEPROM on DDC line 0 and nothing on line 2, fuse words 0 to 3, a GDDR5 memory controller.
DeviceHandle StartLegacyBoard()
{
    // 12288 is 0x3000, the register named by the rows of checks.txt.
    TamselBoard board = OrlinMcBoard({{"2688", kGddr5Misc0}, {"12288", "0x1234"}});
    board.block["rom_flash"] = FlashWithBytes();
    board.block["ddc_storage"] = EepromOnLine("0");
    board.block["ddc_storage"]["2"] = {{"chips", nlohmann::json::array()}};
    // Word n holds fuse bits 32n to 32n + 31, so bits 32 to 63 are the whole of word 1,
    // 0x87654303.
    board.block["efuses"] = {
        {"0", "0xC0000020"}, {"1", "0x87654303"}, {"2", "0x0FEDCBA9"}, {"3", "0xFFFFFF5A"}};
    return board.Start();
}

// The two records in which an older name and its target are compared: the accesses to the
// simulated hardware and the library's log. The list is built at the first call and kept, so the
// reference stays valid for the rest of the process.
const std::vector<EventSource>& SimAndLog()
{
    static const std::vector<EventSource> sources = {FileLines("sim.trace", WithoutReadValue),
                                                     FileLines("TOOL.LOG")};
    return sources;
}

// In order: a selection, what the flash tells of itself, its bytes, an erase and a write, and
// the refusals of a selection without a part, a misaligned read and a range too wide.
std::vector<ForwarderCase> StorageForwarders()
{
    using H = DeviceHandle;
    using V = ForwardedValues;
    return {
        Forwards("RomSelect", RomSelect, PRAVIK_ROM_Select,
                 [](auto f, H h, V&) { return f(h, ROM_SEL_BIOSSTORAGE, 0); }),
        Forwards("RomGetInfoStr", RomGetInfoStr, PRAVIK_ROM_GetInfoStr,
                 [](auto f, H h, V& v) { return f(h, ROM_INFOS_DEVTYPE, v.text); }),
        Forwards("RomGetInfoVal", RomGetInfoVal, PRAVIK_ROM_GetInfoVal,
                 [](auto f, H h, V& v) { return f(h, ROM_INFOV_MINERASESIZE, &v.words[0]); }),
        Forwards("RomRead", RomRead, PRAVIK_ROM_Read,
                 [](auto f, H h, V& v) {
                     // The length is passed by address, so it is set inside the lambda before each
                     // call, and neither function starts from a value the other left behind.
                     v.words[0] = 256;
                     return f(h, 0x1000, &v.words[0], v.bytes);
                 }),
        Forwards("RomRead misaligned", RomRead, PRAVIK_ROM_Read,
                 [](auto f, H h, V& v) {
                     // The same length from one byte further: 256 bytes from 0x1001 end at 0x1100
                     // and so cross a 256-byte boundary, which the read before does not.
                     v.words[0] = 256;
                     return f(h, 0x1001, &v.words[0], v.bytes);
                 }),
        Forwards("RomErase", RomErase, PRAVIK_ROM_Erase,
                 [](auto f, H h, V& v) {
                     // The range 0 to 0x7FFF, which includes the bytes that the next case writes.
                     v.words[0] = 0x8000;
                     return f(h, 0, &v.words[0]);
                 }),
        Forwards("RomWrite", RomWrite, PRAVIK_ROM_Write,
                 [](auto f, H h, V& v) {
                     // Bytes 0x200 to 0x2FF, inside the range just erased. Programming flash can
                     // only clear bits, so the erase has to come first.
                     v.words[0] = 256;
                     return f(h, 0x200, &v.words[0], v.bytes);
                 }),
        Forwards("RomMiscFunc", RomMiscFunc, PRAVIK_ROM_MiscFunc,
                 [](auto f, H h, V&) { return f(h, ROM_MISC_FLASHREADID, 0); }),
        Forwards("RomSelect of a line without a part", RomSelect, PRAVIK_ROM_Select,
                 [](auto f, H h, V&) { return f(h, ROM_SEL_DDCSTORAGE, 2); }),
        Forwards("ReadEfuseByIndex", ReadEfuseByIndex, PRAVIK_ReadEfuseByIndex,
                 [](auto f, H h, V& v) { return f(h, 32, 63, &v.words[0]); }),
        Forwards("ReadEfuseByIndex of 65 bits", ReadEfuseByIndex, PRAVIK_ReadEfuseByIndex,
                 [](auto f, H h, V& v) { return f(h, 40, 104, &v.words[0]); }),
        Forwards("ReadEfuseByFile", ReadEfuseByFile, PRAVIK_ReadEfuseByFile,
                 [](auto f, H h, V&) { return f(h, "checks.txt", false); }),
        Forwards("ReadEfuseByIndexFile", ReadEfuseByIndexFile, PRAVIK_ReadEfuseByIndexFile,
                 [](auto f, H h, V&) { return f(h, "fuses.txt", false, true); }),
        Forwards("ReadEfuseByIndexFile of no file", ReadEfuseByIndexFile,
                 PRAVIK_ReadEfuseByIndexFile,
                 [](auto f, H h, V&) { return f(h, "missing.txt", true, true); }),
        Forwards("GetBiosPN", GetBiosPN, PRAVIK_GetBiosPN,
                 [](auto f, H h, V& v) { return f(h, v.text, 64); }),
        Forwards("GetROMInfo", GetROMInfo, PRAVIK_GetROMInfo,
                 [](auto f, H h, V& v) { return f(h, v.bytes, 24, &v.halves[0], &v.halves[1]); }),
        Forwards("GetShaderConfig", GetShaderConfig, PRAVIK_GetShaderConfig,
                 [](auto f, H h, V& v) { return f(h, v.text, 64); }),
        Forwards("GetSIMDConfig", GetSIMDConfig, PRAVIK_GetSIMDConfig,
                 [](auto f, H h, V& v) { return f(h, v.text, 64); }),
        Forwards("GetSIMDConfig into too little room", GetSIMDConfig, PRAVIK_GetSIMDConfig,
                 [](auto f, H h, V& v) { return f(h, v.text, 8); }),
        Forwards("GetLeakageID", GetLeakageID, PRAVIK_GetLeakageID,
                 [](auto f, H h, V& v) { return f(h, &v.words[0], &v.single); }),
        Forwards("GetLeakageID of a handle that names no device", GetLeakageID, PRAVIK_GetLeakageID,
                 [](auto f, H, V& v) { return f(0x1234, &v.words[0], &v.single); }),
    };
}

TEST(TamselLegacyExports, StorageNamesActAsTheirTargets)
{
    const DeviceHandle handle = StartLegacyBoard();
    ASSERT_NE(handle, 0u);
    // Both files must exist before the cases run, as the efuse cases open them by name;
    // missing.txt is left out on purpose. Register 0x3000 holds 0x1234, which gives 12 under the
    // mask FF00 and 1234 under FFFF, the values in the two rows.
    WriteFile("checks.txt", "0, 3000, 0, 0, FF00, 12\n0, 3000, 0, 0, FFFF, 1234\n");
    // Bit 5 is set in fuse word 0, 0xC0000020. SPAN crosses a word boundary: bits 30 and 31 are
    // the top of word 0, bits 32 and 33 the bottom of word 1, and all four are set, giving 1111.
    WriteFile("fuses.txt", "BIT5, 5, 0, 1, 0, a single bit\nSPAN, 30, 33, 1111, 1011, x\n");
    ExpectForwardersActAsTheirTargets(StorageForwarders(), handle, SimAndLog());
}

// What the names give on the board, and their refusals.
TEST(TamselLegacyExports, StorageNamesReachTheFlashFusesAndShaderEngines)
{
    const DeviceHandle handle = StartLegacyBoard();
    ASSERT_NE(handle, 0u);
    std::uint8_t bytes[2] = {};
    // Used by both reads below without being set again, so the second one also relies on the
    // refused read leaving the length at 2.
    std::uint32_t length = 2;
    EXPECT_EQ(RomRead(handle, 0x1003, &length, bytes), PRAVIK_RESULT_FAILED) << "no selection";
    ASSERT_EQ(RomSelect(handle, ROM_SEL_BIOSSTORAGE, 0), PRAVIK_RESULT_OK);
    char name[PRAVIK_ROM_TEXT_SIZE] = {};
    ASSERT_EQ(RomGetInfoStr(handle, ROM_INFOS_DEVTYPE, name), PRAVIK_RESULT_OK);
    EXPECT_STREQ(name, "M25P05");
    // The same read that was refused before the selection. The two neighbouring bytes differ, so a
    // read that is shifted by one or reversed would be noticed.
    ASSERT_EQ(RomRead(handle, 0x1003, &length, bytes), PRAVIK_RESULT_OK);
    EXPECT_EQ(bytes[0], 0x13);
    EXPECT_EQ(bytes[1], 0x14);
    // The flash is still selected here, so the refusal concerns the function asked for and not a
    // missing selection.
    EXPECT_EQ(RomMiscFunc(handle, ROM_MISC_FLASHREADID, 0), PRAVIK_RESULT_FAILED);

    std::uint32_t fuses = 0;
    ASSERT_EQ(ReadEfuseByIndex(handle, 32, 63, &fuses), PRAVIK_RESULT_OK);
    EXPECT_EQ(fuses, 0x87654303u);
    // Bits 40 to 104 are 65 with both ends counted, one more than the 64 that two words hold. The
    // 7 must survive, which shows that a refused call leaves the output alone.
    fuses = 7;
    EXPECT_EQ(ReadEfuseByIndex(handle, 40, 104, &fuses), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(fuses, 7u);

    char text[64] = {};
    ASSERT_EQ(GetSIMDConfig(handle, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "32 Active SIMDs");
    std::uint8_t pciData[24] = {};
    // Both ids start at 0, so a call that reports success without filling them in fails the checks
    // below.
    std::uint16_t vendor = 0;
    std::uint16_t device = 0;
    ASSERT_EQ(GetROMInfo(handle, pciData, sizeof pciData, &vendor, &device), PRAVIK_RESULT_OK);
    EXPECT_EQ(vendor, 0x1002);
    EXPECT_EQ(device, kOrlinId);
}

// A register of the memory controller's table by name and offset, read and written in the
// simulated registers; an item outside the configuration map reaches nothing.
TEST(TamselLegacyExports, MemoryControllerNamesReachTheRegisters)
{
    const DeviceHandle handle = StartLegacyBoard();
    ASSERT_NE(handle, 0u);
    std::uint32_t offset = 0;
    // The offset is in bytes, four times the dword index that PeekIndex takes.
    ASSERT_EQ(McRegNameToOff(handle, "MC_SEQ_MISC0", &offset), PRAVIK_RESULT_OK);
    EXPECT_EQ(offset, kSeqMisc0 * 4);
    std::uint32_t value = 0;
    ASSERT_EQ(McReadReg(handle, offset, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, kGddr5Misc0);
    char name[PRAVIK_MC_TEXT_SIZE] = {};
    // The way back from the offset to the name, so that both directions of the table are checked
    // on one register.
    ASSERT_EQ(McRegOffToName(handle, offset, 0xF, 0, name), PRAVIK_RESULT_OK);
    EXPECT_STREQ(name, "MC_SEQ_MISC0");

    ASSERT_EQ(McWriteReg(handle, offset, 0x50000101), PRAVIK_RESULT_OK);
    // Read from the simulated register itself and not through McReadReg, so that a fault shared by
    // the read and write paths cannot hide.
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kSeqMisc0), 0x50000101u);
    // Taken right before the refused call, with no access in between. An unchanged count
    // afterwards shows that item 22 is turned down before the hardware is touched, and 0xCAFE
    // shows that the output is not written.
    const std::size_t events = TraceLines().size();
    value = 0xCAFE;
    EXPECT_EQ(McGetConfig(handle, 22, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, 0xCAFEu);
    EXPECT_EQ(TraceLines().size(), events);
}

}  // namespace
}  // namespace pravik::test
