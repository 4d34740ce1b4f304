#pragma once

#include <cstdint>

#include "pravik/regdb/regrw.h"

class CDevice;

// The PCI configuration registers of a device's own function, by byte offset.
class CREGRW_CFG : public CREGRW {
public:
    // The device is not owned.
    explicit CREGRW_CFG(CDevice* device);

    // A failed read shows only as the value 0.
    bool Read(std::uint32_t offset, std::uint32_t* value) override;
    bool Write(std::uint32_t offset, std::uint32_t value) override;

private:
    CDevice* m_pDevice;
};
