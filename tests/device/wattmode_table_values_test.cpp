// Single values of the power-state table: the levels' clocks and voltages, the video clocks,
// every record at once, the boot state and what is derived from the levels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pravik/device/controls/voltage_control.h"
#include "pravik/device/wattmode_table.h"
#include "tests/support/sim_machine.h"
#include "tests/support/wattmode_table_fixture.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// The firmware information of the boot values: format 2, content 1.
sim::VbiosFirmwareInfo BootFirmware()
{
    sim::VbiosFirmwareInfo firmware;
    firmware.formatRevision = 2;
    firmware.contentRevision = 1;
    firmware.defaultEngineClock = 0x12345;
    firmware.defaultMemoryClock = 0x23456;
    firmware.bootUpVddc = 1150;
    return firmware;
}

TEST(WattmodeValues, LevelsReadAndWriteTheirOwnRecord)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(5));
    EXPECT_EQ(table.GetEngineClock(1, 2), 180000u);
    EXPECT_EQ(table.GetMemoryClock(1, 2), 90050u);
    EXPECT_EQ(table.GetVDDC(1, 2), 900u);
    EXPECT_EQ(table.GetVDDCI(1, 2), 850u);
    EXPECT_TRUE(table.SetEngineClock(1, 2, 0x1ABCDEF));  // bits 24-31 are lost
    EXPECT_TRUE(table.SetMemoryClock(1, 2, 0x0FEDCB));
    EXPECT_TRUE(table.SetVDDC(1, 2, 1234));
    EXPECT_TRUE(table.SetVDDCI(1, 2, 987));
    EXPECT_EQ(table.GetEngineClock(1, 2), 0xABCDEFu);
    EXPECT_EQ(table.GetMemoryClock(1, 2), 0x0FEDCBu);
    EXPECT_EQ(table.GetVDDC(1, 2), 1234u);
    EXPECT_EQ(table.GetVDDCI(1, 2), 987u);
    const std::vector<std::uint8_t> bytes = TableBytes(table);
    const std::size_t record = WordAt(bytes, 11) + 5 * 16;
    EXPECT_THAT(std::vector<std::uint8_t>(bytes.begin() + record, bytes.begin() + record + 10),
                ElementsAre(0xEF, 0xCD, 0xAB, 0xCB, 0xED, 0x0F, 0xD2, 0x04, 0xDB, 0x03));
    // Levels the state does not have.
    EXPECT_EQ(table.GetEngineClock(1, 3), 0u);
    EXPECT_FALSE(table.SetEngineClock(3, 0, 1));
    EXPECT_FALSE(table.SetVDDC(1, 3, 1));
    EXPECT_EQ(TableBytes(table), bytes);
}

TEST(WattmodeValues, ModeZeroTakesTheFirmwaresBootValuesWhenItsRevisionQualifies)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(5), BootFirmware());
    EXPECT_EQ(table.GetEngineClock(0, 2), 0x12345u);
    EXPECT_EQ(table.GetEngineClock(0, 7), 0x12345u);  // a level state 0 lacks
    EXPECT_EQ(table.GetMemoryClock(0, 0), 0x23456u);
    EXPECT_EQ(table.GetVDDC(0, 1), 1150u);
    EXPECT_EQ(table.GetEngineClock(1, 0), 120000u);
    EXPECT_THAT(LogLines("::GetEngineClock()"),
                ElementsAre("(Debug) CWattmodeTable::GetEngineClock() - Corret TableFormatRevision "
                            "and TableContentRevision for boot state patching",
                            "(Debug) CWattmodeTable::GetEngineClock() - Returning engine clock = "
                            "74565",
                            testing::_, testing::_));
}

TEST(WattmodeValues, ModeZeroReadsItsRecordWhenTheFirmwareRevisionDoesNotQualify)
{
    InstallTestMachine(nlohmann::json::object());
    for (const auto& [format, content] : {std::pair{1, 3}, {3, 1}, {2, 0}}) {
        sim::VbiosFirmwareInfo firmware = BootFirmware();
        firmware.formatRevision = static_cast<std::uint8_t>(format);
        firmware.contentRevision = static_cast<std::uint8_t>(content);
        const StandaloneTable standalone = TableOverImage(StandardLayout(5), firmware);
        CWattmodeTable& table = *standalone.table;
        EXPECT_EQ(table.GetEngineClock(0, 2), 90000u) << format;
        EXPECT_EQ(table.GetEngineClock(0, 3), 0u) << format;
        EXPECT_FALSE(table.PatchBootState()) << format;
    }
    for (const auto& [format, content] : {std::pair{1, 4}, {1, 9}, {2, 1}, {2, 3}}) {
        sim::VbiosFirmwareInfo firmware = BootFirmware();
        firmware.formatRevision = static_cast<std::uint8_t>(format);
        firmware.contentRevision = static_cast<std::uint8_t>(content);
        EXPECT_EQ(TableOverImage(StandardLayout(5), firmware).table->GetEngineClock(0, 2),
                  0x12345u)
            << format << "." << content;
    }
}

TEST(WattmodeValues, FormatFourHasNoVddci)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(4), BootFirmware());
    std::vector<std::uint32_t> list{5};
    EXPECT_FALSE(table.SetVDDCI(1, 0, 700));
    EXPECT_FALSE(table.SetVDDCIAll(700));
    EXPECT_EQ(table.GetVDDCI(1, 0), 0u);
    EXPECT_EQ(table.GetMaxVDDCI(true), 0u);
    EXPECT_EQ(table.GetVDDCIList(list), 0u);
    EXPECT_THAT(list, ElementsAre(5));
    EXPECT_EQ(table.GetClockInfoVDDCI(), 0u);
    EXPECT_THAT(LogLines("VDDCI"), IsEmpty());
    // The boot patch still writes the largest of the records' bytes 8 into the boot records.
    EXPECT_TRUE(table.PatchBootState());
    const std::vector<std::uint8_t> bytes = TableBytes(table);
    for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t record = WordAt(bytes, 11) + 16 * k;
        EXPECT_EQ(WordAt(bytes, record + 8), 880u) << k;
        EXPECT_EQ(WordAt(bytes, record + 6), 1150u) << k;
        EXPECT_EQ(bytes[record + 2], 0x01) << k;
        EXPECT_EQ(WordAt(bytes, record), 0x2345u) << k;
        EXPECT_EQ(WordAt(bytes, record + 3), 0x3456u) << k;
        EXPECT_EQ(bytes[record + 5], 0x02) << k;
    }
    EXPECT_EQ(table.GetEngineClock(1, 0), 120000u);
    EXPECT_THAT(LogLines("::PatchBootState()"),
                ElementsAre("(Debug) CWattmodeTable::PatchBootState() - Patching boot state"));
}

TEST(WattmodeValues, PatchingNeedsTheFirmwareInformation)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(5));
    CWattmodeTable withoutImage(nullptr, nullptr);
    const std::vector<std::uint8_t> bytes = TableBytes(table);
    ASSERT_TRUE(withoutImage.ImportWattmodeTable(bytes.data()));
    EXPECT_FALSE(withoutImage.PatchBootState());
    EXPECT_FALSE(table.PatchBootState());
    EXPECT_THAT(LogLines("::PatchBootState()"),
                ElementsAre("(Debug) CWattmodeTable::PatchBootState() - failed to retrieve "
                            "VANTA_FIRMWARE_INFO_V1_4 ptr",
                            "(Debug) CWattmodeTable::PatchBootState() - Invalid "
                            "TableFormatRevision or TableContentRevision"));
}

TEST(WattmodeValues, EveryRecordTakesTheValueUnlessAUlvRecordIsShared)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(5));
    EXPECT_TRUE(table.SetEngineClockAll(44444));
    EXPECT_TRUE(table.SetMemoryClockAll(55555));
    EXPECT_TRUE(table.SetVDDCAll(1000));
    EXPECT_TRUE(table.SetVDDCIAll(950));
    for (std::uint32_t mode = 0; mode < 3; ++mode) {
        for (std::uint32_t level = 0; level < 3; ++level) {
            EXPECT_EQ(table.GetEngineClock(mode, level), 44444u);
            EXPECT_EQ(table.GetMemoryClock(mode, level), 55555u);
            EXPECT_EQ(table.GetVDDC(mode, level), 1000u);
            EXPECT_EQ(table.GetVDDCI(mode, level), 950u);
        }
    }
    EXPECT_THAT(LogLines("::SetEngineClockAll() ulClockInfoEntryOffset = "), SizeIs(9));

    // State 2 is a ULV state; state 1's last level shares its clock record 6.
    sim::WattmodeTableLayout shared = StandardLayout(5);
    shared.nonClockInfos[2].classification2 = sim::kWattmodeULVState;
    shared.states[1].clockIndices[2] = 6;
    const std::vector<std::uint8_t> sharedBytes = sim::WattmodeTableBytes(shared);
    CWattmodeTable& sharing = table;
    ASSERT_TRUE(sharing.ImportWattmodeTable(sharedBytes.data()));
    const std::vector<std::uint8_t> before = TableBytes(sharing);
    EXPECT_FALSE(sharing.SetEngineClockAll(1));
    EXPECT_FALSE(sharing.SetMemoryClockAll(1));
    EXPECT_FALSE(sharing.SetVDDCAll(1));
    EXPECT_FALSE(sharing.SetVDDCIAll(1));
    EXPECT_EQ(TableBytes(sharing), before);
    EXPECT_THAT(LogLines("Cannot modify clock info entry"),
                ElementsAre("(Error) CWattmodeTable::SetEngineClockAll() Cannot modify clock info "
                            "entry. Cross referenced entry : 6",
                            HasSubstr("SetMemoryClockAll() Cannot modify"),
                            HasSubstr("SetVDDCAll() Cannot modify"),
                            HasSubstr("SetVDDCIAll() Cannot modify")));
}

TEST(WattmodeValues, FlagsChangeOnlyInTheNonBootRecords)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(5));
    bool found = false;
    EXPECT_TRUE(table.GetFlagSetInAnyClockInfo(0x00100000, &found));
    EXPECT_FALSE(found);
    EXPECT_TRUE(table.SetFlagInAllClockInfo(0x00100000, true));
    EXPECT_TRUE(table.GetFlagSetInAnyClockInfo(0x00100000, &found));
    EXPECT_TRUE(found);
    EXPECT_TRUE(table.SetFlagInAllClockInfo(0x00000001, false));
    const std::vector<std::uint8_t> bytes = TableBytes(table);
    const auto flags = [&](std::size_t k) {
        const std::size_t at = WordAt(bytes, 11) + 16 * k + 12;
        return WordAt(bytes, at) | static_cast<std::uint32_t>(WordAt(bytes, at + 2)) << 16;
    };
    EXPECT_EQ(flags(1), 0x00010001u);  // a boot record keeps its flags
    EXPECT_EQ(flags(3), 0x00130002u);
    EXPECT_EQ(flags(8), 0x00180008u);
    // The flag is never set false by the query.
    found = true;
    EXPECT_TRUE(table.GetFlagSetInAnyClockInfo(0x80000000, &found));
    EXPECT_TRUE(found);
}

TEST(WattmodeValues, VoltageListsAddWhatTheListLacks)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(5));
    std::vector<std::uint32_t> list;
    EXPECT_EQ(table.GetVDDCList(list), 2u);
    EXPECT_EQ(table.GetVDDCList(list), 2u);
    EXPECT_THAT(list, ElementsAre(900, 1100));
    std::vector<std::uint32_t> vddci{850};
    EXPECT_EQ(table.GetVDDCIList(vddci), 6u);
    EXPECT_THAT(vddci, ElementsAre(850, 830, 840, 860, 870, 880));
    // The device's own list at initialisation, then the two calls.
    EXPECT_THAT(LogLines("(Debug) CWattmodeTable::GetVDDCList() : VDDC = "), SizeIs(6));
    EXPECT_THAT(LogLines("(Debug) CWattmodeTable::GetVDDCList() - VDDC = "), SizeIs(18));
}

TEST(WattmodeValues, MaximaSkipTheBootLevelsUnlessAsked)
{
    sim::WattmodeTableLayout layout = StandardLayout(5);
    layout.clockInfos[1].vddc = 1300;
    layout.clockInfos[2].memoryClock = 300000;
    CWattmodeTable& table = StartWithLayout(layout);
    EXPECT_EQ(table.GetMaxVDDC(false), 1100u);
    EXPECT_EQ(table.GetMaxVDDC(true), 1300u);
    EXPECT_EQ(table.GetMaxMemoryClock(false), 135050u);
    EXPECT_EQ(table.GetMaxMemoryClock(true), 300000u);
    EXPECT_EQ(table.GetMaxVDDCI(false), 880u);
    EXPECT_THAT(LogLines("::GetMaxVDDC() max_vddc = "),
                ElementsAre("(Debug) CWattmodeTable::GetMaxVDDC() max_vddc = 1100",
                            "(Debug) CWattmodeTable::GetMaxVDDC() max_vddc = 1300"));
}

// A voltage control that knows two leakage ids.
class CLeakageVoltageControl : public CVoltageControl {
public:
    CLeakageVoltageControl() : CVoltageControl(nullptr) {}
    double GetLeakageVDDC(std::uint32_t id) override
    {
        return id == 0xFF01 ? 1250.7 : id == 0xFF02 ? 1050.0 : 0.0;
    }
};

TEST(WattmodeValues, LeakageIdsInTheMaximumAreResolvedByTheVoltageControl)
{
    sim::WattmodeTableLayout layout = StandardLayout(5);
    layout.clockInfos[4].vddc = 0xFF02;
    layout.clockInfos[5].vddc = 0xFF03;  // not known to the control: skipped
    const std::vector<std::uint8_t> bytes = sim::WattmodeTableBytes(layout);
    InstallTestMachine(nlohmann::json::object());
    CLeakageVoltageControl voltage;
    CWattmodeTable resolving(nullptr, &voltage);
    ASSERT_TRUE(resolving.ImportWattmodeTable(bytes.data()));
    EXPECT_EQ(resolving.GetMaxVDDC(false), 1100u);
    layout.clockInfos[6].vddc = 0xFF01;
    const std::vector<std::uint8_t> higher = sim::WattmodeTableBytes(layout);
    ASSERT_TRUE(resolving.ImportWattmodeTable(higher.data()));
    EXPECT_EQ(resolving.GetMaxVDDC(false), 0xFF01u);
    // Without a control an id is the answer when it is met; a larger voltage later replaces it.
    CWattmodeTable plain(nullptr);
    ASSERT_TRUE(plain.ImportWattmodeTable(bytes.data()));
    EXPECT_EQ(plain.GetMaxVDDC(false), 1100u);
    layout.clockInfos[8].vddc = 0xFF04;
    const std::vector<std::uint8_t> last = sim::WattmodeTableBytes(layout);
    ASSERT_TRUE(plain.ImportWattmodeTable(last.data()));
    EXPECT_EQ(plain.GetMaxVDDC(false), 0xFF04u);
}

TEST(WattmodeValues, VideoClocksLiveInTheLongNonClockRecords)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(5));
    EXPECT_EQ(table.GetVCLK(2), 54000u);
    EXPECT_EQ(table.GetDCLK(2), 40000u);
    EXPECT_EQ(table.GetVCLK(3), 0u);
    EXPECT_TRUE(table.SetVCLK(2, 61000));
    EXPECT_TRUE(table.SetDCLK(2, 62000));
    EXPECT_EQ(table.GetVCLK(2), 61000u);
    EXPECT_EQ(table.GetDCLK(2), 62000u);
    EXPECT_THAT(LogLines("::SetVCLK() - newVCLK"),
                ElementsAre("(Debug) CWattmodeTable::SetVCLK() - newVCLK = 61000"));
    // A mode past the states, also one that aliases a state in 16 bits, fails without a line.
    EXPECT_FALSE(table.SetVCLK(3, 1));
    EXPECT_FALSE(table.SetDCLK(0x10002, 1));
    EXPECT_THAT(LogLines("(Error) CWattmodeTable"), IsEmpty());

    const std::vector<std::uint8_t> format4 = sim::WattmodeTableBytes(StandardLayout(4));
    CWattmodeTable& shortRecords = table;
    ASSERT_TRUE(shortRecords.ImportWattmodeTable(format4.data()));
    EXPECT_EQ(shortRecords.GetVCLK(2), 0u);
    EXPECT_FALSE(shortRecords.SetVCLK(2, 1));
    EXPECT_FALSE(shortRecords.SetDCLK(1, 2));
    EXPECT_THAT(LogLines("(Error) CWattmodeTable::Set"),
                ElementsAre("(Error) CWattmodeTable::SetVCLK() mode = 2, clock = 1 requested but "
                            "NonClockInfoVer is not recognized (>2)",
                            "(Error) CWattmodeTable::SetDCLK() mode = 1, clock = 2 requested but "
                            "NonClockInfoVer is not recognized (>2)"));
}

TEST(WattmodeValues, TheMemoryClocksComeFromTheVddcOnMemoryClockTable)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(5));
    std::vector<std::uint32_t> list{1, 2, 3};
    EXPECT_EQ(table.GetMclkList(list), 2u);
    EXPECT_THAT(list, ElementsAre(15050, 75050));

    sim::WattmodeTableLayout small = StandardLayout(5);
    small.headerSize = 46;
    small.vddcOnMemoryClock.reset();
    small.tdpLimit = 0;
    const std::vector<std::uint8_t> header46 = sim::WattmodeTableBytes(small);
    ASSERT_TRUE(table.ImportWattmodeTable(header46.data()));
    EXPECT_EQ(table.GetMclkList(list), 0u);
    EXPECT_THAT(list, IsEmpty());
    small.headerSize = 66;
    const std::vector<std::uint8_t> header66 = sim::WattmodeTableBytes(small);
    ASSERT_TRUE(table.ImportWattmodeTable(header66.data()));
    EXPECT_EQ(table.GetMclkList(list), 0u);
    EXPECT_THAT(LogLines("::GetMclkList() -"),
                ElementsAre("(Debug) CWattmodeTable::GetMclkList() - Table size is less than "
                            "VANTA_WMLIB_WATTMODETABLE4.",
                            "(Debug) CWattmodeTable::GetMclkList() - VddcDependencyOnMCLK is not "
                            "defined."));
}

TEST(WattmodeValues, TheTdpLimitNeedsAHeaderOf88Bytes)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(5));
    std::uint32_t limit = 7;
    EXPECT_TRUE(table.GetTDPLimit(&limit));
    EXPECT_EQ(limit, 150u);
    sim::WattmodeTableLayout layout = StandardLayout(5);
    layout.headerSize = 87;
    layout.tdpLimit = 0;
    const std::vector<std::uint8_t> header87 = sim::WattmodeTableBytes(layout);
    ASSERT_TRUE(table.ImportWattmodeTable(header87.data()));
    EXPECT_FALSE(table.GetTDPLimit(&limit));
    EXPECT_EQ(limit, 0u);
    std::uint16_t states = 0;
    EXPECT_TRUE(table.GetNumDPMStates(7, &states));
    EXPECT_EQ(states, 3u);
}

}  // namespace
}  // namespace pravik::test
