// The Jostra memory controller's clock synchronisation, DLL reset and offset update.
#include "pravik/families/sorlen/sorlen_mc_control.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

using namespace sorlen_mc;
using pravik::mc::WithField;

namespace {

constexpr std::uint32_t kPadMicroseconds = 5000;
constexpr std::uint32_t kModeRegisterMicroseconds = 2000;
// The idle wait of the DLL reset: reads 10 microseconds apart, 100 ms in all.
constexpr std::uint32_t kIdlePolls = 10000;
constexpr std::uint32_t kIdlePollMicroseconds = 10;

}  // namespace

CSorlenMcControl::CSorlenMcControl(CGraphicsDevice* device)
    : CSorlenMcControl(device, kSorlenTable, JostraLayout())
{
}

CSorlenMcControl::CSorlenMcControl(CGraphicsDevice* device, const McRegisterTable& table,
                                   const McLayout& layout)
    : CSorlenFamilyMcControl(device, table, layout)
{
}

std::unique_ptr<CMcControl> CSorlenMcControl::Clone()
{
    auto copy = std::make_unique<CSorlenMcControl>(m_pDevice);
    std::copy(std::begin(m_memoryTypeName), std::end(m_memoryTypeName), copy->m_memoryTypeName);
    return copy;
}

void CSorlenMcControl::AfterOffsetChange()
{
    Write(kMcSeqSupCntl, 5);
    Write(kMcSeqSupCntl, 1);
    Wait(kPadMicroseconds);
}

bool CSorlenMcControl::Gddr5Functions(std::uint32_t, std::uint32_t*, char*)
{
    return false;
}

bool CSorlenMcControl::SyncMclkYclk()
{
    const std::uint32_t saved = Read(kMcConfig);
    for (std::uint32_t channel = 0; channel < 4; ++channel) {
        Write(kMcConfig, (1u << channel) | (channel << 4));
        const std::uint32_t fifo = Read(kMcSeqFifoCtl);
        const auto step = [this](std::uint32_t value) {
            Write(kMcSeqFifoCtl, value);
            Wait(kPadMicroseconds);
        };
        step(WithField(fifo, kMcSeqFifoCtlBit8, 1));
        step(WithField(fifo, kMcSeqFifoCtlBit8, 0));
        step(WithField(Read(kMcSeqFifoCtl), kMcSeqFifoCtlBits3To2, 1));
        step(WithField(WithField(Read(kMcSeqFifoCtl), kMcSeqFifoCtlBits3To2, 0),
                       kMcSeqFifoCtlBits7To6, 1));
        step(WithField(Read(kMcSeqFifoCtl), kMcSeqFifoCtlBits7To6, 0));
        Write(kMcSeqFifoCtl, fifo);
    }
    Write(kMcConfig, saved);
    std::printf("\n\nMCLK and YCLK Synchronized !\n\n");
    return true;
}

// The idle wait is bounded; a controller that stays busy gets its sequencer back and an Error
// line, and the reset reports failure.
bool CSorlenMcControl::ResetAsicDll()
{
    const std::uint32_t dram = Read(kMcSeqDram);
    const std::uint32_t mode = ReadField(kMcSeqMisc1Mr0);
    Write(kMcSeqDram, dram & ~pravik::mc::MaskOf(kMcSeqDramBit12));
    std::uint32_t polls = 0;
    while (ReadField(kMcBusyStatusBusy) != 0) {
        if (++polls == kIdlePolls) {
            Write(kMcSeqDram, dram);
            Error() << "CSorlenMcControl - the memory controller stays busy, "
                       "DLL not reset"
                    << std::endl;
            return false;
        }
        Wait(kIdlePollMicroseconds);
    }
    Write(kMcModeRegisterCommand, mode | 0x20000);
    Write(kMcModeRegisterCommand, mode | 0x110100);
    Wait(kModeRegisterMicroseconds);
    for (const std::uint32_t command : {0x20000u, 0x30000u, 0x130000u}) {
        Write(kMcModeRegisterCommand, mode | command);
    }
    Write(kMcSeqDram, dram);
    return true;
}
