// The Hemro and Gorlo memory controller's clock synchronisation and DLL reset.
#include "pravik/families/sorlen/belgo_mc_control.h"

#include <algorithm>
#include <iterator>

#include "pravik/device/graphics_device.h"

using namespace sorlen_mc;

using pravik::mc::MaskOf;

namespace {

constexpr std::uint32_t kSyncMicroseconds = 100;
constexpr std::uint32_t kDllMicroseconds = 3000;

}  // namespace

CBelgoMcControl::CBelgoMcControl(CGraphicsDevice* device)
    : CSorlenFamilyMcControl(device, kBelgoTable, BelgoLayout())
{
}

std::unique_ptr<CMcControl> CBelgoMcControl::Clone()
{
    // The constructor sets up table and layout again and the memory type name is copied by hand,
    // so state added to the class has to be carried over here too.
    auto copy = std::make_unique<CBelgoMcControl>(m_pDevice);
    std::copy(std::begin(m_memoryTypeName), std::end(m_memoryTypeName), copy->m_memoryTypeName);
    return copy;
}

bool CBelgoMcControl::SyncMclkYclk()
{
    // Both originals are read before either register changes, since the last two writes put them
    // back.
    const std::uint32_t d0 = Read(kMcSeqNplCtlD0);
    const std::uint32_t d1 = Read(kMcSeqNplCtlD1);
    const auto syncing = [](std::uint32_t value) {
        // Clearing comes before setting, so a bit in both masks ends up set. D1 takes D0's masks.
        return (value & ~MaskOf(kMcSeqNplCtlD0SyncClear)) | MaskOf(kMcSeqNplCtlD0SyncSet);
    };
    Write(kMcSeqNplCtlD0, syncing(d0));
    Write(kMcSeqNplCtlD1, syncing(d1));
    Wait(kSyncMicroseconds);
    Write(kMcSeqNplCtlD0, d0);
    Write(kMcSeqNplCtlD1, d1);
    return true;
}

bool CBelgoMcControl::ResetAsicDll()
{
    const auto step = [this](std::uint32_t set, std::uint32_t clear, std::uint32_t microseconds) {
        // A fresh read in each step keeps the bits set by the steps before it.
        Write(kMclkPwrmgtCntl, (Read(kMclkPwrmgtCntl) & ~clear) | set);
        Wait(microseconds);
    };
    // Bits 23:16 are set first and cleared last, around bits 15:8; bit 6 is set afterwards and
    // stays set. The waits add up to 12.1 ms.
    step(MaskOf(kMclkPwrmgtCntlBits23To16), 0, kDllMicroseconds);
    step(MaskOf(kMclkPwrmgtCntlBits15To8), 0, kDllMicroseconds);
    step(0, MaskOf(kMclkPwrmgtCntlBits15To8), kDllMicroseconds);
    step(0, MaskOf(kMclkPwrmgtCntlBits23To16), kDllMicroseconds);
    step(MaskOf(kMclkPwrmgtCntlBit6), 0, kSyncMicroseconds);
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
