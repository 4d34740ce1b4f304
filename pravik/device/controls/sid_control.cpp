#include "pravik/device/controls/sid_control.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "pravik/device/graphics_device.h"

namespace {

// A field of the serial id: its bits and the least number of decimal digits it prints with.
struct SerialIdField {
    const char* name;
    unsigned lowBit;
    unsigned width;
    int digits;
};

constexpr SerialIdField kFields[] = {
    {"FDRY", 37, 3, 1}, {"FAB", 31, 6, 2}, {"LOT", 13, 17, 5}, {"WFR", 8, 5, 4},
    {"DIE", 0, 8, 2},   {"YR", 40, 4, 4},  {"WK", 44, 6, 2},
};
constexpr std::uint32_t kDataSize = 8;

template <class Items>
auto& At(Items& items, std::uint32_t id, std::uint32_t count, const char* operation)
{
    if (id >= count) {
        throw std::runtime_error(std::string("CSIDControl::") + operation + "() - id out of range");
    }
    return items[id];
}

}  // namespace

CSIDControl::CSIDControl(CGraphicsDevice* device)
    : CDeviceControl(device),
      m_numFields(std::size(kFields)),
      m_fieldValues(std::size(kFields)),
      m_dataSize(kDataSize),
      m_data(kDataSize)
{
    for (const SerialIdField& field : kFields) {
        m_fieldNames.emplace_back(field.name);
    }
}

const std::string& CSIDControl::GetFieldName(std::uint32_t id)
{
    return At(m_fieldNames, id, m_numFields, "GetFieldName");
}

const std::string& CSIDControl::GetFieldValue(std::uint32_t id)
{
    return At(m_fieldValues, id, m_numFields, "GetFieldValue");
}

std::uint8_t& CSIDControl::GetDataValue(std::uint32_t id)
{
    return At(m_data, id, m_dataSize, "GetDataValue");
}

std::uint64_t CSIDControl::GetSerialIDWord()
{
    return m_serialIDWord;
}

bool CSIDControl::ReadSerialID(bool force)
{
    if (m_bRead != 0 && !force) {
        return true;
    }
    m_serialID = m_pDevice->GetChipValue64();
    for (std::uint32_t i = 0; i < m_dataSize; ++i) {
        m_data[i] = static_cast<std::uint8_t>(m_serialID >> (8 * i));
    }
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        const SerialIdField& field = kFields[i];
        const std::uint64_t value =
            (m_serialID >> field.lowBit) & ((std::uint64_t{1} << field.width) - 1);
        m_fieldValues[i] = ZeroFilledDecimal(value, field.digits);
    }
    m_bRead = 1;
    return true;
}

std::string EncodeBase37(std::uint32_t value)
{
    constexpr const char* kDigits = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string text;
    do {
        text.push_back(kDigits[value % 37]);
        value /= 37;
    } while (value != 0);
    std::reverse(text.begin(), text.end());
    return text;
}

std::string ZeroFilledDecimal(std::uint64_t value, int digits)
{
    std::ostringstream text;
    text.fill('0');
    text.width(digits);
    text << value;
    return text.str();
}
