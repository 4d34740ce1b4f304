// The Ravo ROM control through the ROM exports on simulated Ravo boards: the video
// BIOS flash behind the ROM controller's command engine and read port, identified, read,
// erased and programmed, the pins the controller takes over given back, and the EEPROM on a
// DDC line probed and read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "pravik/device/controls/rom_control.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/platform/sim/virtual_clock.h"
#include "tests/families/ravo/ravo_board.h"
#include "tests/support/rom_storage_checks.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kFlashPinsOf0x9400 = (1u << 19) | (1u << 10) | (1u << 9) | (1u << 8);
constexpr std::uint32_t kFlashPins = (1u << 22) | (1u << 10) | (1u << 9) | (1u << 8);

// The take-over's registers hold all ones at start, so what it clears shows.
nlohmann::json PinRegisters()
{
    return {{"1408", "0xFFFFFFFF"}, {"1409", "0xFFFFFFFF"}, {"1510", "0xFFFFFFFF"},
            {"1511", "0xFFFFFFFF"}, {"1512", "0xFFFFFFFF"}, {"390", "0xFFFFFFFF"},
            {"452", "0"}};
}

DeviceHandle StartRavoWithStorage(std::uint16_t deviceId = kHalvoId)
{
    RavoBoard board(deviceId);
    board.block = {{"rom_flash", FlashWithBytes()}, {"ddc_storage", EepromOnLine("1")}};
    board.registers = PinRegisters();
    return board.Start();
}

TEST(RavoRom, TheFlashIsIdentifiedReadErasedAndProgrammedOnARavoBoard)
{
    const DeviceHandle handle = StartRavoWithStorage(kDulmoId);
    ASSERT_NE(handle, 0u);
    ExerciseFlash(handle, *RavoBoard::Registers().RomStorage().Flash());
    // A status read: one command byte, one byte in.
    const std::vector<std::uint32_t> controls = RegisterWrites(1414);
    EXPECT_NE(std::find(controls.begin(), controls.end(), 0x00040001u), controls.end());
    // A page program: four command bytes, 256 out.
    EXPECT_NE(std::find(controls.begin(), controls.end(), 0x00030100u), controls.end());
    // The outermost release gave every pin register its value back.
    for (const std::uint32_t index : {1408u, 1409u, 1510u, 1511u, 1512u, 390u}) {
        EXPECT_EQ(RavoBoard::Registers().PeekIndex(index), 0xFFFFFFFFu) << index;
    }
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(452), 0u);
    const std::vector<std::uint32_t> pads = RegisterWrites(1511);
    EXPECT_EQ(pads.front(), ~kFlashPins);
}

TEST(RavoRom, TheEarlyChipsSelectTheFlashOnPin19)
{
    const DeviceHandle handle = StartRavoWithStorage(kHalvoId);
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_ROM_Select(handle, ROM_SEL_BIOSSTORAGE, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(1511).front(), ~kFlashPinsOf0x9400);
    EXPECT_EQ(RegisterWrites(1510).front(), ~kFlashPinsOf0x9400);
}

TEST(RavoRom, WrongIndicesAMissingEepromAndABusyEngineAreRefused)
{
    RavoBoard board(kDulmoId);
    board.block = {{"rom_flash", FlashWithBytes()},
                   {"ddc_storage", {{"0", {{"chips", nlohmann::json::array()}}}}}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_ROM_Select(handle, ROM_SEL_BIOSSTORAGE, 1), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_ROM_Select(handle, ROM_SEL_DDCSTORAGE, 3), PRAVIK_RESULT_FAILED);
    EXPECT_TRUE(RegisterWrites(1414).empty());
    EXPECT_EQ(PRAVIK_ROM_Select(handle, ROM_SEL_DDCSTORAGE, 0), PRAVIK_RESULT_FAILED)
        << "no EEPROM answers";

    // A busy engine moves nothing, so no part answers.
    RavoBoard::Registers().RomStorage().Controller()->SetBusy(true);
    EXPECT_EQ(PRAVIK_ROM_Select(handle, ROM_SEL_BIOSSTORAGE, 0), PRAVIK_RESULT_FAILED);
    std::uint32_t value = 0;
    EXPECT_EQ(PRAVIK_ROM_GetInfoVal(handle, ROM_INFOV_SIZE, &value), PRAVIK_RESULT_FAILED);
}

TEST(RavoRom, TheEepromOnADdcLineIsProbedAndReadWhole)
{
    const DeviceHandle handle = StartRavoWithStorage();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_ROM_Select(handle, ROM_SEL_DDCSTORAGE, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(InfoValue(handle, ROM_INFOV_SIZE), 256u);
    EXPECT_EQ(InfoValue(handle, ROM_INFOV_MINREADSIZE), 256u);
    std::vector<std::uint8_t> bytes(256);
    std::uint32_t length = 256;
    ASSERT_EQ(PRAVIK_ROM_Read(handle, 0, &length, bytes.data()), PRAVIK_RESULT_OK);
    EXPECT_EQ(bytes[0], 0x5A);
    EXPECT_EQ(bytes[2], 0x5C);
    EXPECT_EQ(bytes[3], 0xFF);
    // The line's pins are its own again.
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(8084) & 0x101u, 0u);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(8086) & 0x101u, 0u);
    EXPECT_FALSE(TraceLines("i2c ddc1 S A0+ 00+ Sr A1+").empty());
}

// A command the engine takes and never finishes costs the control's one-second time limit of
// virtual time and moves nothing; the engine is usable again once it works.
TEST(RavoRom, AnEngineThatNeverFinishesTimesOutAfterASecond)
{
    const DeviceHandle handle = StartRavoWithStorage(kDulmoId);
    ASSERT_NE(handle, 0u);
    sim::VirtualClock& clock = sim::ActiveMachine()->Clock();
    RavoBoard::Registers().RomStorage().Controller()->SetHung(true);
    const std::uint8_t readStatus = 0x05;
    std::uint8_t status = 0;
    const std::uint64_t start = clock.Now();
    EXPECT_EQ(
        RavoBoard::Device().GetRomControl()->SPITransfer(1, &readStatus, 0, nullptr, 1, &status),
        0u);
    const std::uint64_t elapsedMs = (clock.Now() - start) / (sim::VirtualClock::kFrequency / 1000);
    EXPECT_GE(elapsedMs, 1000u);
    EXPECT_LE(elapsedMs, 1002u);
    EXPECT_EQ(RegisterWrites(1414).back(), 0x00040001u) << "the command was started";
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(1415), 0u) << "the status is cleared after the wait";
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(1409), 0xFFFFFFFFu) << "the pins are given back";

    RavoBoard::Registers().RomStorage().Controller()->SetHung(false);
    EXPECT_EQ(PRAVIK_ROM_Select(handle, ROM_SEL_BIOSSTORAGE, 0), PRAVIK_RESULT_OK);
}

}  // namespace
}  // namespace pravik::test
