// The Tezlin device's power-state table.
#include <memory>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/families/tezlin/tezlin_graphics_device.h"
#include "pravik/families/tezlin/tezlin_wattmode_table.h"

CWattmodeTable* CTezlinGraphicsDevice::GetWattmodeTable()
{
    static const ControlCreation creation{
        kWattmodeTable, "== Wattmode Table ==", &Error,
        "CTezlinGraphicsDevice::GetWattmodeTable() - errors occurred : "};
    return CreateControlOnce(
        m_pWattmodeTable, creation, [this]() -> std::unique_ptr<CWattmodeTable> {
            const std::uint8_t* image = GetVBIOSImage();
            if (image == nullptr) {
                Error() << "CTezlinGraphicsDevice::GetWattmodeTable() - cannot determine valid ROM "
                           "image"
                        << std::endl;
                return nullptr;
            }
            Debug() << "CTezlinGraphicsDevice::GetWattmodeTable() - building wattmode table"
                    << std::endl;
            auto table = std::make_unique<CTezlinWattmodeTable>(image, GetVoltageControl());
            if (!table->Initialize()) {
                Error() << "CTezlinGraphicsDevice::GetWattmodeTable() - failure during "
                           "initialization of CWattmodeTable instance"
                        << std::endl;
                return nullptr;
            }
            Debug() << "CTezlinGraphicsDevice::GetWattmodeTable() - building VDDC List"
                    << std::endl;
            table->GetVDDCList(GetVDDCList());
            return table;
        });
}
