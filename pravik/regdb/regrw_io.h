#pragma once

#include <cstdint>

#include "pravik/regdb/regrw.h"

class CDevice;

// The I/O registers of a device, by byte offset from its I/O base.
class CREGRW_IO : public CREGRW {
public:
    // The device is not owned.
    explicit CREGRW_IO(CDevice* device);

    // Offsets beyond the 64 KB port range are refused; within it, a failed read shows only as
    // the value 0.
    bool Read(std::uint32_t offset, std::uint32_t* value) override;
    bool Write(std::uint32_t offset, std::uint32_t value) override;

private:
    CDevice* m_pDevice;
};
