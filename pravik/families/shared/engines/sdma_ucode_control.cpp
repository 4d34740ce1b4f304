#include "pravik/families/shared/engines/sdma_ucode_control.h"

#include <cstdio>
#include <cstring>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kLoading = 0x1;

}  // namespace

CSDMAUcodeControl::CSDMAUcodeControl(CGraphicsDevice* device, const SDMAUcodeImage& image,
                                     std::span<const SDMAEngineRegisters> engines)
    : CSDMAControl(device), m_image(image), m_engines(engines)
{
}

bool CSDMAUcodeControl::LoadUcode(char* versionText, std::uint32_t size)
{
    Debug() << m_image.className << "::LoadUcode() enter." << std::endl;
    if (std::strlen(m_image.version) >= size) {
        Error() << m_image.className << "::LoadUcode() - the version text does not fit in "
                << std::dec << size << " bytes." << std::endl;
        return false;
    }
    std::memcpy(versionText, m_image.version, std::strlen(m_image.version) + 1);
    for (const SDMAEngineRegisters& engine : m_engines) {
        LoadEngine(engine, m_image.listed && &engine == &m_engines.front());
    }
    Debug() << m_image.className << "::LoadUcode() exit." << std::endl;
    return true;
}

void CSDMAUcodeControl::LoadEngine(const SDMAEngineRegisters& engine, bool listed)
{
    const std::uint32_t control = m_pDevice->MMRegRead32(engine.control);
    m_pDevice->MMRegWrite32(engine.control, control | kLoading);
    m_pDevice->MMRegWrite32(engine.address, 0);
    for (std::size_t i = 0; i < m_image.words.size(); ++i) {
        if (listed) {
            std::printf("[%04d]: 0x%08X\n", static_cast<int>(i),
                        static_cast<unsigned>(m_image.words[i]));
        }
        m_pDevice->MMRegWrite32(engine.data, m_image.words[i]);
    }
    m_pDevice->MMRegWrite32(engine.address, 0);
    m_pDevice->MMRegWrite32(engine.control, control & ~kLoading);
}
