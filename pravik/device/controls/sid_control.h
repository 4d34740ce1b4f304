#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/device_control.h"

// The 64-bit serial id of a device (foundry, fab, lot, wafer, die position, year and week of
// the die), as seven named decimal fields and as eight bytes, least significant first. The
// families replace ReadSerialID where their fuse layout differs and keep the names and sizes.
class CSIDControl : public CDeviceControl {
public:
    explicit CSIDControl(CGraphicsDevice* device);

    // Throw std::runtime_error for an id past the fields or the bytes.
    virtual const std::string& GetFieldName(std::uint32_t id);
    virtual const std::string& GetFieldValue(std::uint32_t id);
    virtual std::uint8_t& GetDataValue(std::uint32_t id);
    virtual std::uint64_t GetSerialIDWord();
    // Reads the device's chip value and decodes it, unless a read was made and force is false.
    // Always true.
    virtual bool ReadSerialID(bool force);

    // The number of decoded fields, which GetFieldValue answers for.
    std::uint32_t GetNumFields() const { return m_numFields; }
    // The number of raw bytes, which GetDataValue answers for.
    std::uint32_t GetDataSize() const { return m_dataSize; }

protected:
    std::uint32_t m_numFields;
    std::vector<std::string> m_fieldNames;
    std::vector<std::string> m_fieldValues;
    std::uint32_t m_dataSize;
    std::vector<std::uint8_t> m_data;
    std::uint8_t m_bRead = 0;
    std::uint64_t m_serialID = 0;
    // Written by no operation of the interface.
    std::uint64_t m_serialIDWord = 0;
};

// The value in base 37, most significant digit first: 0 a blank, 1-26 'A'-'Z', 27-36 '0'-'9'.
// 0 gives one blank.
std::string EncodeBase37(std::uint32_t value);
// The value in decimal, zero-filled to at least the digits.
std::string ZeroFilledDecimal(std::uint64_t value, int digits);
