#pragma once

#include <cstdint>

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

}  // namespace pravik::driverstates
