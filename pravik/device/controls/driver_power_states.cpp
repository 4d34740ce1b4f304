#include "pravik/device/controls/driver_power_states.h"

#include "pravik/base/tool_log.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/hwaccess/environment/driver_id_info.h"
#include "pravik/hwaccess/environment/environment.h"

namespace pravik::driverstates {

namespace {

constexpr std::uint32_t kUploadWriteFlags = 1;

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
        CToolLog::Instance()->Error << caller << " - Failed to obtain Wattmode table instance!"
                                    << std::endl;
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
    std::ostream& debug = CToolLog::Instance()->Debug;
    if (!debug) {
        return;
    }
    if (caption != nullptr) {
        debug << caption << std::endl;
    }
    LogTable(debug, table);
}

}  // namespace pravik::driverstates
