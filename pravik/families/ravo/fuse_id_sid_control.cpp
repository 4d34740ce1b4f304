#include "pravik/families/ravo/fuse_id_sid_control.h"

#include <string>

#include "pravik/device/graphics_device.h"

CFuseIdSIDControl::CFuseIdSIDControl(CGraphicsDevice* device, std::span<const FuseIdField> fields)
    : CSIDControl(device), m_fields(fields)
{
    m_numFields = static_cast<std::uint32_t>(fields.size());
    m_fieldNames.clear();
    for (const FuseIdField& field : fields) {
        m_fieldNames.emplace_back(field.name);
    }
    m_fieldValues.assign(m_numFields, std::string());
}

bool CFuseIdSIDControl::ReadSerialID(bool force)
{
    if (m_bRead != 0 && !force) {
        return true;
    }
    const std::uint64_t value = m_pDevice->GetChipValue64();
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const FuseIdField& field = m_fields[i];
        const std::uint64_t bits = (value >> field.lowBit) & ((std::uint64_t{1} << field.width) - 1);
        m_fieldValues[i] = field.base37 ? EncodeBase37(static_cast<std::uint32_t>(bits))
                                        : ZeroFilledDecimal(bits, field.digits);
    }
    return true;
}
