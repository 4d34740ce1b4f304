#include "pravik/families/tamsel/tamsel_hwid_control.h"

#include <bit>
#include <ostream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kEngineSelect = 8203;
constexpr std::uint32_t kKeptSelectBits = 0x3F00FF00;
constexpr std::uint32_t kSelectByIndex = 1u << 30;
constexpr unsigned kEngineShift = 16;
constexpr std::uint32_t kDisableMasks[] = {8788, 8789};
constexpr unsigned kQuadPipeShift = 8;
constexpr std::uint32_t kQuadPipeBits = 0xFF;
constexpr unsigned kSIMDShift = 16;
constexpr std::uint32_t kSIMDBits = 0xFFFF;
constexpr std::uint32_t kStreamProcessorsPerSIMD = 16 * 5;
constexpr std::uint32_t kMorvaneStreamProcessorsPerSIMD = 16 * 4;

std::uint32_t ClearBits(std::uint32_t mask, unsigned shift, std::uint32_t bits)
{
    return static_cast<std::uint32_t>(std::popcount(~(mask >> shift) & bits));
}

}  // namespace

std::uint32_t CTamselHWIDControl::ShaderEngineCount()
{
    CGraphicsDevice* device = m_pDevice;
    return pravik::IsOrlinDevice(device) || pravik::IsQuistDevice(device) ||
                   pravik::IsMorvaneDevice(device) || pravik::IsRuxonDevice(device)
               ? 2
               : 1;
}

CTamselHWIDControl::ActiveUnits CTamselHWIDControl::CountActiveUnits()
{
    const std::uint32_t saved = m_pDevice->MMRegRead32(kEngineSelect);
    ActiveUnits units;
    for (std::uint32_t engine = 0; engine < ShaderEngineCount(); ++engine) {
        m_pDevice->MMRegWrite32(
            kEngineSelect, (saved & kKeptSelectBits) | kSelectByIndex | (engine << kEngineShift));
        const std::uint32_t mask =
            m_pDevice->MMRegRead32(kDisableMasks[1]) | m_pDevice->MMRegRead32(kDisableMasks[0]);
        units.quadPipes += ClearBits(mask, kQuadPipeShift, kQuadPipeBits);
        units.simds += ClearBits(mask, kSIMDShift, kSIMDBits);
    }
    m_pDevice->MMRegWrite32(kEngineSelect, saved);
    return units;
}

bool CTamselHWIDControl::GetShaderConfig(char* text, std::uint32_t size)
{
    return CopyWholeText(std::to_string(CountActiveUnits().quadPipes) + " Active Shader Quad Pipes",
                         text, size);
}

bool CTamselHWIDControl::GetSIMDCount(std::uint32_t* count)
{
    *count = CountActiveUnits().simds;
    return true;
}

bool CTamselHWIDControl::GetSIMDConfig(char* text, std::uint32_t size)
{
    std::uint32_t simds = 0;
    if (!GetSIMDCount(&simds)) {
        Error() << "CTamselHWIDControl::GetSIMDConfig - failed to determine SIMD count"
                << std::endl;
        return false;
    }
    return CopyWholeText(std::to_string(simds) + " Active SIMDs", text, size);
}

bool CTamselHWIDControl::GetStreamProcessorCount(std::uint32_t* count)
{
    if (!pravik::IsTamselFamilyDevice(m_pDevice) && !pravik::IsFarvaleFamilyDevice(m_pDevice)) {
        return false;
    }
    std::uint32_t simds = 0;
    if (!GetSIMDCount(&simds)) {
        Error() << "CTamselHWIDControl::GetStreamProcessorCount - failed to determine SIMD count"
                << std::endl;
        return false;
    }
    *count = simds * (pravik::IsMorvaneDevice(m_pDevice) ? kMorvaneStreamProcessorsPerSIMD
                                                         : kStreamProcessorsPerSIMD);
    return true;
}
