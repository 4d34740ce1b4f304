#include "pravik/device/controls/membus_register.h"

#include <memory>

#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kCommand = 0x4F0;
constexpr std::uint32_t kData = 0x4F4;

}  // namespace

CRegisterFRIBBLE::CRegisterFRIBBLE(CGraphicsDevice* device) : CRegister(device, "MEMBUS")
{
    m_values = {0, 0};
    struct Field {
        const char* name;
        std::uint32_t dword;
        std::uint32_t firstBit;
        std::uint32_t lastBit;
    };
    constexpr Field kFields[] = {
        {"MEM_ADDR", 0, 0, 15}, {"TSIZE", 0, 16, 23}, {"W_R", 0, 24, 31}, {"DATA", 1, 0, 31}};
    for (const Field& field : kFields) {
        AddField(std::make_unique<CPowerManagementControl::CField>(this, field.name, field.dword,
                                                                   field.firstBit, field.lastBit));
    }
}

bool CRegisterFRIBBLE::Read()
{
    m_values[0] = m_pDevice->ReadRCUIND32(kCommand);
    m_values[1] = m_pDevice->ReadRCUIND32(kData);
    return true;
}

bool CRegisterFRIBBLE::Write()
{
    m_pDevice->WriteRCUIND32(kCommand, m_values[0]);
    m_pDevice->WriteRCUIND32(kData, m_values[1]);
    return true;
}
