// The SVI2 voltage control on a simulated Varrow board: the video BIOS objects that make it
// detect, the VID commands and telemetry through the SMU's indirect registers, the busy bit's
// bound, the driver-side voltage control it forwards to, the LTC2635 memory rails, and the
// potentiometer that is never found, reached by the exports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pravik/board/svid2_voltage_control.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/frame/pravik_voltage.h"
#include "pravik/platform/sim/blocks/svi2_registers.h"
#include "pravik/platform/sim/i2c/ad5274_potentiometer.h"
#include "pravik/platform/sim/i2c/ltc2635_dac.h"
#include "pravik/platform/sim/vbios/voltage_tables.h"
#include "tests/board/board_fixture.h"
#include "tests/support/refusing_controls.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using sim::Svi2Interface;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint16_t kVarrowSvid2Id = 0x6641;
// The SMU registers are reached through this pair: the register number goes into the index, then
// the value passes through the data register. Both are dword indices.
constexpr std::uint32_t kSmuIndex = 0x82;
constexpr std::uint32_t kSmuData = 0x83;

// What the driver's power management answers, and the volts its voltage control was asked for.
struct DriverSide {
    bool dpmEnabled = false;
    std::vector<double> vddcSets;
    std::vector<double> vddciSets;
};
// The state lives as long as the process and is not reset when a board starts, so a test that
// turns DPM on has to turn it off again for those that follow.
DriverSide& DriverSideState()
{
    static DriverSide driver;
    return driver;
}

// Everything but the DPM question keeps the refusing behaviour of the base class.
class CDriverWattmode : public CRefusingWattmodeControl {
public:
    using CRefusingWattmodeControl::CRefusingWattmodeControl;
    bool IsDPMEnabled(std::uint32_t /*domain*/) override { return DriverSideState().dpmEnabled; }
};

// This stands in for the driver's voltage control and records each request, so a test can see what
// was forwarded and in what order.
class CDriverVoltage : public CVoltageControl {
public:
    explicit CDriverVoltage(CGraphicsDevice* device) : CVoltageControl(device)
    {
        VDDCSupported = true;
    }
    bool SetVDDC(double volts) override
    {
        DriverSideState().vddcSets.push_back(volts);
        return true;
    }
    bool SetVDDCI(double volts) override
    {
        DriverSideState().vddciSets.push_back(volts);
        return true;
    }
};

// A Varrow board of the test family whose SMU indirect space is the pair at dwords 0x82/0x83;
// its hardware voltage control is the SVI2 control when that detects, as the Varrow getter
// keeps it.
class CSvi2TestDevice : public CRegisterTestDevice {
public:
    using CRegisterTestDevice::CRegisterTestDevice;

    std::uint32_t SMUINDConfigRegRead32(std::uint32_t reg) override
    {
        // The index must be written immediately before the data access, since any other indirect
        // access in between would select a different register.
        MMRegWrite32(kSmuIndex, reg);
        return MMRegRead32(kSmuData);
    }
    void SMUINDConfigRegWrite32(std::uint32_t reg, std::uint32_t value) override
    {
        MMRegWrite32(kSmuIndex, reg);
        MMRegWrite32(kSmuData, value);
    }
    CWattmodeControl* GetWattmodeControl() override { return &m_Wattmode; }
    CVoltageControl* GetWattmodeVoltageControl() override { return &m_DriverVoltage; }
    // The control is made on first use and kept. If detection fails it is dropped and the caller
    // gets a null pointer, so the next call tries the detection again.
    CVoltageControl* GetVoltageControl() override
    {
        if (m_Svi2Control == nullptr) {
            m_Svi2Control = std::make_unique<CSVID2VoltageControl>(this);
            if (!m_Svi2Control->Detect()) {
                m_Svi2Control.reset();
            }
        }
        return m_Svi2Control.get();
    }

private:
    // Members are destroyed in reverse order, so the SVI2 control goes before the two driver
    // controls that it asks and forwards to.
    CDriverWattmode m_Wattmode{this};
    CDriverVoltage m_DriverVoltage{this};
    std::unique_ptr<CSVID2VoltageControl> m_Svi2Control;
};

// The object is eight bytes long, and its third byte holds that length. The first byte is the
// rail, 1 for VDDC and 4 for VDDCI; the second is the mode, where 7 is the one that makes the
// control detect.
std::vector<std::uint8_t> Svi2Object(std::uint8_t type, std::uint8_t mode = 7)
{
    return {type, mode, 8, 0, 0, 0, 0, 0};
}

struct Svi2Board {
    std::string boardCode = "C999";
    std::vector<std::vector<std::uint8_t>> objects = {Svi2Object(1), Svi2Object(4)};
    std::map<std::uint32_t, std::vector<nlohmann::json>> lines;
};

// The pointer is returned by reference so that StartSvi2Board can set it. It is null until then,
// and each new board replaces it, so an interface taken from an earlier board must not be kept.
sim::Svi2Registers*& Svi2Block()
{
    static sim::Svi2Registers* block = nullptr;
    return block;
}

// Starts the board with the SMU's SVI2 registers on its GPU.
CGraphicsDevice& StartSvi2Board(const Svi2Board& setup = Svi2Board{})
{
    BoardSetup board;
    board.deviceId = kVarrowSvid2Id;
    board.boardCode = setup.boardCode;
    board.voltageObjects = setup.objects;
    board.lines = setup.lines;
    CGraphicsDevice& device = StartBoard(board, "", CreateFamilyDevice<CSvi2TestDevice>);
    // The block goes onto the GPU that StartBoard has just created, and its registers are given as
    // byte offsets, hence the factor of 4.
    Svi2Block() = &GpuOn().AddBlock<sim::Svi2Registers>(kSmuIndex * 4, kSmuData * 4);
    return device;
}

Svi2Interface& Svi2()
{
    return Svi2Block()->Interface();
}

// The control works on the device passed in, which has to outlive it. A failed detection is
// reported, but the control is returned all the same.
std::unique_ptr<CSVID2VoltageControl> DetectedControl(CGraphicsDevice& device)
{
    auto control = std::make_unique<CSVID2VoltageControl>(&device);
    EXPECT_TRUE(control->Detect());
    return control;
}

TEST(SVID2VoltageControl, SVI2ObjectsDetectItAndNameTheirRails)
{
    CGraphicsDevice& device = StartSvi2Board();
    auto control = DetectedControl(device);
    EXPECT_TRUE(control->HasVoltageDeviceType12());
    EXPECT_TRUE(control->VDDCSupported);
    EXPECT_TRUE(control->VDDCISupported);
    EXPECT_FALSE(control->MVDDCSupported);
    EXPECT_FALSE(control->MVDDQSupported);
    // There is one line for each of the two objects.
    EXPECT_THAT(LogLines("ucVoltageMode"),
                ElementsAre("(Debug) ucVoltageMode  = 0x7", "(Debug) ucVoltageMode  = 0x7"));
}

TEST(SVID2VoltageControl, ObjectsOfOtherModesDoNot)
{
    Svi2Board board;
    // The rail is the same VDDC as before and only the mode differs, so it is the mode that
    // decides.
    board.objects = {Svi2Object(1, 3)};
    CGraphicsDevice& device = StartSvi2Board(board);
    CSVID2VoltageControl control(&device);
    EXPECT_FALSE(control.Detect());
    EXPECT_FALSE(control.HasVoltageDeviceType12());
    EXPECT_FALSE(control.VDDCSupported);
}

// The VID is compared only for accepted requests; for the others it is a filler.
struct Svid2SetCase {
    double volts;
    bool accepted;
    std::uint32_t vid;
};

class SVI2Set : public testing::TestWithParam<Svid2SetCase> {};

// VID = (1.55 - volts + 0.00312) / 0.00625, for 0.55 < volts <= 1.55.
TEST_P(SVI2Set, SendsTheNearestVidOfRequestsInRange)
{
    CGraphicsDevice& device = StartSvi2Board();
    auto control = DetectedControl(device);
    const std::size_t mark = TraceMark();
    EXPECT_EQ(control->SetVDDC(GetParam().volts), GetParam().accepted);
    if (!GetParam().accepted) {
        // A refused request must not even write the index register.
        EXPECT_THAT(RegisterWritesSince(mark), IsEmpty());
        return;
    }
    EXPECT_EQ(Svi2().VDDCVid(), GetParam().vid);
    // The read-back gives the step that was sent, not the request: 0.5503 V becomes VID 160, which
    // reads as 0.55 V.
    EXPECT_DOUBLE_EQ(control->GetVDDC(), 1.55 - 0.00625 * GetParam().vid);
}

// The added 0.00312 is just under half a step, so cutting off the fraction rounds to the nearest
// VID: for 1.0 V, 0.55312 / 0.00625 = 88.4992 gives 88. The lower limit itself is refused,
// although 0.5503 V just above it is accepted.
INSTANTIATE_TEST_SUITE_P(
    Volts, SVI2Set,
    testing::Values(Svid2SetCase{1.55, true, 0}, Svid2SetCase{1.0, true, 88},
                    Svid2SetCase{1.05, true, 80}, Svid2SetCase{0.5503, true, 160},
                    Svid2SetCase{0.55, false, 0}, Svid2SetCase{1.56, false, 0},
                    Svid2SetCase{-1.0, false, 0},
                    Svid2SetCase{std::numeric_limits<double>::quiet_NaN(), false, 0}));

TEST(SVID2VoltageControl, TheCommandKeepsItsOtherBitsAndSelectsThePlane)
{
    CGraphicsDevice& device = StartSvi2Board();
    auto control = DetectedControl(device);
    // The preset has high bits that must stay and 0x200, which the command must clear.
    Svi2().Write(Svi2Interface::kCommand, 0xF0000200);
    ASSERT_TRUE(control->SetVDDC(1.0));
    // The low byte is the VID, 0x58 = 88. Bit 8 (0x100) selects the plane: set for VDDC here,
    // clear for VDDCI below. 0x400 is set in both commands.
    EXPECT_EQ(Svi2().Read(Svi2Interface::kCommand), 0xF0000558u);
    ASSERT_TRUE(control->SetVDDCI(1.05));
    EXPECT_EQ(Svi2().Read(Svi2Interface::kCommand), 0xF0000450u);
    EXPECT_EQ(Svi2().VDDCIVid(), 80);
    // Setting VDDCI must leave the VID of the VDDC plane as it was.
    EXPECT_EQ(Svi2().VDDCVid(), 88);
}

TEST(SVID2VoltageControl, TelemetryGivesEachPlanesVoltsAndCurrent)
{
    CGraphicsDevice& device = StartSvi2Board();
    auto control = DetectedControl(device);
    // VID 0x50 is 80 steps, so 1.55 - 80 * 0.00625 = 1.05 V; 0x40 is 64 steps, so 1.15 V.
    Svi2().SetVids(0x50, 0x40);
    // 0x1FF is the largest nine-bit value, so a reader with a narrower mask would not return 511.
    Svi2().SetCurrents(0x1FF, 37);
    Svi2().SetBusyReads(5);
    Svi2().Write(Svi2Interface::kTelemetryControl, 0x2);
    EXPECT_DOUBLE_EQ(control->GetVDDC(), 1.05);
    // The preset 0x2 becomes 0x1, so the two-bit field is replaced; setting bits on top of the old
    // ones would give 0x3.
    EXPECT_EQ(Svi2().Read(Svi2Interface::kTelemetryControl) & 0x3, 0x1u);
    EXPECT_DOUBLE_EQ(control->GetVDDCI(), 1.15);
    EXPECT_EQ(control->GetVDDCCurrent(), 511.0);
    EXPECT_EQ(control->GetVDDCICurrent(), 37.0);
}

TEST(SVID2VoltageControl, ABusyBitHeldForGoodEndsEachWaitWithATimeOut)
{
    CGraphicsDevice& device = StartSvi2Board();
    auto control = DetectedControl(device);
    Svi2().SetVids(0x50, 0x50);
    Svi2().SetStuckBusy(true);
    const std::size_t mark = TraceMark();
    // The telemetry still holds a VID for 1.05 V, but after a time-out the answer is 0.0 and not a
    // value that may be out of date.
    EXPECT_EQ(control->GetVDDC(), 0.0);
    // The status read and 1000 re-reads, each an index write and a data read.
    EXPECT_EQ(TraceSince(mark, "READ").size(), 1u + 1 + 1000);
    EXPECT_FALSE(control->SetVDDCI(1.0));
    // The command goes out before the wait, so a set that returns false after a time-out may still
    // have changed the rail: 1.0 V is VID 88.
    EXPECT_EQ(Svi2().VDDCIVid(), 88);
    EXPECT_THAT(
        LogLines("timeout"),
        ElementsAre(
            "(Error) CSVID2VoltageControl::GetVDDC() - timeout while polling pwr_svi2 status ",
            "(Error) CSVID2VoltageControl::SetVDDC() - timeout while polling pwr_svi2 status "));
    Svi2().SetStuckBusy(false);
    // Exactly 1000 busy reads still succeed, which pins the edge of the bound.
    Svi2().SetBusyReads(1000);
    EXPECT_TRUE(control->SetVDDC(1.2));
}

TEST(SVID2VoltageControl, ASetReachesTheDriversVoltageControlOnceDPMRuns)
{
    CGraphicsDevice& device = StartSvi2Board();
    auto control = DetectedControl(device);
    ASSERT_TRUE(control->SetVDDC(1.1));
    EXPECT_THAT(DriverSideState().vddcSets, IsEmpty());
    DriverSideState().dpmEnabled = true;
    ASSERT_TRUE(control->SetVDDC(1.2));
    DriverSideState().dpmEnabled = false;
    // DPM is off again, yet this request is forwarded: having been seen running once is enough,
    // and only the 1.1 V from before that is absent from the list.
    ASSERT_TRUE(control->SetVDDC(1.25));
    ASSERT_TRUE(control->SetVDDCI(1.0));
    EXPECT_THAT(DriverSideState().vddcSets, ElementsAre(1.2, 1.25));
    // VDDCI requests are not passed on, even after DPM has been seen running.
    EXPECT_THAT(DriverSideState().vddciSets, IsEmpty());
}

TEST(SVID2VoltageControl, ListsOneHundredTwentyEightLevelsOfTheCoreRails)
{
    CGraphicsDevice& device = StartSvi2Board();
    auto control = DetectedControl(device);
    std::array<std::uint32_t, 255> list{};
    std::uint32_t count = 0;
    ASSERT_TRUE(control->GetVoltageList(list.data(), &count, 0));
    EXPECT_EQ(count, 128u);
    // The levels start at 312.5 mV and rise by 6.25 mV, with the fraction cut off: 318.75 becomes
    // 318, and entry 127 is 312.5 + 793.75 = 1106.25, which becomes 1106.
    EXPECT_THAT((std::array{list[0], list[1], list[2], list[127]}),
                ElementsAre(312u, 318u, 325u, 1106u));
    // The preset count shows that a refused rail leaves the caller's value alone.
    count = 7;
    EXPECT_FALSE(control->GetVoltageList(list.data(), &count, 2));
    EXPECT_FALSE(control->GetVoltageList(list.data(), &count, 3));
    EXPECT_EQ(count, 7u);
}

TEST(SVID2VoltageControl, TheLTC2635RowSetsTheMemoryRailsThroughTheDACs)
{
    Svi2Board board;
    board.boardCode = "C130";
    // The DAC at 0x20 serves MVDDC and the one at 0x22 serves MVDDQ.
    board.lines[8] = {Chip("ltc2635", 0x20, {{"volts", 1.5}}), Chip("ltc2635", 0x22)};
    CGraphicsDevice& device = StartSvi2Board(board);
    auto control = DetectedControl(device);
    EXPECT_TRUE(control->MVDDCSupported);
    EXPECT_TRUE(control->MVDDQSupported);
    const std::size_t mark = TraceMark();
    ASSERT_TRUE(control->SetMVDDC(1.0));
    // The DAC has 12 bits over 2.5 V: 1.0 / 2.5 * 4096 = 1638.4, cut to 1638 = 0x666. The code
    // goes out left-aligned, as 66 60, and the read-back is therefore slightly below 1.0 V.
    EXPECT_THAT(I2CWritesSince(mark), ElementsAre("line=8 S 20+ 1F+ 66+ 60+ P"));
    EXPECT_EQ(ChipOn<sim::Ltc2635Dac>(8, 0x20).Code(), 0x666);
    EXPECT_DOUBLE_EQ(control->GetMVDDC(), 1638 / 4096.0 * 2.5);
    ASSERT_TRUE(control->SetMVDDQ(1.25));
    EXPECT_EQ(ChipOn<sim::Ltc2635Dac>(8, 0x22).Code(), 2048);
    // 2.5 V would need code 4096, one more than 12 bits can hold. It is refused, not clamped, and
    // the code from the previous set stays.
    EXPECT_FALSE(control->SetMVDDQ(2.5));
    EXPECT_FALSE(control->SetMVDDQ(-0.1));
    EXPECT_EQ(ChipOn<sim::Ltc2635Dac>(8, 0x22).Code(), 2048);
}

TEST(SVID2VoltageControl, OtherVarrowBoardsWithoutAPotentiometerKeepNoMemoryRegulator)
{
    Svi2Board board;
    // A DAC answers at the right address, but this board code has no row for it, so its presence
    // alone must not give the rails a regulator.
    board.lines[8] = {Chip("ltc2635", 0x20)};
    CGraphicsDevice& device = StartSvi2Board(board);
    auto control = DetectedControl(device);
    // The mark is taken after detection, so the check at the end covers only the calls on the
    // memory rails.
    const std::size_t mark = TraceMark();
    EXPECT_FALSE(control->MVDDCSupported);
    EXPECT_FALSE(control->MVDDQSupported);
    EXPECT_EQ(control->GetMVDDC(), 0.0);
    EXPECT_FALSE(control->SetMVDDC(1.0));
    EXPECT_EQ(control->GetMVDDQ(), 0.0);
    EXPECT_FALSE(control->SetMVDDQ(1.0));
    EXPECT_THAT(I2CSince(mark), IsEmpty());
}

TEST(SVID2VoltageControl, ACopySharesTheMemoryRegulators)
{
    Svi2Board board;
    board.boardCode = "C130";
    board.lines[8] = {Chip("ltc2635", 0x20), Chip("ltc2635", 0x22)};
    CGraphicsDevice& device = StartSvi2Board(board);
    auto control = DetectedControl(device);
    std::unique_ptr<CSVID2VoltageControl> copy = control->Clone();
    EXPECT_TRUE(copy->Detect());
    EXPECT_TRUE(copy->HasVoltageDeviceType12());
    // The set through the copy reaches the same DAC: 0.5 / 2.5 * 4096 = 819.2, cut to 819.
    ASSERT_TRUE(copy->SetMVDDC(0.5));
    EXPECT_EQ(ChipOn<sim::Ltc2635Dac>(8, 0x20).Code(), 819);
}

constexpr std::uint32_t kMVDDC = 2;
constexpr std::uint32_t kMVDDQ = 3;
constexpr std::uint32_t kHardware = 1;
// The name is relative, so the table is written to and loaded from the working directory of the
// test.
constexpr const char* kTableFile = "mvdd_lookup.txt";

void WriteTable(const std::string& text)
{
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before the load opens it. Binary mode keeps the line ends as given.
    std::ofstream(kTableFile, std::ios::binary | std::ios::trunc) << text;
}

// The lookup file's reader and the choice of a code, which the potentiometer rails use.
using LookupTable = CSVID2VoltageControl::LookupTable;

std::vector<std::pair<int, double>> Entries(const LookupTable& table)
{
    std::vector<std::pair<int, double>> entries;
    for (const CSVID2VoltageControl::LookupEntry& entry : table) {
        // The code is stored as an int, so that a failed match prints it as a number and not as a
        // character.
        entries.emplace_back(entry.code, entry.volts);
    }
    return entries;
}

struct TableSetCase {
    double volts;
    // An empty code means that the voltage must be refused.
    std::optional<int> code;
};

// The nearest entry within the table's range; on a tie the lower one.
TEST(SVID2MemoryTable, ASetTakesTheCodeOfTheNearestEntry)
{
    const LookupTable table =
        CSVID2VoltageControl::ParseMVDDLookupTable("10 1.00\n20:1.25;\n30-1.50\n");
    ASSERT_THAT(Entries(table),
                ElementsAre(std::pair{10, 1.0}, std::pair{20, 1.25}, std::pair{30, 1.5}));
    // 1.125 lies exactly halfway between 1.0 and 1.25 and takes the lower entry, 10. 0.99 and 1.51
    // are only 0.01 V outside the table, yet they get no code instead of the one at the end.
    const TableSetCase cases[] = {
        {1.1, 10}, {1.2, 20},  {1.125, 10},          {1.5, 30},
        {1.0, 10}, {1.45, 30}, {0.99, std::nullopt}, {1.51, std::nullopt}};
    for (const TableSetCase& test : cases) {
        const std::optional<std::uint8_t> code =
            CSVID2VoltageControl::NearestCode(table, test.volts);
        EXPECT_EQ(code ? std::optional<int>(*code) : std::nullopt, test.code) << test.volts;
    }
    // An empty table has no range, so it has to be handled before a first or last entry is looked
    // at.
    EXPECT_EQ(CSVID2VoltageControl::NearestCode({}, 1.0), std::nullopt);
}

// Codes keep their low eight bits; the volts are held in single precision; a line longer than
// the reader's buffer goes on as the next line.
TEST(SVID2MemoryTable, LinesWithoutBothNumbersAddNothing)
{
    // The buffer ends between the 7 and the 1.3, so neither part has both numbers and the line
    // adds nothing.
    const std::string longLine = std::string(254, ' ') + "7 1.3\n";
    // The lines "40" and "1" must not be joined into one entry across the line end. Code 300 keeps
    // its low eight bits, 300 - 256 = 44. The entries stay in file order, with 1.75 V before 1.5
    // V.
    const LookupTable table = CSVID2VoltageControl::ParseMVDDLookupTable(
        "10 1.0\n\n40\n1\n" + longLine + "x 1.1\n41 volts\n300 1.75\n30 1.5\n");
    EXPECT_THAT(Entries(table),
                ElementsAre(std::pair{10, 1.0}, std::pair{44, static_cast<double>(1.75f)},
                            std::pair{30, 1.5}));
}

// An AD5274 at bus address 0x5C, where other chips answer too: the potentiometer is never found,
// so the memory rails keep no regulator, a lookup table changes nothing and the chip hears
// nothing.
TEST(SVID2VoltageControl, APotentiometerAtItsAddressIsNeverFoundNorWritten)
{
    Svi2Board board;
    board.lines[8] = {Chip("ad5274", 0x5C, {{"wiper", 20}})};
    StartSvi2Board(board);
    // The mark is taken before the handle is fetched and before any export runs, so the check for
    // silence at the end covers the load and the rail calls alike.
    const std::size_t mark = TraceMark();
    const DeviceHandle handle = HandleAt();
    WriteTable("10 1.00\n20 1.25\n");
    // Loading reports success even though no rail will use the table.
    EXPECT_EQ(PRAVIK_VCTF_LoadMVDDLookupTable(handle, kTableFile), PRAVIK_RESULT_OK);
    for (const std::uint32_t rail : {kMVDDC, kMVDDQ}) {
        // This adds the rail number to each failure message, since both rails run through the same
        // lines.
        SCOPED_TRACE(rail);
        std::uint32_t served = 0;
        EXPECT_EQ(PRAVIK_VCTF_QueryVoltageCap(handle, rail, kHardware, &served),
                  PRAVIK_RESULT_FAILED)
            << "no regulator serves the rail";
        double volts = 0.0;
        std::uint32_t used = 0;
        EXPECT_NE(PRAVIK_VCTF_GetVoltage(handle, &volts, rail, kHardware, &used), PRAVIK_RESULT_OK);
        EXPECT_NE(PRAVIK_VCTF_SetVoltage(handle, 1.0, rail, kHardware, &used), PRAVIK_RESULT_OK);
    }
    EXPECT_THAT(I2CSince(mark), IsEmpty());
    // The wiper still has the position it was created with.
    EXPECT_EQ(ChipOn<sim::Ad5274Potentiometer>(8, 0x5C).Wiper(), 20);
}

}  // namespace
}  // namespace pravik::test
