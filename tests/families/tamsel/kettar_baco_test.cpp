// Bus-active-chip-off of a simulated Kettar GPU: the entry, what answers while the chip is off,
// the exit with its check of the bus interface, and the failures of each step.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "pravik/device/controls/baco_control.h"
#include "pravik/platform/sim/blocks/handshake.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using sim::Handshake;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Read through the device while the chip is off. Unlike register 6212 it must still answer then.
constexpr std::uint32_t kBusControl = 5393;
// An index into the port registers, a separate space from the indexed registers that PokeIndex
// reaches.
constexpr std::uint32_t kLinkControl = 0xA0;
const sim::PciLocation kGpu{0, 1, 0, 0};

// A Kettar board that can enter BACO, with its I/O BAR and a link word in configuration space.
CBacoControl& Baco()
{
    CBacoControl* control = TamselBoard::Device().GetBacoControl();
    // The device may have no control, as the board cases below show. Throwing makes the calling
    // test fail with a message instead of dereferencing null.
    if (control == nullptr) {
        throw std::logic_error("no BACO control");
    }
    return *control;
}

std::uint32_t ConfigDword(std::uint16_t offset)
{
    // Reads the simulated configuration space directly, without going through the control under
    // test.
    return sim::ActiveMachine()->Pci().Read(kGpu, offset, 4);
}

TEST(KettarBaco, EntryPowersTheChipOffAndTheExitBringsItBackWithItsBusInterface)
{
    ASSERT_NE(KettarBacoBoard().Start(), 0u);
    // A recognisable value planted before the entry, because the entry is where the control saves
    // it. The exit below must bring back 0x77 after the register was zeroed.
    TamselBoard::Registers().PortRegisters().Write(kLinkControl, 0x77);
    TamselBoard::Registers().PokeIndex(7068, 0x1);  // display controller 0 running

    EXPECT_TRUE(Baco().Enable());
    EXPECT_TRUE(Baco().Status());
    EXPECT_TRUE(TamselBoard::Registers().ChipPower().Off());
    EXPECT_TRUE(LogLines("(Error) CKettarBacoControl").empty());
    // Request, handshake, isolation and clock switch; the power-off request last.
    EXPECT_EQ(RegisterWrites(kBacoControl), (std::vector<std::uint32_t>{0x20, 0xA3, 0xA3, 0xAB}));
    // One write in all: the 0x1 planted above is missing from the list, so PokeIndex sets a
    // register without being recorded as a write.
    EXPECT_EQ(RegisterWrites(7068), std::vector<std::uint32_t>{0x300})
        << "display controller 0 stopped";
    // The entry leaves its marker in configuration space. The port read checked below returns the
    // same value, which ties the two paths together.
    EXPECT_EQ(ConfigDword(kConfigMarker), 0xDEADBEEFu);
    // Offset 4 is the PCI command register; its low three bits must all be set for the chip to
    // answer on the bus.
    EXPECT_EQ(ConfigDword(0x04) & 0x7, 0x7u) << "I/O, memory and bus master decode";
    EXPECT_EQ(TamselBoard::Device().MMRegRead32(kBusControl), 0x3F100u)
        << "the bus interface stays powered";
    // Zero is what the simulated chip returns for a register that has lost power, so this tells
    // the chip's own registers from those of the bus interface.
    EXPECT_EQ(TamselBoard::Device().MMRegRead32(6212), 0u) << "the chip's registers do not answer";
    EXPECT_EQ(TraceLines("PORT_READ port=0xE034 width=4 affinity=0x1 -> data=0xDEADBEEF").size(),
              1u)
        << "the PCIe pair through the I/O ports";

    TamselBoard::Registers().PortRegisters().Write(kLinkControl, 0);  // lost while the chip was off
    EXPECT_TRUE(Baco().DisableWithChipInit());
    EXPECT_FALSE(Baco().Status());
    EXPECT_FALSE(TamselBoard::Registers().ChipPower().Off());
    EXPECT_EQ(TamselBoard::Registers().PortRegisters().Read(kLinkControl), 0x77u)
        << "the saved link control";
    // A configuration word the test never writes itself; it must read as the board defines it once
    // the chip is back.
    EXPECT_EQ(ConfigDword(kTamselConfigLink), 0x1234u);
    EXPECT_TRUE(LogLines("(Error) CKettarBacoControl").empty());
}

TEST(KettarBaco, AnExitFindsABusInterfaceRegisterThatChanged)
{
    ASSERT_NE(KettarBacoBoard().Start(), 0u);
    ASSERT_TRUE(Baco().Enable());
    // 5371 is 0x14FB, the index in the expected line. It is changed between entry and exit, so the
    // value found on the way out (0x5B) differs from the one expected (0x5A) in bit 0.
    TamselBoard::Registers().PokeIndex(5371, 0x5B);
    // The check reports after the chip has been brought back, so a false result does not mean that
    // the chip is still in BACO. Callers have to ask Status() for that.
    EXPECT_FALSE(Baco().DisableWithChipInit());
    EXPECT_FALSE(Baco().Status()) << "the chip left BACO all the same";
    EXPECT_EQ(
        LogLines(
            "(Error) CKettarBacoControl::DisableWithChipInit() - register 0x14fb = 0x0000005b, "
            "expected 0x0000005a")
            .size(),
        1u);
}

// A step of the entry that fails, and the Error line it leaves.
struct EntryFault {
    // Also the suffix of the generated test name, so it has to be unique and made of letters,
    // digits or underscores.
    const char* name;
    // Changes the board before it starts. May be empty.
    std::function<void(TamselBoard&)> board;
    // Plants the fault in the running machine, after the start and before the entry. May be empty.
    std::function<void()> arm;
    // The text after the "Enable() - " prefix of the Error line.
    const char* error;
    // Only a test while the chip was off failed: it stays in BACO.
    bool stillOff;
    // The SPLL's status goes to the standard error stream.
    bool spllLine;
};

// GoogleTest finds this by argument lookup and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const EntryFault& fault, std::ostream* out)
{
    *out << fault.name;
}

class KettarBacoEntry : public testing::TestWithParam<EntryFault> {};

TEST_P(KettarBacoEntry, FailsWithItsLine)
{
    const EntryFault& fault = GetParam();
    TamselBoard board = KettarBacoBoard();
    // A {} in the table makes an empty std::function, and calling one throws
    // std::bad_function_call, hence the test here and for arm.
    if (fault.board) {
        fault.board(board);
    }
    ASSERT_NE(board.Start(), 0u);
    // Armed after Start() so that the start-up itself runs without the fault and the entry is the
    // first to meet it.
    if (fault.arm) {
        fault.arm();
    }
    // Captures the entry's output alone. GetCapturedStderr() has to follow, since it ends the
    // capture.
    CaptureStderr();
    EXPECT_FALSE(Baco().Enable());
    const std::string errors = GetCapturedStderr();
    EXPECT_EQ(LogLines(std::string("(Error) CKettarBacoControl::Enable() - ") + fault.error).size(),
              1u);
    // Status() is the control's view and ChipPower() the simulator's; they must agree whether a
    // failed entry was undone or left the chip off.
    EXPECT_EQ(Baco().Status(), fault.stillOff);
    EXPECT_EQ(TamselBoard::Registers().ChipPower().Off(), fault.stillOff);
    // The tests of a powered-off chip write register 6212. If the entry fails with the chip still
    // on, those writes would hit live registers, so none may appear.
    if (!fault.stillOff) {
        EXPECT_TRUE(RegisterWrites(6212).empty())
            << "no tests of a chip that is off on a live chip";
    }
    // Compares both ways: the SPLL case must print the status, and the other cases must not.
    EXPECT_EQ(errors.find("CG_SPLL_STATUS = 0x") != std::string::npos, fault.spllLine) << errors;
}

void NeverAcknowledged(Handshake& handshake)
{
    handshake.SetFault(Handshake::Fault::kNever);
}

// Three cases break a step that the entry waits for or checks, through arm. NoIOPorts changes the
// board instead: the chip does switch off, and the access through the ports fails afterwards,
// which is why this case alone expects stillOff.
INSTANTIATE_TEST_SUITE_P(
    Faults, KettarBacoEntry,
    testing::Values(
        EntryFault{"DisplayBlockNeverIdles",
                   {},
                   [] { NeverAcknowledged(TamselBoard::Registers().DisplayIdle()); },
                   "Timed out waiting for the display block",
                   false,
                   false},
        EntryFault{"SpllNeverLocks",
                   {},
                   [] { NeverAcknowledged(TamselBoard::Registers().SpllStatus()); },
                   "Timed out waiting for PLL status",
                   false,
                   true},
        EntryFault{"ChipNeverPowersOff",
                   {},
                   [] { TamselBoard::Registers().ChipPower().SetFault(Handshake::Fault::kNever); },
                   "Incorrect BACO_MODE",
                   false,
                   false},
        EntryFault{"NoIOPorts",
                   [](TamselBoard& b) { b.ioBar = false; },
                   {},
                   "register access through the I/O ports failed while in BACO",
                   true,
                   false}),
    [](const testing::TestParamInfo<EntryFault>& param) { return std::string(param.param.name); });

TEST(KettarBaco, AMarkerThatDoesNotHoldStopsTheEntryBeforeTheDisplayOrClocks)
{
    TamselBoard board = KettarBacoBoard();
    // Writes to the marker's offset do not stick, so the value read back differs from the one
    // written and the entry stops at its first test.
    board.readOnlyConfig = {kConfigMarker};
    ASSERT_NE(board.Start(), 0u);
    EXPECT_FALSE(Baco().Enable());
    EXPECT_EQ(
        LogLines("(Error) CKettarBacoControl::Enable() - bus interface test before entry failed")
            .size(),
        1u);
    // No write at all to these registers, the BACO control included: the entry has to give up
    // before it changes anything that would need undoing.
    EXPECT_TRUE(RegisterWrites(6498).empty());
    EXPECT_TRUE(RegisterWrites(385).empty());
    EXPECT_TRUE(RegisterWrites(kBacoControl).empty());
}

TEST(KettarBaco, AnExitThatTheChipIgnoresFails)
{
    ASSERT_NE(KettarBacoBoard().Start(), 0u);
    ASSERT_TRUE(Baco().Enable());
    // Armed after a successful entry, so the chip is off and stays there. The exit must report the
    // failure, and Status() must go on telling the truth.
    TamselBoard::Registers().ChipPower().SetFault(Handshake::Fault::kStuck);
    EXPECT_FALSE(Baco().Disable());
    EXPECT_EQ(LogLines("(Error) CKettarBacoControl::Disable() - Incorrect BACO_MODE").size(), 1u);
    EXPECT_TRUE(Baco().Status());
}

struct BoardCase {
    // Suffix of the generated test name.
    const char* name;
    std::uint16_t deviceId;
    const char* capable;  // 5375
    const char* strap;    // 5397
    // Whether the device still has a BACO control after its start.
    bool control;
};

// Shows the case name in failure messages, as for EntryFault.
void PrintTo(const BoardCase& test, std::ostream* out)
{
    *out << test.name;
}

class KettarBacoBoards : public testing::TestWithParam<BoardCase> {};

TEST_P(KettarBacoBoards, OnlyCapableKettarAndVimbleBoardsKeepTheControl)
{
    const BoardCase& test = GetParam();
    TamselBoard board(test.deviceId);
    // Both registers are set before the start because the device decides there whether to keep the
    // control.
    board.registers = {{"5375", test.capable}, {"5397", test.strap}};
    ASSERT_NE(board.Start(), 0u);
    EXPECT_EQ(TamselBoard::Device().GetBacoControl() != nullptr, test.control);
    // Orlin has no control either, but nothing was deleted, so the line must be missing.
    // KettarNotCapable gives true and expects one line; Vimble keeps its control and expects none.
    const bool deleted = test.deviceId != kOrlinId && !test.control;
    EXPECT_EQ(
        LogLines("CTamselGraphicsDevice:: This board does not support BACO. Delete BACO class.")
            .size(),
        deleted ? 1u : 0u);
}

// The two Kettar failures each break one condition. 0x7FFFFFFF has every bit but 31 set, so bit 31
// alone decides the capability; the other case clears the strap and leaves bit 31 set. Orlin meets
// both conditions and still gets no control.
INSTANTIATE_TEST_SUITE_P(
    Boards, KettarBacoBoards,
    testing::Values(BoardCase{"Kettar", kKettarId, "0x80000000", "0x1", true},
                    BoardCase{"Vimble", kVimbleId, "0x80000000", "0x1", true},
                    BoardCase{"KettarWithoutTheStrap", kKettarId, "0x80000000", "0x0", false},
                    BoardCase{"KettarNotCapable", kKettarId, "0x7FFFFFFF", "0x1", false},
                    BoardCase{"Orlin", kOrlinId, "0x80000000", "0x1", false}),
    [](const testing::TestParamInfo<BoardCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace pravik::test
