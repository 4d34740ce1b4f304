/*
 * Builds the read and write tables through which each pad setting reaches its registers; no
 * register is touched here. CopiesOf expands a first address into a list inside one shared vector,
 * AddRead and AddWrite collect entries for each operation, and Table joins them with the allowed
 * masks for m_layout. Entries keep the order of the calls, and that is how the strobeFirst and
 * strengthInOneWrite choices take effect. All of it happens once, in the constructor.
 */
#include "pravik/families/shared/mc/mc_pad_layout.h"

#include <algorithm>

namespace {

// Multiplying a byte by this repeats it in all four bytes: 0x12 gives 0x12121212.
constexpr std::uint32_t kEveryByte = 0x01010101;
// Bits 0, 3, 6 and 9 are set, so a delay of 5 multiplied by it gives 0xB6D, four fields of 5.
constexpr std::uint32_t kEveryDelay = 0x249;  // the 3-bit delay in each of its fields
constexpr std::uint32_t kAny = 0xFFFFFFFF;
constexpr std::uint32_t kCode = 0xFF;
constexpr std::uint32_t kDelay = 0x7;
constexpr std::uint32_t kDuty = 0x3;
constexpr std::uint8_t kGroups = 5;
// Group numbers that also serve as slots: data and strobe follow clock, address and command, so a
// loop below kData covers just those three.
constexpr std::uint8_t kData = 3;
constexpr std::uint8_t kStrobe = 4;
// The registers with copies: five sequencer and five IO pad registers, three read adjust and
// three write delay registers.
constexpr std::size_t kRegistersWithCopies = 16;

// The mask lists have one entry for each slot of their operation and must grow with it.
constexpr std::uint32_t kAdjAllowed[] = {kCode, kCode, kCode};
constexpr std::uint32_t kFiveAny[] = {kAny, kAny, kAny, kAny, kAny};
constexpr std::uint32_t kFiveDelays[] = {kDelay, kDelay, kDelay, kDelay, kDelay};
constexpr std::uint32_t kFiveDuties[] = {kDuty, kDuty, kDuty, kDuty, kDuty};
constexpr std::uint32_t kFiveCodes[] = {kCode, kCode, kCode, kCode, kCode};
constexpr std::uint32_t kTwoDuties[] = {kDuty, kDuty};
constexpr std::uint32_t kTwoCodes[] = {kCode, kCode};

}  // namespace

CMcPadLayout::CMcPadLayout(const McPadRegisters& r, const McConfiguration& configuration)
    : m_impedance{r.impedance}
{
    // Must cover each CopiesOf call below: ten for the pad groups, three for read adjust and three
    // for write delay. A further call needs a larger kRegistersWithCopies, because a reallocation
    // would leave the spans already handed out pointing at freed storage. Taking the longer of the
    // two distance lists makes the bound hold for both kinds.
    m_copies.reserve(kRegistersWithCopies * std::max(r.sequencerCopies.size(), r.ioCopies.size()));
    std::array<std::span<const std::uint32_t>, kGroups> sequencerCopies;
    std::array<std::span<const std::uint32_t>, kGroups> ioCopies;
    for (std::uint8_t group = 0; group < kGroups; ++group) {
        sequencerCopies[group] = CopiesOf(r.sequencer[group], r.sequencerCopies);
        ioCopies[group] = CopiesOf(r.io[group], r.ioCopies);
    }

    for (std::uint8_t slot = 0; slot < r.readAdjust.size(); ++slot) {
        const std::uint32_t reg = r.readAdjust[slot];
        // Reading takes the lowest byte alone, while writing covers the whole register, since all
        // four bytes carry the same value.
        AddRead(kAdj, slot, {"RD_ADJ", reg, 0, 8});
        AddWrite(kAdj, slot, {"RD_ADJ", reg, 0, 32}, CopiesOf(reg, r.ioCopies), kEveryByte);
    }

    // Clock, address and command share the write-control register.
    const McField delays[] = {{"WR_CK_DLY", r.writeControl, 0, 3},
                              {"WR_A_DLY", r.writeControl, 6, 3},
                              {"WR_CMD_DLY", r.writeControl, 3, 3},
                              {"WR_DQ_DLY", r.writeData, 0, 3},
                              {"WR_QS_DLY", r.writeStrobe, 0, 3}};
    // Expanded once and shared by the three slots, which keeps the number of CopiesOf calls within
    // the reserve.
    const auto controlCopies = CopiesOf(r.writeControl, r.ioCopies);
    for (std::uint8_t slot = 0; slot < kGroups; ++slot) {
        AddRead(kWdly, slot, delays[slot]);
    }
    // These three write only their own three bits, so setting the clock delay does not disturb
    // address or command in the same register.
    for (std::uint8_t slot = 0; slot < kData; ++slot) {
        AddWrite(kWdly, slot, delays[slot], controlCopies);
    }
    // Data and strobe have a register each, so the whole of it is written with the delay spread
    // over its fields.
    AddWrite(kWdly, kData, {"WR_DQ_DLY", r.writeData, 0, 32}, CopiesOf(r.writeData, r.ioCopies),
             kEveryDelay);
    AddWrite(kWdly, kStrobe, {"WR_QS_DLY", r.writeStrobe, 0, 32},
             CopiesOf(r.writeStrobe, r.ioCopies), kEveryDelay);

    for (std::uint8_t group = 0; group < kGroups; ++group) {
        const std::uint32_t sequencer = r.sequencer[group];
        const std::uint32_t io = r.io[group];
        AddRead(kAutocal, group, {"SEQ_PAD_CAL", sequencer, 12, 1});
        // The read looks at the on bit alone, while the write spans bits 13:12, so the on and off
        // bits change together.
        AddWrite(kAutocal, group, {"SEQ_PAD_CAL", sequencer, 12, 2}, sequencerCopies[group]);
        AddRead(kDrvdc, group, {"IO_PAD_DRV_DUTY", io, 18, 2});
        AddWrite(kDrvdc, group, {"IO_PAD_DRV_DUTY", io, 18, 2}, ioCopies[group]);
        AddRead(kDrv, group, {"IO_PAD_DRV", io, 8, 8});
        AddWrite(kDrv, group, {"IO_PAD_DRV", io, 8, 8}, ioCopies[group]);
        AddRead(kStr, group, {"SEQ_PAD_STR", sequencer, 4, 8});
    }
    // The strength and its copy in bits 23:16.
    const auto strength = [&](std::uint8_t group, unsigned shift) {
        AddWrite(kStr, group, {"SEQ_PAD_STR", r.sequencer[group], shift, 8},
                 sequencerCopies[group]);
    };
    // With strengthInOneWrite the entries alternate, shift 4 then 16 for each group. Without it
    // this loop adds shift 4 for groups 0 to 4 and the next loop adds shift 16 for the same
    // groups.
    for (std::uint8_t group = 0; group < kGroups; ++group) {
        strength(group, 4);
        if (r.strengthInOneWrite) {
            strength(group, 16);
        }
    }
    for (std::uint8_t group = 0; group < kGroups && !r.strengthInOneWrite; ++group) {
        strength(group, 16);
    }

    // Receiver duty and termination take data (slot 0) and strobe (slot 1).
    for (const std::uint8_t slot : {0, 1}) {
        const std::uint32_t io = r.io[slot == 0 ? kData : kStrobe];
        AddRead(kRcvdc, slot, {"IO_PAD_RCV_DUTY", io, 16, 2});
        AddRead(kTerm, slot, {"IO_PAD_TERM", io, 0, 8});
    }
    // Only the writes follow this order; the reads above are always data, then strobe. Slot
    // numbers stay tied to their group, so slot 1 is the strobe even when it comes first.
    const std::array<std::uint8_t, 2> order =
        r.strobeFirst ? std::array<std::uint8_t, 2>{1, 0} : std::array<std::uint8_t, 2>{0, 1};
    for (const std::uint8_t slot : order) {
        const std::uint8_t group = slot == 0 ? kData : kStrobe;
        AddWrite(kRcvdc, slot, {"IO_PAD_RCV_DUTY", r.io[group], 16, 2}, ioCopies[group]);
        AddWrite(kTerm, slot, {"IO_PAD_TERM", r.io[group], 0, 8}, ioCopies[group]);
    }

    // Comes after the last AddRead and AddWrite, so that each table takes in complete lists.
    m_layout = {
        .adj = Table(kAdj, kAdjAllowed),
        .wdly = Table(kWdly, kFiveDelays),
        .autocal = Table(kAutocal, kFiveAny),
        .rcvdc = Table(kRcvdc, kTwoDuties),
        .drvdc = Table(kDrvdc, kFiveDuties),
        .drv = Table(kDrv, kFiveCodes),
        .str = Table(kStr, kFiveCodes),
        .term = Table(kTerm, kTwoCodes),
        .strengthLatch = {},
        .calibration = {McCalibration::Kind::kPadGroups, kFiveAny, m_impedance},
        .offsets = {},
        .vref = nullptr,
        .configuration = configuration,
    };
}

// The storage was reserved for every register's copies, so earlier spans stay valid.
std::span<const std::uint32_t> CMcPadLayout::CopiesOf(std::uint32_t first,
                                                      std::span<const std::uint32_t> distances)
{
    const std::size_t start = m_copies.size();
    for (const std::uint32_t distance : distances) {
        m_copies.push_back(first + distance);
    }
    // Covers only the entries just added, starting at the old size. With first 0x100 and distances
    // 0x20 and 0x40 the list is 0x120 and 0x140; the first address itself appears only for a
    // distance of 0.
    return std::span<const std::uint32_t>(m_copies).subspan(start, distances.size());
}

void CMcPadLayout::AddRead(Operation operation, std::uint8_t slot, const McField& field)
{
    m_reads[operation].push_back({slot, field});
}

void CMcPadLayout::AddWrite(Operation operation, std::uint8_t slot, const McField& field,
                            std::span<const std::uint32_t> copies, std::uint32_t spread)
{
    m_writes[operation].push_back({{slot}, field, copies, spread});
}

McFieldTable CMcPadLayout::Table(Operation operation, std::span<const std::uint32_t> allowed) const
{
    return {allowed, m_reads[operation], m_writes[operation]};
}
