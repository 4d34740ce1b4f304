// The Hemro and Gorlo memory controller's clock synchronisation and DLL reset.
#include "pravik/families/sorlen/belgo_mc_control.h"

#include <algorithm>
#include <iterator>

#include "pravik/device/graphics_device.h"

using namespace sorlen_mc;

namespace {

constexpr std::uint32_t kNplControlD0 = 0xA44;
constexpr std::uint32_t kNplControlD1 = 0xA45;
constexpr std::uint32_t kSyncMicroseconds = 100;
constexpr std::uint32_t kDllMicroseconds = 3000;

}  // namespace

CBelgoMcControl::CBelgoMcControl(CGraphicsDevice* device)
    : CSorlenFamilyMcControl(device, kBelgoTable, BelgoLayout())
{
}

std::unique_ptr<CMcControl> CBelgoMcControl::Clone()
{
    auto copy = std::make_unique<CBelgoMcControl>(m_pDevice);
    std::copy(std::begin(m_memoryTypeName), std::end(m_memoryTypeName), copy->m_memoryTypeName);
    return copy;
}

bool CBelgoMcControl::SyncMclkYclk()
{
    const std::uint32_t d0 = Read(kNplControlD0);
    const std::uint32_t d1 = Read(kNplControlD1);
    Write(kNplControlD0, (d0 & ~0x20u) | 0x10);
    Write(kNplControlD1, (d1 & ~0x20u) | 0x10);
    Wait(kSyncMicroseconds);
    Write(kNplControlD0, d0);
    Write(kNplControlD1, d1);
    return true;
}

bool CBelgoMcControl::ResetAsicDll()
{
    const auto step = [this](std::uint32_t set, std::uint32_t clear, std::uint32_t microseconds) {
        Write(kMclkPwrmgtCntl, (Read(kMclkPwrmgtCntl) & ~clear) | set);
        Wait(microseconds);
    };
    step(0xFF0000, 0, kDllMicroseconds);
    step(0xFF00, 0, kDllMicroseconds);
    step(0, 0xFF00, kDllMicroseconds);
    step(0, 0xFF0000, kDllMicroseconds);
    step(0x40, 0, kSyncMicroseconds);
    return true;
}

bool CBelgoMcControl::Gddr5Functions(std::uint32_t, std::uint32_t*, char*)
{
    return false;
}

bool CBelgoMcControl::MiscFunctions(std::uint32_t, std::uint32_t*, std::uint32_t*)
{
    return true;
}
