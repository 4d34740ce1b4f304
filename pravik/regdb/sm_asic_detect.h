#pragma once

#include <cstdint>

// The ASIC code of a PCI function, looked up from its vendor and device id in one fixed table
// of device-id ranges; 0 when the vendor is not the maker's or no range holds the device id.
class CSMASICDetect {
public:
    CSMASICDetect(std::uint32_t vendorId, std::uint32_t deviceId);
    virtual ~CSMASICDetect() = default;

    std::uint32_t m_nAsicCode = 0;
};

// The identification fields that DetectAsicCodeOfPciIds reads and writes.
struct AsicIdRecord {
    std::uint16_t vendorId = 0;
    std::uint16_t deviceId = 0;
    std::uint32_t asicCode = 0;
};

// Writes the ASIC code of the record's vendor and device id into the record.
void DetectAsicCodeOfPciIds(AsicIdRecord* record);
