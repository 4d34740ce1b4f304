#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/register_space.h"

namespace pravik::sim {

// A window of a controller's space onto GPU registers (the SMU's aliases of the GNB registers):
// the dword at byte address base + 4i is the GPU register firstIndex + i, reached through the
// GPU's register space as the path names, so that the registers' blocks answer.
class RegisterAliasSpace : public IndexedSpace {
public:
    struct Layout {
        std::uint32_t base;
        std::uint32_t firstIndex;
    };

    RegisterAliasSpace(RegisterSpace& gpu, const Layout& layout, const char* path)
        : m_gpu(gpu), m_layout(layout), m_path(path)
    {
    }

    std::uint32_t Read(std::uint32_t address) override
    {
        return m_gpu.ReadRegister(RegisterOffset(address), m_path);
    }
    void Write(std::uint32_t address, std::uint32_t value) override
    {
        m_gpu.WriteRegister(RegisterOffset(address), value, m_path);
    }

private:
    std::uint32_t RegisterOffset(std::uint32_t address) const
    {
        return ((address - m_layout.base) / 4 + m_layout.firstIndex) * 4;
    }

    RegisterSpace& m_gpu;
    Layout m_layout;
    const char* m_path;
};

}  // namespace pravik::sim
