/*
 * Hands a device's power-state table to the display driver or the debug log, and puts clock
 * dividers back after a driver change. Callers get the table from DeviceTable and have to test it
 * for null first, since UploadTable and DumpTable take a reference. SaveDividers runs before the
 * change and RestoreDividers after it, with the same clock list, because a divider is matched to
 * its clock by position alone. No state is kept here between calls.
 */
#include "pravik/device/controls/driver_power_states.h"

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/hwaccess/environment/driver_id_info.h"
#include "pravik/hwaccess/environment/environment.h"

namespace pravik::driverstates {

namespace {

constexpr std::uint32_t kUploadWriteFlags = 1;
constexpr std::uint32_t kDividerBits = 0x7F;
constexpr std::uint32_t kChangeBit = 1u << 8;
constexpr std::uint32_t kReadyBit = 1u << 0;

// Re-reads the status while the clock is not ready; the wait fails on the polls-th re-read,
// whatever that read shows.
bool WaitForReady(CGraphicsDevice* device, std::uint32_t status, std::uint32_t polls)
{
    bool ready = (device->MMRegRead32(status) & kReadyBit) != 0;
    // There is no delay between reads, so polls limits register reads, not time. With polls 3, the
    // read above and two re-reads can succeed; the third re-read ends the wait with false.
    for (std::uint32_t rereads = 0; !ready;) {
        ready = (device->MMRegRead32(status) & kReadyBit) != 0;
        if (++rereads >= polls) {
            return false;
        }
    }
    return true;
}

bool WaitOrReport(CGraphicsDevice* device, const char* caller, const DividerClock& clock,
                  const char* when, std::uint32_t polls)
{
    if (WaitForReady(device, clock.status, polls)) {
        return true;
    }
    Error() << caller << " - timeout while polling " << clock.name << " status " << when
            << " setting " << clock.name << std::endl;
    return false;
}

}  // namespace

CYadxWrapper* DriverLibrary(const sDriverIDInfo& record)
{
    if (record.nameValid == 0 || record.tableValid == 0) {
        return nullptr;
    }
    return toolroot::Environment()->GetYadxWrapper();
}

CWattmodeTable* DeviceTable(CGraphicsDevice* device, const char* caller)
{
    CWattmodeTable* table = device->GetWattmodeTable();
    if (table == nullptr) {
        Error() << caller << " - Failed to obtain Wattmode table instance!" << std::endl;
    }
    return table;
}

bool UploadTable(CGraphicsDevice* device, CWattmodeTable& table)
{
    return toolroot::Environment()->WriteWattmodeTable(device, table.GetTableData(),
                                                       table.GetTableSize(), kUploadWriteFlags);
}

void DumpTable(const char* caption, CWattmodeTable& table)
{
    auto debug = Debug();
    // Leaves before the table is walked when the stream tests false.
    if (!debug) {
        return;
    }
    if (caption != nullptr) {
        debug << caption << std::endl;
    }
    LogTable(debug, table);
}

void SaveDividers(CGraphicsDevice* device, std::span<const DividerClock> clocks,
                  std::span<std::uint32_t> dividers)
{
    // The shorter span sets the limit; clocks beyond it are neither saved nor, in RestoreDividers,
    // written, and that is not reported as a failure.
    for (std::size_t i = 0; i < clocks.size() && i < dividers.size(); ++i) {
        dividers[i] = device->MMRegRead32(clocks[i].control) & kDividerBits;
    }
}

bool RestoreDividers(CGraphicsDevice* device, const char* caller,
                     std::span<const DividerClock> clocks, std::span<const std::uint32_t> dividers,
                     std::uint32_t polls)
{
    for (std::size_t i = 0; i < clocks.size() && i < dividers.size(); ++i) {
        const DividerClock& clock = clocks[i];
        // The change bit is cleared in this copy, and both writes use it, so the bit stays clear
        // throughout. For a register of 0x1A4 and a saved divider of 0x10, the first write is 0xA4
        // and the second 0x90: bit 7 survives and only bits 6:0 take the divider.
        const std::uint32_t control = device->MMRegRead32(clock.control) & ~kChangeBit;
        device->MMRegWrite32(clock.control, control);
        if (!WaitOrReport(device, caller, clock, "before", polls)) {
            return false;
        }
        device->MMRegWrite32(clock.control,
                             (control & ~kDividerBits) | (dividers[i] & kDividerBits));
        if (!WaitOrReport(device, caller, clock, "after", polls)) {
            return false;
        }
    }
    return true;
}

}  // namespace pravik::driverstates
