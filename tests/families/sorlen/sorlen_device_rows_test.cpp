// The rows of the Sorlen device's construction order that other families' classes fill, on
// simulated Sorlen boards: the Ravo ROM control (flash behind the ROM controller, EEPROM on a
// DDC line), the Ravo display control, and the controls through the display driver.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/device/controls/wattmode_clock_control.h"
#include "pravik/device/controls/wattmode_voltage_control.h"
#include "pravik/families/shared/device/spi_ddc_rom_control.h"
#include "pravik/families/shared/display/display_status_control.h"
#include "pravik/families/sorlen/sorlen_wattmode_control.h"
#include "pravik/frame/pravik.h"
#include "tests/families/sorlen/sorlen_board.h"
#include "tests/support/hex_bytes.h"
#include "tests/support/power_state_table_fixture.h"
#include "tests/support/rom_storage_checks.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

TEST(SorlenRows, TheFlashAndTheDdcEepromAreReachedThroughTheRavoRomControl)
{
    SorlenBoard board(kIlvarId);
    // The two stores hold different contents, so the bytes read show which one answered.
    board.block = {{"rom_flash", FlashWithBytes()}, {"ddc_storage", EepromOnLine("0")}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_NE(dynamic_cast<CRavoRomControl*>(SorlenBoard::Device().GetRomControl()), nullptr);
    ExerciseFlash(handle, *SorlenBoard::Registers().RomStorage().Flash());
    ASSERT_EQ(PRAVIK_ROM_Select(handle, ROM_SEL_DDCSTORAGE, 0), PRAVIK_RESULT_OK);
    std::vector<std::uint8_t> bytes(256);
    // Passed by address, and set to the buffer's size before the read so that the request matches
    // the 256 bytes available.
    std::uint32_t length = 256;
    ASSERT_EQ(PRAVIK_ROM_Read(handle, 0, &length, bytes.data()), PRAVIK_RESULT_OK);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 3),
              (std::vector<std::uint8_t>{0x5A, 0x5B, 0x5C}));
}

TEST(SorlenRows, DisplayStatusItemsAreTheRavoStatusRegisters)
{
    SorlenBoard board(kHemroId);
    board.registers = {{"7501", "0x11"}, {"7502", "0x22"}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_NE(dynamic_cast<CRavoDisplayControl*>(SorlenBoard::Device().GetDisplayControl()),
              nullptr);
    std::uint32_t value = 0;
    // Item 0 maps to dword 7501 and item 1 to 7502.
    ASSERT_EQ(PRAVIK_DISPLAY_GetDebugStatus(handle, 0, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x11u);
    ASSERT_EQ(PRAVIK_DISPLAY_GetDebugStatus(handle, 1, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x22u);
    // A value that neither register holds, so a write by the failing call would show.
    value = 7;
    EXPECT_EQ(PRAVIK_DISPLAY_GetDebugStatus(handle, 3, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, 7u) << "a failed export writes nothing";
}

// The display driver's adapter at the GPU's location, handing over a copy of the table.
void StartWithDriver()
{
    // The table goes in twice, into the image as data table 15 and into the driver's adapter as
    // hex bytes. The image has to be changed before Machine() builds the description from it.
    SorlenBoard board;
    (*board.image)["dataTables"] = {{"15", PowerStateTable()}};
    nlohmann::json machine = board.Machine();
    // Board.Start() has no place for this entry, so the machine is extended and installed by hand
    // and the tool initialised directly. The adapter has index 2 while sitting on bus 1, so its
    // index does not have to equal the device's.
    machine["display_driver"] = {
        {"adapters",
         {{{"index", 2},
           {"bus", 1},
           {"power_states", {{"levels", 3}, {"table", HexBytes(PowerStateTable())}}}}}}};
    InstallTestMachine(machine);
    char errorText[256] = {};
    ASSERT_EQ(PRAVIK_Initialize(errorText), PRAVIK_RESULT_OK);
}

TEST(SorlenRows, WhereTheDriverRunsThePowerStatesItsClockAndVoltageControlsAreBuilt)
{
    StartWithDriver();
    CSorlenGraphicsDevice& device = SorlenBoard::Device();
    EXPECT_EQ(LogLines("CSorlenGraphicsDevice - wattmode via DPM supported").size(), 1u);
    // This line belongs to a start without the driver; its absence together with the line above
    // shows that the driver was found.
    EXPECT_TRUE(LogLines("Driver support not detected").empty());
    EXPECT_NE(dynamic_cast<CWattmodeClockControl*>(device.GetWattmodeClockControl()), nullptr);
    EXPECT_NE(dynamic_cast<CWattmodeVoltageControl*>(device.GetWattmodeVoltageControl()), nullptr);
    EXPECT_NE(dynamic_cast<CSorlenWattmodeControl*>(device.GetWattmodeControl()), nullptr);
}

// Counterpart of the test above: the clock and voltage controls depend on the driver and stay null
// without it, while the family's own wattmode control is built in both cases.
TEST(SorlenRows, WithoutTheDriverNoDriverControlIsBuilt)
{
    ASSERT_NE(SorlenBoard().Start(), 0u);
    CSorlenGraphicsDevice& device = SorlenBoard::Device();
    EXPECT_EQ(device.GetWattmodeClockControl(), nullptr);
    EXPECT_EQ(device.GetWattmodeVoltageControl(), nullptr);
    EXPECT_NE(dynamic_cast<CSorlenWattmodeControl*>(device.GetWattmodeControl()), nullptr);
    EXPECT_TRUE(LogLines("CSorlenGraphicsDevice - wattmode via DPM supported").empty());
}

}  // namespace
}  // namespace pravik::test
