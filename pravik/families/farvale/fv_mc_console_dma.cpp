// The console tools' DMA copy in video memory, channel lookup, performance counters and replay.
#include <algorithm>

#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/farvale/fv_mc_console.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_gddr5_tools.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

using namespace pravik::mc::fields;

namespace {

constexpr std::uint32_t kMostChunkBytes = 0x200000;

constexpr std::uint32_t kPerfMonitorRestart = 0x01FFF000;
constexpr std::uint32_t kEdcPerfEvents = 0xA291A291;
constexpr std::uint32_t kPerfSumMissing = 99999999;

// Indexed by the mode given to `SetupPerfCounters`, so the order is part of the interface. The
// event sits in the upper half of each word: mode 4 selects 0x1A54 and mode 5 selects 0x1950, the
// two events that `ReadPerfCounters` adds up.
constexpr std::uint32_t kPerfEvents[] = {0x15040000, 0x1A100000, 0x14080000,
                                         0x19140000, 0x1A540000, 0x19500000};

}  // namespace

bool CFVMcConsole::MemoryCopyDMA(std::uint32_t source, std::uint32_t chunk,
                                 std::uint32_t destination, std::uint32_t count)
{
    // A zero or oversized chunk is refused before any register is read or any copy is started.
    if (chunk == 0 || chunk > kMostChunkBytes) {
        return false;
    }
    // Widened to 64 bits before the shift, because the start counts units of 16 MB: a field of
    // 0x1F4 gives 0x1F4000000, which no longer fits in 32 bits. Both offsets are relative to this
    // base.
    const std::uint64_t base =
        std::uint64_t{FieldOf(Read(kMcFrameBufferLocation), kMcFrameBufferLocationStart)} << 24;
    const std::uint64_t a = source + base;
    const std::uint64_t b = destination + base;
    const pravik::mc::DmaResult result = pravik::mc::CopyMemoryDma(m_host, a, b, count, 0, chunk);
    return result.issued == count && !result.expired;
}

bool CFVMcConsole::GetAddressChannel(std::uint32_t address, std::uint32_t* channel)
{
    const std::uint32_t n = m_host.ToolChannelCount();
    const std::uint32_t remap = Read(kMcSharedChremap);
    const auto bit = [&](std::size_t j) {
        return (address >> m_memory.channelAddressBits[j]) & 1u;
    };
    // Builds the slot number from one address bit per doubling of the channel count. With four
    // channels and both selected bits set, i = 1 + 2 = 3; with a single channel it stays 0. The
    // remap register then turns the slot into the channel.
    std::uint32_t i = 0;
    if (n >= 2) {
        i = bit(0);
    }
    if (n >= 4) {
        i += 2 * bit(1);
    }
    if (n >= 8) {
        i += 4 * bit(2);
    }
    pravik::mc::Put(channel, FieldOf(remap, Nth(kMcSharedChremapSlot0, i)));
    return true;
}

bool CFVMcConsole::SetupPerfCounters(std::uint32_t mode)
{
    // Mode 9 uses the sequencer's counters and returns early, leaving the arbiter's monitor alone.
    // The event word is written between the two writes of the control register.
    if (mode == 9) {
        Write(kMcSeqPerfCounterControl, 0x80000000);
        Write(kMcSeqPerfSeqCtl, kEdcPerfEvents);
        Write(kMcSeqPerfCounterControl, 0);
        return true;
    }
    // A mode of 6 or more, other than 9, keeps the event already selected and just restarts the
    // monitor.
    if (mode < std::size(kPerfEvents)) {
        Write(kMcArbPerfMonCntl1, kPerfEvents[mode]);
    }
    Write(kMcArbPerfMonitorControl, kPerfMonitorRestart);
    return true;
}

bool CFVMcConsole::ReadPerfCounters(std::uint32_t mode, std::uint32_t* record)
{
    record[0] = 0;
    const bool quist = pravik::IsQuistDevice(m_pDevice);
    const std::uint32_t savedConfig = Read(kMcConfig);
    const std::uint32_t savedTile = quist ? Read(kMcTileSelect) : 0;
    for (std::uint32_t i = 0; i < m_host.ToolChannelCount() / 2 && i < 4; ++i) {
        // Both selectors combine the index with a one-hot bit: for i = 2 the tile select gets
        // 0x204 and the configuration 0x24. They must precede the reads, which use the same
        // registers on every pass.
        Write(kMcTileSelect, (i << 8) | (1u << i));
        Write(kMcConfig, (i << 4) | (1u << i));
        if (mode == 1) {
            record[2 * i] = Read(kMcArbPerfMonitorCount0);
            record[2 * i + 1] = Read(kMcArbPerfMonitorCount1);
            // Reads back the event that is really selected, since this function's mode 1 is not
            // the setup mode of that number. For any event but these two the sum is replaced by
            // the 99999999 marker.
            const std::uint32_t event = (Read(kMcArbPerfMonCntl1) >> 16) & 0x3FFC;
            if (event == 0x1A54 || event == 0x1950) {
                record[12] += record[2 * i] + record[2 * i + 1];
            } else {
                record[12] = kPerfSumMissing;
            }
        } else {
            record[2 * i] = Read(kMcSeqWriteEdcD0);
            record[2 * i + 1] = Read(kMcSeqWriteEdcD1);
            record[12] += record[2 * i] + record[2 * i + 1];
            // The second counter set starts at word 13: for i = 3 the pairs land in words 6 and 7
            // and in 19 and 20, with the sums in 12 and 25.
            record[13 + 2 * i] = Read(kMcSeqReadEdcD0);
            record[14 + 2 * i] = Read(kMcSeqReadEdcD1);
            record[25] += record[13 + 2 * i] + record[14 + 2 * i];
        }
    }
    Write(kMcConfig, savedConfig);
    if (quist) {
        Write(kMcTileSelect, savedTile);
    }
    return true;
}

bool CFVMcConsole::SetReplay(bool enable)
{
    // Reads the register again for each write, so the bits outside the field keep their value.
    const auto writeField = [this](RegField field, std::uint32_t part) {
        Write(field.reg, WithField(Read(field.reg), field, part));
    };
    const std::uint32_t hold = Read(kMcReplayControl0);
    if (enable) {
        Write(kMcReplayControl0, hold | MaskOf(kMcReplayControlLane0));
        writeField(SameFieldOf(kMcReplayControl1, kMcReplayControlLane0), 1);
        Write(kMcArbReplay, (Read(kMcArbReplay) & ~MaskOf(kMcArbReplayBit5)) |
                                MaskOf(kMcArbReplayBit0) | MaskOf(kMcArbReplayBit1));
        writeField(kMcSeqMisc7ReplayOff, 0);
    } else {
        // Turning replay off clears the whole lanes field, while turning it on sets lane 0 alone.
        Write(kMcReplayControl0, hold & ~MaskOf(kMcReplayControlLanes));
        writeField(SameFieldOf(kMcReplayControl1, kMcReplayControlLanes), 0);
        Write(kMcArbReplay, (Read(kMcArbReplay) & ~MaskOf(kMcArbReplayBit0)) |
                                MaskOf(kMcArbReplayBit2) | MaskOf(kMcArbReplayBit5));
        writeField(kMcSeqMisc7ReplayOff, 1);
    }
    return true;
}
