/*
 * Sorts block numbers into groups and answers by group: some blocks have a status bit, some a
 * two-bit state field, and three a hardware counter compared with the value last seen. The
 * constructor starts the counters through an index/data register pair and the destructor clears
 * their run bit. GetPowerGatingState is the query that reads a counter and stores the snapshot;
 * GetPowerGatingCount hands that snapshot back without a register read, so its answer is as old as
 * the last state query.
 */
#include "pravik/families/gorvale/gv_power_management_control.h"

#include <iterator>

#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kCounterIndex = 0x23C;
constexpr std::uint32_t kCounterData = 0x23D;
constexpr std::uint32_t kCounterMask = 0xFFFF;
// The counter configuration words.
constexpr std::uint32_t kCounterSelect = 0x407;
constexpr std::uint32_t kCounterEnable = 0x405;
constexpr std::uint32_t kCountersRunning = 1u << 18;

constexpr std::uint32_t kVideoEncoder = 1;
constexpr std::uint32_t kVideoDecoder = 2;
constexpr std::uint32_t kDrmdma = 3;
constexpr std::uint32_t kMc = 4;
constexpr std::uint32_t kGfxCoarse = 6;
constexpr std::uint32_t kGfxDynamic = 7;
constexpr std::uint32_t kGfxStatic = 8;
constexpr std::uint32_t kFirstPipe = 12;
constexpr std::uint32_t kLastPipe = 17;
constexpr std::uint32_t kPipeStride = 4;
constexpr std::uint32_t kFirstPipeStatus = 0x1761;
constexpr std::uint32_t kFirstPipeState = 0x1762;
constexpr unsigned kPipeStateShift = 30;
constexpr std::uint32_t kGatedState = 2;
constexpr std::uint32_t kEncoderState = 0x83FE;
constexpr std::uint32_t kDecoderStates[] = {0x38FA, 0x38FB};
constexpr std::uint32_t kStateMask = 0x3;

// A block's status bit.
struct StatusBit {
    std::uint32_t block;
    std::uint32_t reg;
    std::uint32_t bit;
};
constexpr StatusBit kStatusBits[] = {
    {kDrmdma, 0x3435, 1u << 0},     {kMc, 0xD42, 1u << 0},         {kGfxCoarse, 0x310D, 1u << 0},
    {kGfxDynamic, 0x30D7, 1u << 2}, {kGfxStatic, 0x30D7, 1u << 3},
};

// A block's counter behind the index register, in the order of the snapshots.
struct Counter {
    std::uint32_t block;
    std::uint32_t index;
};
// The position of an entry is also its index in m_snapshots, so a new entry needs a larger array
// there, and IsCounted must name the same blocks.
constexpr Counter kCounters[] = {{kMc, 0x40C}, {kDrmdma, 0x40F}, {kGfxCoarse, 0x408}};

bool IsPipe(std::uint32_t block)
{
    return block >= kFirstPipe && block <= kLastPipe;
}

bool IsCounted(std::uint32_t block)
{
    return block == kDrmdma || block == kMc || block == kGfxCoarse;
}

// Block 14 with first 0x1761 gives 0x1761 + 2 * 4 = 0x1769. Callers check IsPipe beforehand, since
// a block below 12 would wrap the unsigned subtraction.
std::uint32_t PipeRegister(std::uint32_t first, std::uint32_t block)
{
    return first + (block - kFirstPipe) * kPipeStride;
}

}  // namespace

CGVPowerManagementControl::CGVPowerManagementControl(CGraphicsDevice* device)
    : CPowerManagementControl(device)
{
    ChangeCounterWord(kCounterSelect, kCounterMask, 0x55640000);
    // Clears bits 12 and 13 and sets bits 0 to 11 and 14 to 18, the last being kCountersRunning;
    // bits 19 and up keep their value.
    ChangeCounterWord(kCounterEnable, ~0x3000u, 0x7CFFF);
}

CGVPowerManagementControl::~CGVPowerManagementControl()
{
    ChangeCounterWord(kCounterEnable, ~kCountersRunning, 0);
}

// Read-modify-write of one word behind the index register. The index goes first because it selects
// what both data accesses reach. With keep 0xFFFF and set 0x55640000, an old 0x12345678 becomes
// 0x55645678.
void CGVPowerManagementControl::ChangeCounterWord(std::uint32_t index, std::uint32_t keep,
                                                  std::uint32_t set)
{
    m_pDevice->MMRegWrite32(kCounterIndex, index);
    m_pDevice->MMRegWrite32(kCounterData, (m_pDevice->MMRegRead32(kCounterData) & keep) | set);
}

bool CGVPowerManagementControl::Answers() const
{
    return pravik::IsOstrelDevice(m_pDevice) || pravik::IsQuarnDevice(m_pDevice);
}

bool CGVPowerManagementControl::QueryPowerGating(std::uint32_t block)
{
    return Answers() &&
           (IsCounted(block) || block == kGfxDynamic || block == kGfxStatic || IsPipe(block));
}

bool CGVPowerManagementControl::QueryPowerGatingState(std::uint32_t block)
{
    // The video blocks have a state but no status bit, while GFX dynamic and static have a status
    // bit but no state, so this list differs from that of QueryPowerGating.
    return Answers() &&
           (block == kVideoEncoder || block == kVideoDecoder || IsCounted(block) || IsPipe(block));
}

bool CGVPowerManagementControl::QueryPowerGatingCount(std::uint32_t block)
{
    return Answers() && IsCounted(block);
}

bool CGVPowerManagementControl::GetPowerGatingStatus(std::uint32_t block)
{
    if (!Answers()) {
        return false;
    }
    if (IsPipe(block)) {
        return (m_pDevice->MMRegRead32(PipeRegister(kFirstPipeStatus, block)) & 1u) != 0;
    }
    for (const StatusBit& status : kStatusBits) {
        if (status.block == block) {
            return (m_pDevice->MMRegRead32(status.reg) & status.bit) != 0;
        }
    }
    return false;
}

std::uint32_t CGVPowerManagementControl::ReadCounter(std::uint32_t index)
{
    m_pDevice->MMRegWrite32(kCounterIndex, index);
    return m_pDevice->MMRegRead32(kCounterData) & kCounterMask;
}

std::optional<std::size_t> CGVPowerManagementControl::CounterOf(std::uint32_t block)
{
    for (std::size_t counter = 0; counter < std::size(kCounters); ++counter) {
        if (kCounters[counter].block == block) {
            return counter;
        }
    }
    return std::nullopt;
}

// Each look replaces the snapshot, so callers share it and one look uses up the movement the next
// would have seen. Counts of 5, 5 and 7 give false, false and true. An advance of exactly 65536
// between looks reads as no movement.
bool CGVPowerManagementControl::CounterMoved(std::size_t counter)
{
    const std::uint32_t count = ReadCounter(kCounters[counter].index);
    std::uint32_t& snapshot = m_snapshots[counter];
    // A count is masked to 16 bits, so it can never equal the kNotRead marker.
    const bool moved = snapshot != kNotRead && snapshot != count;
    snapshot = count;
    return moved;
}

bool CGVPowerManagementControl::GetPowerGatingState(std::uint32_t block)
{
    if (!Answers()) {
        return false;
    }
    if (block == kVideoEncoder) {
        return (m_pDevice->MMRegRead32(kEncoderState) & kStateMask) == kGatedState;
    }
    if (block == kVideoDecoder) {
        const std::uint32_t first = m_pDevice->MMRegRead32(kDecoderStates[0]) & kStateMask;
        // Both decoder words must read 2; the second is read only when the first does.
        return first == kGatedState &&
               (m_pDevice->MMRegRead32(kDecoderStates[1]) & kStateMask) == first;
    }
    if (const std::optional<std::size_t> counter = CounterOf(block)) {
        return CounterMoved(*counter);
    }
    if (IsPipe(block)) {
        // The shift leaves just bits 31:30, so no mask is needed: 0x80000000 gives 2, the gated
        // state.
        return (m_pDevice->MMRegRead32(PipeRegister(kFirstPipeState, block)) >> kPipeStateShift) ==
               kGatedState;
    }
    return false;
}

std::uint32_t CGVPowerManagementControl::GetPowerGatingCount(std::uint32_t block)
{
    const std::optional<std::size_t> counter = CounterOf(block);
    if (!Answers() || !counter) {
        return 0;
    }
    const std::uint32_t snapshot = m_snapshots[*counter];
    // The marker must not leak out as a count, so 0 stands both for no look yet and for a counter
    // that read 0.
    return snapshot == kNotRead ? 0 : snapshot;
}
