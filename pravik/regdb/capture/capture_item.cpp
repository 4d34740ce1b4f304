#include "pravik/regdb/capture/capture_item.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<std::string_view, std::uint32_t>, 13> kGpuInfoNames = {{
    {"SCLK", kGpuInfoSCLK},
    {"MCLK", kGpuInfoMCLK},
    {"DPM_STATE", kGpuInfoDpmState},
    {"TSS0", kGpuInfoTSS0},
    {"TSS1", kGpuInfoTSS1},
    {"TSS2", kGpuInfoTSS2},
    {"TSS3", kGpuInfoTSS3},
    {"TSS4", kGpuInfoTSS4},
    {"TSS_CURRENT", kGpuInfoTSSCurrent},
    {"NUM_SIMD_ENABLED", kGpuInfoSimdEnabled},
    {"PCIE_LINK_WIDTH", kGpuInfoPcieLinkWidth},
    {"PCIE_LINK_SPEED", kGpuInfoPcieLinkSpeed},
    {"NUM_SIMD_INACTIVE", kGpuInfoSimdInactive},
}};

}  // namespace

std::optional<std::uint32_t> GPUInfoIdOf(std::string_view name)
{
    for (const auto& [text, id] : kGpuInfoNames) {
        if (text == name) {
            return id;
        }
    }
    return std::nullopt;
}

bool IsSameCaptureValue(std::uint32_t id, std::uint32_t space, std::uint32_t offset,
                        const CaptureItemDef& item)
{
    if (item.id != id) {
        return false;
    }
    if (id == kRegisterItem) {
        return item.space == space && item.offset == offset;
    }
    return id != kRegistryItem || item.space == space;
}
