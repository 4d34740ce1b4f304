#pragma once

#include <cstdint>

#include "pravik/regdb/regrw.h"

class CGraphicsDevice;

// The memory-mapped registers of a device, by byte offset in its register aperture.
class CREGRW_MM : public CREGRW {
public:
    // The device is not owned.
    explicit CREGRW_MM(CGraphicsDevice* device);

    // The device reads dword offset / 4; a failed read shows only as the value 0.
    bool Read(std::uint32_t offset, std::uint32_t* value) override;
    bool Write(std::uint32_t offset, std::uint32_t value) override;

private:
    CGraphicsDevice* m_pDevice;
};
