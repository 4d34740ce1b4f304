#pragma once

#include <cstdint>
#include <span>

class CGraphicsDevice;
class CWattmodeTable;
class CYadxWrapper;
struct sDriverIDInfo;

// What the controls that go through the display driver share: the driver's library for a device
// whose table came from the driver, the upload of the device's edited table, and table dumps.
namespace pravik::driverstates {

// The environment's display library when the record names the driver's adapter and its table
// came from the driver; null otherwise.
CYadxWrapper* DriverLibrary(const sDriverIDInfo& record);
// The device's power-state table; null with the Error line "<caller> - Failed to obtain
// Wattmode table instance!".
CWattmodeTable* DeviceTable(CGraphicsDevice* device, const char* caller);
// Sends the table's copy to the display driver (write flags 1), which then switches to it.
bool UploadTable(CGraphicsDevice* device, CWattmodeTable& table);
// The caption (none when null) and the whole table on the Debug stream.
void DumpTable(const char* caption, CWattmodeTable& table);

// A clock whose divider a driver change may move (the APUs' multimedia clocks), MM dword
// indices: the control register, divider in bits 6:0 and bit 8 cleared before a change, and the
// status register, bit 0 set when the clock is ready.
struct DividerClock {
    const char* name;
    std::uint32_t control;
    std::uint32_t status;
};
// The clocks' dividers as they are, in the clocks' order.
void SaveDividers(CGraphicsDevice* device, std::span<const DividerClock> clocks,
                  std::span<std::uint32_t> dividers);
// Writes the saved dividers back clock by clock, each write between two waits for ready of up
// to polls re-reads. The first wait that fails ends it with false and the Error line "<caller>
// - timeout while polling <clock> status before|after setting <clock>"; the later clocks stay.
bool RestoreDividers(CGraphicsDevice* device, const char* caller,
                     std::span<const DividerClock> clocks, std::span<const std::uint32_t> dividers,
                     std::uint32_t polls);

}  // namespace pravik::driverstates
