// The Ravo memory-controller control's pad and timing tuning through the memory-controller
// exports on a simulated Halvo board: the four copies of each pad register, the pad-update
// pulse, the range checks that come before any write, the automatic calibration and the
// impedance decoder.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pravik/device/controls/mc_control.h"
#include "tests/families/ravo/ravo_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using Writes = std::vector<std::uint32_t>;

// The bytes all differ and none is zero, so a pulse that disturbs bits outside 23:16 shows in the
// log.
constexpr std::uint32_t kPadUpdateStart = 0x12345678;
constexpr std::uint32_t kImpedanceControl = 2485;

// The pad-update start value is put in last and replaces any value a caller gives for that
// register, which the expected pulse relies on.
DeviceHandle StartTuningBoard(nlohmann::json registers = nlohmann::json::object())
{
    RavoBoard board;
    registers[std::to_string(kPadUpdate)] = kPadUpdateStart;
    board.registers = registers;
    return board.Start();
}

// The pad-update pulse: bits 23:16 of register 393 set, then cleared.
const Writes kPulse = {kPadUpdateStart | 0x00FF0000, kPadUpdateStart & 0xFF00FFFF};

TEST(RavoMcTuning, WriteDelaysAreRefusedWholeOrWrittenToAllCopiesAndPulsed)
{
    // The bits above the delay fields start set, so that the check further down can show that they
    // are kept.
    const DeviceHandle handle = StartTuningBoard({{"2506", 0xFFFFF000}});
    ASSERT_NE(handle, 0u);
    std::uint32_t tooLong = 8;
    std::uint32_t address = 3;
    EXPECT_EQ(PRAVIK_MC_SetWdly(handle, &tooLong, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr),
              PRAVIK_RESULT_FAILED);
    // The address delay is valid and the strobe delay is not; neither may be written, so the
    // checks have to be finished before the first write.
    EXPECT_EQ(PRAVIK_MC_SetWdly(handle, nullptr, &address, nullptr, nullptr, &tooLong, nullptr,
                                nullptr),
              PRAVIK_RESULT_FAILED);
    EXPECT_TRUE(RegisterWrites(2506).empty());
    EXPECT_TRUE(RegisterWrites(2520).empty());
    EXPECT_TRUE(RegisterWrites(kPadUpdate).empty());

    std::uint32_t data = 5;
    std::uint32_t command = 6;
    ASSERT_EQ(PRAVIK_MC_SetWdly(handle, nullptr, &address, &command, &data, nullptr, nullptr,
                                nullptr),
              PRAVIK_RESULT_OK);
    // A data delay of 5 is repeated in four three-bit fields: binary 101 four times is 0xB6D. The
    // copies sit at the first index and at 1, 34 and 35 above it.
    for (const std::uint32_t index : {2518u, 2519u, 2552u, 2553u}) {
        EXPECT_EQ(RegisterWrites(index), (Writes{0xB6D})) << index;
    }
    // Address and command share a register with the clock, in bits 8:6, 5:3 and 2:0. The clock was
    // passed as null, so its field keeps 0.
    for (const std::uint32_t index : {2506u, 2507u, 2540u, 2541u}) {
        EXPECT_EQ(RavoRegister(index) & 0x1FF, (3u << 6) | (6u << 3)) << index;
    }
    EXPECT_EQ(RavoRegister(2506) & 0xFFFFF000, 0xFFFFF000u);
    EXPECT_TRUE(RegisterWrites(2520).empty());
    // One pulse serves the whole call, not one per delay. It reads 0x12FF5678 and then 0x12005678:
    // the bits end cleared and do not return to their old 0x34.
    EXPECT_EQ(RegisterWrites(kPadUpdate), kPulse);

    std::uint32_t got[5] = {};
    ASSERT_EQ(PRAVIK_MC_GetWdly(handle, &got[0], &got[1], &got[2], &got[3], &got[4], nullptr,
                                nullptr),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(got[1], 3u);
    EXPECT_EQ(got[2], 6u);
    EXPECT_EQ(got[3], 5u);
}

TEST(RavoMcTuning, ReadAdjustFillsEveryByteOfItsOwnRegistersOnly)
{
    const DeviceHandle handle = StartTuningBoard();
    ASSERT_NE(handle, 0u);
    std::uint32_t qs1 = 0x12;
    ASSERT_EQ(PRAVIK_MC_SetAdj(handle, nullptr, &qs1, nullptr, nullptr), PRAVIK_RESULT_OK);
    for (const std::uint32_t index : {2502u, 2503u, 2536u, 2537u}) {
        // The one-byte value is repeated in the four bytes of the register.
        EXPECT_EQ(RegisterWrites(index), (Writes{0x12121212})) << index;
    }
    // Null arguments leave their registers unwritten: 2500 belongs to the first argument and 2504
    // to the third.
    EXPECT_TRUE(RegisterWrites(2500).empty());
    EXPECT_TRUE(RegisterWrites(2504).empty());
    EXPECT_EQ(RegisterWrites(kPadUpdate), kPulse);
    // Starting at 1 lets the expected 0 prove that the call stored a result.
    std::uint32_t madj = 1;
    std::uint32_t read = 0;
    ASSERT_EQ(PRAVIK_MC_GetAdj(handle, &madj, &read, nullptr, nullptr), PRAVIK_RESULT_OK);
    EXPECT_EQ(madj, 0u);
    EXPECT_EQ(read, 0x12u);
}

TEST(RavoMcTuning, StrengthIsWrittenTwiceAndReadFromTheFirstCopy)
{
    const DeviceHandle handle = StartTuningBoard({{"2459", 0xFF00F00F}, {"2460", 0x0000000F}});
    ASSERT_NE(handle, 0u);
    std::uint32_t clock = 0xAB;
    ASSERT_EQ(PRAVIK_MC_SetStr(handle, &clock, nullptr, nullptr, nullptr, nullptr),
              PRAVIK_RESULT_OK);
    // The code 0xAB lands in bits 11:4 and again in 23:16, and the remaining bits of 0xFF00F00F
    // stay as they were.
    EXPECT_EQ(RavoRegister(2459), 0xFFABFABFu);
    // The strength copies are spaced differently from the pad registers: they lie 1, 63 and 64
    // above the first.
    for (const std::uint32_t index : {2460u, 2522u, 2523u}) {
        EXPECT_EQ(RavoRegister(index) & 0x00FF0FF0, 0x00AB0AB0u) << index;
    }
    EXPECT_TRUE(RegisterWrites(2461).empty());
    // Setting a strength does not pulse the pad update, unlike write delays and read adjust.
    EXPECT_TRUE(RegisterWrites(kPadUpdate).empty());
    // Making the second copy differ shows which one the read uses: it must still return 0xAB from
    // 2459.
    RavoBoard::Registers().PokeIndex(2460, 0x00CD0CD0);
    std::uint32_t read = 0;
    ASSERT_EQ(PRAVIK_MC_GetStr(handle, &read, nullptr, nullptr, nullptr, nullptr),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(read, 0xABu);
}

// Each field lands in the four I/O pad copies of its group with the other bits kept.
struct PadFieldCase {
    const char* name;
    // The exports take their values at different argument positions, so each case wraps its own
    // call behind one common signature.
    std::function<ExportResult(DeviceHandle, std::uint32_t*)> set;
    std::function<ExportResult(DeviceHandle, std::uint32_t*)> get;
    std::uint32_t value;
    std::uint32_t registers[4];
    std::uint32_t mask;
    unsigned shift;
};

TEST(RavoMcTuning, PadFieldsReachTheirGroupsFourCopies)
{
    const PadFieldCase cases[] = {
        {"driver impedance of data",
         [](DeviceHandle h, std::uint32_t* v) {
             return PRAVIK_MC_SetDrv(h, nullptr, nullptr, nullptr, v, nullptr);
         },
         [](DeviceHandle h, std::uint32_t* v) {
             return PRAVIK_MC_GetDrv(h, nullptr, nullptr, nullptr, v, nullptr);
         },
         0x5A, {2512, 2513, 2546, 2547}, 0xFF, 8},
        {"driver duty of address",
         [](DeviceHandle h, std::uint32_t* v) {
             return PRAVIK_MC_SetDrvdc(h, nullptr, v, nullptr, nullptr, nullptr);
         },
         [](DeviceHandle h, std::uint32_t* v) {
             return PRAVIK_MC_GetDrvdc(h, nullptr, v, nullptr, nullptr, nullptr);
         },
         2, {2516, 2517, 2550, 2551}, 0x3, 18},
        {"receiver duty of strobe",
         [](DeviceHandle h, std::uint32_t* v) { return PRAVIK_MC_SetRcvdc(h, nullptr, v); },
         [](DeviceHandle h, std::uint32_t* v) { return PRAVIK_MC_GetRcvdc(h, nullptr, v); }, 1,
         {2514, 2515, 2548, 2549}, 0x3, 16},
        {"termination of data",
         [](DeviceHandle h, std::uint32_t* v) { return PRAVIK_MC_SetTerm(h, v, nullptr); },
         [](DeviceHandle h, std::uint32_t* v) { return PRAVIK_MC_GetTerm(h, v, nullptr); }, 0x3C,
         {2512, 2513, 2546, 2547}, 0xFF, 0},
    };
    const DeviceHandle handle = StartTuningBoard();
    ASSERT_NE(handle, 0u);
    for (const PadFieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::uint32_t index : c.registers) {
            // Two cases share the data registers, so the starting value is set anew for each; all
            // ones reveals any neighbouring bit that is lost.
            RavoBoard::Registers().PokeIndex(index, 0xFFFFFFFF);
        }
        std::uint32_t value = c.value;
        ASSERT_EQ(c.set(handle, &value), PRAVIK_RESULT_OK);
        for (const std::uint32_t index : c.registers) {
            // For the data impedance 0x5A this gives 0xFFFF5AFF, with only bits 15:8 changed.
            EXPECT_EQ(RavoRegister(index), ~(c.mask << c.shift) | (c.value << c.shift)) << index;
        }
        std::uint32_t read = 0;
        ASSERT_EQ(c.get(handle, &read), PRAVIK_RESULT_OK);
        EXPECT_EQ(read, c.value);
    }
    EXPECT_TRUE(RegisterWrites(kPadUpdate).empty());
}

TEST(RavoMcTuning, ReceiverDutyAndTerminationWriteTheStrobeFirst)
{
    const DeviceHandle handle = StartTuningBoard();
    ASSERT_NE(handle, 0u);
    std::uint32_t dq = 1;
    std::uint32_t qs = 2;
    // The two exports have the same signature and can share a loop; receiver duty runs first and
    // termination second.
    for (const auto& set : {PRAVIK_MC_SetRcvdc, PRAVIK_MC_SetTerm}) {
        ASSERT_EQ(set(handle, &dq, &qs), PRAVIK_RESULT_OK);
    }
    std::vector<std::uint32_t> groups;
    // The trace is used because it keeps writes to different registers in sequence, while
    // RegisterWrites looks at one register at a time.
    for (const std::string& line : TraceLines(" WRITE ")) {
        // Offset 0x2748 is index 2514, the first strobe copy, and 0x2740 is index 2512, the first
        // data copy. Following one copy per group is enough to show the order.
        if (line.find(" offset=0x2748 ") != std::string::npos) {
            groups.push_back(1);
        } else if (line.find(" offset=0x2740 ") != std::string::npos) {
            groups.push_back(0);
        }
    }
    EXPECT_EQ(groups, (std::vector<std::uint32_t>{1, 0, 1, 0}));
}

// Every value is checked before anything is written: a refused call leaves the registers alone.
TEST(RavoMcTuning, OutOfRangeValuesAndAllNullCallsAreRefused)
{
    const DeviceHandle handle = StartTuningBoard();
    ASSERT_NE(handle, 0u);
    std::uint32_t fine = 1;
    // The values 4 and 0x100 are the first ones that no longer fit a two-bit duty and a one-byte
    // code.
    std::uint32_t duty = 4;
    std::uint32_t code = 0x100;
    // In the first six calls a valid value comes before the bad one, so a control that wrote while
    // checking would leave a trace. In the next three the sole pointers given are trailing ones
    // that this family has no use for, so they count as all-null calls, like the rest.
    const std::function<ExportResult()> refused[] = {
        [&] { return PRAVIK_MC_SetAdj(handle, &fine, nullptr, &code, nullptr); },
        [&] { return PRAVIK_MC_SetRcvdc(handle, &fine, &duty); },
        [&] { return PRAVIK_MC_SetDrvdc(handle, &fine, nullptr, nullptr, nullptr, &duty); },
        [&] { return PRAVIK_MC_SetDrv(handle, &fine, nullptr, nullptr, &code, nullptr); },
        [&] { return PRAVIK_MC_SetStr(handle, &fine, nullptr, &code, nullptr, nullptr); },
        [&] { return PRAVIK_MC_SetTerm(handle, &fine, &code); },
        [&] { return PRAVIK_MC_SetAdj(handle, nullptr, nullptr, nullptr, &fine); },
        [&] { return PRAVIK_MC_GetAdj(handle, nullptr, nullptr, nullptr, &fine); },
        [&] {
            return PRAVIK_MC_GetWdly(handle, nullptr, nullptr, nullptr, nullptr, nullptr, &fine,
                                     &fine);
        },
        [&] { return PRAVIK_MC_GetAutocal(handle, nullptr, nullptr, nullptr, nullptr, nullptr); },
        [&] { return PRAVIK_MC_GetRcvdc(handle, nullptr, nullptr); },
        [&] { return PRAVIK_MC_SetDrvdc(handle, nullptr, nullptr, nullptr, nullptr, nullptr); },
        [&] { return PRAVIK_MC_GetDrv(handle, nullptr, nullptr, nullptr, nullptr, nullptr); },
        [&] { return PRAVIK_MC_SetStr(handle, nullptr, nullptr, nullptr, nullptr, nullptr); },
        [&] { return PRAVIK_MC_GetTerm(handle, nullptr, nullptr); },
    };
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        // The lambdas have no names, so the position in the array identifies a failing call.
        EXPECT_EQ(refused[i](), PRAVIK_RESULT_FAILED) << "call " << i;
    }
    for (std::uint32_t index = 2500; index <= 2555; ++index) {
        EXPECT_TRUE(RegisterWrites(index).empty()) << index;
    }
    EXPECT_TRUE(RegisterWrites(kPadUpdate).empty());
}

TEST(RavoMcTuning, ImpedanceCalibrationStopsOnlyWhenNoGroupCalibrates)
{
    // Strobe calibrates at start; the call switches clock, address, command and data.
    const DeviceHandle handle = StartTuningBoard({{"2485", 0x00000055}, {"2465", 0x1000}});
    ASSERT_NE(handle, 0u);
    // Clock, address and command are passed by value and take effect in each call. Data and strobe
    // go by pointer, and null leaves their mode as it is.
    std::uint32_t dataOff = 0;
    ASSERT_EQ(PRAVIK_MC_SetAutocal(handle, 0, 0, 0, &dataOff, nullptr), PRAVIK_RESULT_OK);
    // The strobe still calibrates, so the top three bits are set and the low bits, 0x55, are kept.
    EXPECT_EQ(RegisterWrites(kImpedanceControl), (Writes{0xE0000055}));
    // Switching off puts 2 in bits 13:12, where 1 means calibrating. Index 2526 is a later copy of
    // the data strength, 63 above 2463.
    for (const std::uint32_t index : {2459u, 2467u, 2461u, 2463u, 2526u}) {
        EXPECT_EQ(RavoRegister(index) & 0x3000, 0x2000u) << index;
    }
    EXPECT_EQ(RavoRegister(2465) & 0x3000, 0x1000u);

    std::uint32_t strobeOff = 0;
    ASSERT_EQ(PRAVIK_MC_SetAutocal(handle, 0, 0, 0, nullptr, &strobeOff), PRAVIK_RESULT_OK);
    // With the strobe off as well nothing calibrates any more. The call first writes the same
    // value as before and then a second one with bit 31 cleared.
    EXPECT_EQ(RegisterWrites(kImpedanceControl), (Writes{0xE0000055, 0xE0000055, 0x60000055}));
    // The nines cannot be mistaken for a result, so the zeros expected below must come from the
    // call.
    std::uint32_t got[5] = {9, 9, 9, 9, 9};
    ASSERT_EQ(PRAVIK_MC_GetAutocal(handle, &got[0], &got[1], &got[2], &got[3], &got[4]),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(std::vector<std::uint32_t>(got, got + 5), (std::vector<std::uint32_t>(5, 0)));

    ASSERT_EQ(PRAVIK_MC_SetAutocal(handle, 1, 0, 0, nullptr, nullptr), PRAVIK_RESULT_OK);
    // Turning a single group on again is enough to bring bit 31 back.
    EXPECT_EQ(RavoRegister(kImpedanceControl) >> 29, 0x7u);
    EXPECT_EQ(RavoRegister(2522) & 0x3000, 0x1000u);
}

// The p and n values are in ohms, and 0xFFFFFFFF stands for an open driver, the OPEN of the
// settings report.
struct DecodeCase {
    std::uint32_t code;
    std::uint32_t p;
    std::uint32_t n;
};

TEST(RavoMcTuning, ImpedanceCodesDecodeToOhmsPerNibble)
{
    const DeviceHandle handle = StartTuningBoard();
    ASSERT_NE(handle, 0u);
    // The low nibble gives p and the high one n. The values match resistors in parallel, 120 ohms
    // for bits 0 and 2 and 240 for bits 1 and 3: nibble 0xF gives 40, 5 gives 60 and 0xA gives
    // 120.
    const DecodeCase cases[] = {
        {0x0F, 40, 0xFFFFFFFF}, {0x21, 120, 240}, {0x00, 0xFFFFFFFF, 0xFFFFFFFF}, {0xA5, 60, 120},
    };
    for (const DecodeCase& c : cases) {
        std::uint32_t p = 0;
        std::uint32_t n = 0;
        ASSERT_EQ(PRAVIK_MC_DecodeDrv(handle, c.code, &p, &n), PRAVIK_RESULT_OK) << c.code;
        EXPECT_EQ(p, c.p) << c.code;
        EXPECT_EQ(n, c.n) << c.code;
        std::uint32_t termP = 0;
        std::uint32_t termN = 0;
        // Termination codes must decode exactly like driver codes, so the same table serves for
        // both.
        ASSERT_EQ(PRAVIK_MC_DecodeTerm(handle, c.code, &termP, &termN), PRAVIK_RESULT_OK);
        EXPECT_EQ(termP, c.p);
        EXPECT_EQ(termN, c.n);
    }
    // A code wider than one byte is refused, and the 7 shows that the output is not touched.
    std::uint32_t p = 7;
    std::uint32_t n = 7;
    EXPECT_EQ(PRAVIK_MC_DecodeDrv(handle, 0x100, &p, &n), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(p, 7u);
    CMcControl* control = RavoBoard::Device().GetMCControl();
    ASSERT_NE(control, nullptr);
    // Called directly, the decoder refuses when both outputs are null but accepts one null and
    // fills in the other.
    EXPECT_FALSE(control->DecodeDrv(0x21, nullptr, nullptr));
    EXPECT_TRUE(control->DecodeTerm(0x21, nullptr, &n));
    EXPECT_EQ(n, 240u);
}

TEST(RavoMcTuning, TheFamilysEmptyOperationsAnswerAsTheyShould)
{
    const DeviceHandle handle = StartTuningBoard();
    ASSERT_NE(handle, 0u);
    // These three succeed even with null for each pointer, unlike the all-null getters and setters
    // refused above; the two calls after them must fail.
    EXPECT_EQ(PRAVIK_MC_GetTRxoffset(handle, nullptr, nullptr, nullptr), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_MC_SetVref(handle, 0, nullptr, nullptr, nullptr, nullptr), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_MC_MiscFunctions(handle, 1, nullptr, nullptr), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_MC_Gddr5Functions(handle, 1, nullptr, nullptr), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MC_GetVrefInt(handle, nullptr, nullptr, nullptr, nullptr),
              PRAVIK_RESULT_FAILED);
}

}  // namespace
}  // namespace pravik::test
