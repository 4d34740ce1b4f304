/*
 * Captures the 6-bit phase codes of the present tiles and turns them into distances from the last
 * sample. BuildOutlierTable drives a pass: Capture finds the present sub-channels, selects and
 * reads each tile in turn, then calls EndCapture once to settle the selection. Distances compares
 * the result with m_LastSample. kGroupSources steers both halves, saying where a group's words lie
 * and which clock lane its lanes are measured against. The derived class wraps the same pass in a
 * save and restore of the select registers.
 */
#include "pravik/families/shared/mc/tile_mc_outlier.h"

#include <algorithm>
#include <array>

#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_phase_distance.h"
#include "pravik/families/shared/mc/mcd_selection.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

namespace {

using pravik::mc::Bits;

// Channels from this position on have no remap slot and keep their own number.
constexpr std::uint32_t kRemapPositions = 8;

constexpr std::uint32_t kFirstPhaseWord = kMcIoDebugDqRxphaseD0;
constexpr std::uint32_t kPhaseWords = 64;
constexpr std::uint32_t kTrainingWordMask = 0x1FF;
constexpr std::uint32_t kAllMcdsMask = 0x3F;
// Each lane has a byte of the word, with its code in the low six bits.
constexpr std::uint32_t kFieldsPerWord = 4;

// Which element of the reference group a lane is measured against.
enum class Reference { kItself, kSameLane, kByteLane, kLanePair, kAddressLane };

// One row per group: where its codes start, which sub-channel must be present for them to count,
// and the group and lane rule that give its reference.
struct GroupSource {
    OutlierGroup group;
    std::uint32_t firstWord;
    bool highHalf;  // sub-channel D1
    OutlierGroup reference;
    Reference lane;
};

// In the order of the groups, which is also the order the words are read in.
constexpr std::array<GroupSource, kOutlierGroups> kGroupSources = {{
    {OutlierGroup::Rx0Dq, kMcIoDebugDqRxphaseD0, false, OutlierGroup::Tx0Wck, Reference::kByteLane},
    {OutlierGroup::Rx0Dbi, kMcIoDebugDbiRxphaseD0, false, OutlierGroup::Tx0Wck,
     Reference::kSameLane},
    {OutlierGroup::Rx0Wck, kMcIoDebugEdcRxphaseWordD0, false, OutlierGroup::Rx0Wck,
     Reference::kItself},
    {OutlierGroup::Rx0Edc, kMcIoDebugEdcRxphaseD0, false, OutlierGroup::Tx0Wck,
     Reference::kSameLane},
    {OutlierGroup::Rx1Dq, kMcIoDebugDqRxphaseD0 + kMcIoDebugD1, true, OutlierGroup::Tx1Wck,
     Reference::kByteLane},
    {OutlierGroup::Rx1Dbi, kMcIoDebugDbiRxphaseD0 + kMcIoDebugD1, true, OutlierGroup::Tx1Wck,
     Reference::kSameLane},
    {OutlierGroup::Rx1Wck, kMcIoDebugEdcRxphaseWordD0 + kMcIoDebugD1, true, OutlierGroup::Rx1Wck,
     Reference::kItself},
    {OutlierGroup::Rx1Edc, kMcIoDebugEdcRxphaseD0 + kMcIoDebugD1, true, OutlierGroup::Tx1Wck,
     Reference::kSameLane},
    {OutlierGroup::Tx0Dq, kMcIoDebugDqTxphaseD0, false, OutlierGroup::Tx0Wck, Reference::kByteLane},
    {OutlierGroup::Tx0Dbi, kMcIoDebugDbiTxphaseD0, false, OutlierGroup::Tx0Wck,
     Reference::kSameLane},
    {OutlierGroup::Tx0Wck, kMcIoDebugWckTxphaseD0, false, OutlierGroup::Tx0Wck, Reference::kItself},
    {OutlierGroup::Tx0Edc, kMcIoDebugEdcTxphaseD0, false, OutlierGroup::Tx0Wck,
     Reference::kSameLane},
    {OutlierGroup::Tx0Ck, kMcIoDebugCkTxphaseD0, false, OutlierGroup::Tx0Ck, Reference::kItself},
    {OutlierGroup::Tx0Adr, kMcIoDebugAddrlTxphaseD0, false, OutlierGroup::Tx0Ck,
     Reference::kAddressLane},
    {OutlierGroup::Tx0ACmd, kMcIoDebugAcmdTxphaseD0, false, OutlierGroup::Tx0Ck,
     Reference::kLanePair},
    {OutlierGroup::Tx0Cmd, kMcIoDebugCmdTxphaseD0, false, OutlierGroup::Tx0Ck,
     Reference::kLanePair},
    {OutlierGroup::Tx1Dq, kMcIoDebugDqTxphaseD0 + kMcIoDebugD1, true, OutlierGroup::Tx1Wck,
     Reference::kByteLane},
    {OutlierGroup::Tx1Dbi, kMcIoDebugDbiTxphaseD0 + kMcIoDebugD1, true, OutlierGroup::Tx1Wck,
     Reference::kSameLane},
    {OutlierGroup::Tx1Wck, kMcIoDebugWckTxphaseD0 + kMcIoDebugD1, true, OutlierGroup::Tx1Wck,
     Reference::kItself},
    {OutlierGroup::Tx1Edc, kMcIoDebugEdcTxphaseD0 + kMcIoDebugD1, true, OutlierGroup::Tx1Wck,
     Reference::kSameLane},
    {OutlierGroup::Tx1Ck, kMcIoDebugCkTxphaseD0 + kMcIoDebugD1, true, OutlierGroup::Tx1Ck,
     Reference::kItself},
    {OutlierGroup::Tx1Adr, kMcIoDebugAddrlTxphaseD0 + kMcIoDebugD1, true, OutlierGroup::Tx1Ck,
     Reference::kAddressLane},
    {OutlierGroup::Tx1ACmd, kMcIoDebugAcmdTxphaseD0 + kMcIoDebugD1, true, OutlierGroup::Tx1Ck,
     Reference::kLanePair},
    {OutlierGroup::Tx1Cmd, kMcIoDebugCmdTxphaseD0 + kMcIoDebugD1, true, OutlierGroup::Tx1Ck,
     Reference::kLanePair},
}};

// Checks at compile time that row g describes group g. A swapped row stops the build, and so does
// a missing one, since the array would fill its end with rows of group 0.
constexpr bool GroupsInOrder()
{
    for (std::uint32_t g = 0; g < kOutlierGroups; ++g) {
        if (static_cast<std::uint32_t>(kGroupSources[g].group) != g) {
            return false;
        }
    }
    return true;
}
static_assert(GroupsInOrder());

// Maps a lane to the lane of its reference group. Data lane 13 uses lane 1 (13 / 8), and command
// lane 5 uses lane 2 (5 / 2). Address lanes 0, 1, 4 and 5 use lane 0, the others of the first
// eight lane 1: lane 6 gives (6 % 4) / 2 = 1.
std::uint32_t ReferenceLane(Reference reference, std::uint32_t lane)
{
    switch (reference) {
    case Reference::kByteLane:
        return lane / 8;
    case Reference::kLanePair:
        return lane / 2;
    case Reference::kAddressLane:
        return (lane % 4) / 2;
    // Distances handles kItself before it asks for a lane, so in practice this path serves
    // kSameLane.
    case Reference::kItself:
    case Reference::kSameLane:
        break;
    }
    return lane;
}

}  // namespace

CTileMcOutlier::CTileMcOutlier(CGraphicsDevice* device, const std::string& dumpFileName,
                               bool dumpPerBatch, std::uint32_t tiles)
    : CMcOutlier(device, dumpFileName, dumpPerBatch, tiles)
{
}

std::uint32_t CTileMcOutlier::ReadIODebugReg(std::uint32_t index)
{
    // The mask leaves the phase words as they are, since 256 to 319 fit in nine bits.
    return pravik::mc::ReadIoDebug(m_pDevice, index & kTrainingWordMask);
}

std::uint32_t CTileMcOutlier::MemoryChannels()
{
    // The field holds a power of two: 0 means one channel, 2 means four.
    return 1u << pravik::mc::FieldOf(m_pDevice->MMRegRead32(kMcSharedChmap),
                                     kMcSharedChmapChannels);
}

std::uint32_t CTileMcOutlier::SelectTile(std::uint32_t tile, std::uint32_t mask, bool tileSelect)
{
    // Tile 5 with mask 0x3F writes 0x1F here, as just two bits of the tile number fit, and 0x53F
    // to the tile select, which takes three.
    m_pDevice->MMRegWrite32(pravik::mc::kMcConfig, ((tile & 0x3) << 4) | (mask & 0xF));
    const std::uint32_t selected = m_pDevice->MMRegRead32(pravik::mc::kMcConfig);
    if (tileSelect) {
        m_pDevice->MMRegWrite32(pravik::mc::kMcTileSelect, ((tile & 0x7) << 8) | (mask & 0x3F));
        m_pDevice->MMRegRead32(pravik::mc::kMcTileSelect);
    }
    return selected;
}

void CTileMcOutlier::EndCapture()
{
    SelectChannel(0, kAllMcdsMask);
}

std::uint32_t CTileMcOutlier::PresentSubChannels()
{
    // The cap keeps the bit numbers of unmapped channels within the tiles a record can hold.
    const std::uint32_t channels = std::min(MemoryChannels(), 2 * kOutlierChannels);
    const std::uint32_t remap = m_pDevice->MMRegRead32(kMcSharedChremap);
    std::uint32_t present = 0;
    for (std::uint32_t i = 0; i < channels; ++i) {
        // The slot's value, not its position, becomes the bit number: a slot holding 3 marks bit
        // 3, the D1 half of tile 1. Slots with equal values mark the same bit once.
        present |=
            1u << (i < kRemapPositions
                       ? pravik::mc::FieldOf(remap, pravik::mc::Nth(kMcSharedChremapSlot0, i))
                       : i);
    }
    return present;
}

bool CTileMcOutlier::BuildOutlierTable()
{
    const McOutlierRecord capture = Capture();
    // The first capture of each period has no earlier one in its cycle to be measured against, so
    // it adds no distances and is just handed to CountCapture.
    if (m_ulSampleCount % kReportPeriod != 0) {
        m_vSamples.push_back(Distances(capture));
    }
    CountCapture(capture);
    return true;
}

McOutlierRecord CTileMcOutlier::Capture()
{
    const std::uint32_t present = PresentSubChannels();
    McOutlierRecord capture;
    for (std::uint32_t mcd = 0; mcd < m_ulNumChannels; ++mcd) {
        // Tile 2 owns bits 5:4. A tile with neither bit set is not even selected.
        if (Bits(present, 2 * mcd + 1, 2 * mcd) != 0) {
            CaptureMcd(mcd, present, capture);
        }
    }
    // Runs once after the loop, even when no tile was present, so an override can rely on it to
    // put selections back.
    EndCapture();
    return capture;
}

// Reads the MCD's 54 words group by group; the groups of an absent sub-channel stay zero.
void CTileMcOutlier::CaptureMcd(std::uint32_t mcd, std::uint32_t present, McOutlierRecord& capture)
{
    // Reads come from the selected tile, so this must precede the word reads below.
    SelectChannel(mcd, 1u << mcd);
    std::array<std::uint32_t, kPhaseWords> words{};
    for (const GroupSource& source : kGroupSources) {
        // Rounds up, so that five lanes would take two words.
        const std::uint32_t count =
            (OutlierLanes(source.group) + kFieldsPerWord - 1) / kFieldsPerWord;
        for (std::uint32_t w = source.firstWord; w < source.firstWord + count; ++w) {
            // The array starts at the first phase word, so word 256 lands in element 0 and word
            // 319 in element 63.
            words[w - kFirstPhaseWord] = ReadIODebugReg(w);
        }
    }
    for (const GroupSource& source : kGroupSources) {
        // The D1 half of tile 1 is bit 3. The words of an absent half have been read by now, but
        // their codes are not stored.
        if ((present & (1u << (2 * mcd + (source.highHalf ? 1 : 0)))) == 0) {
            continue;
        }
        for (std::uint32_t lane = 0; lane < OutlierLanes(source.group); ++lane) {
            const std::uint32_t word =
                words[source.firstWord + lane / kFieldsPerWord - kFirstPhaseWord];
            // Lane 6 is in the group's second word at byte 2, so its code is bits 21:16.
            const unsigned field = 8 * (lane % kFieldsPerWord);
            capture.Code(source.group, mcd, lane) = Bits(word, field + 5, field);
        }
    }
}

McOutlierRecord CTileMcOutlier::Distances(const McOutlierRecord& capture)
{
    McOutlierRecord distances;
    for (std::uint32_t mcd = 0; mcd < m_ulNumChannels; ++mcd) {
        for (const GroupSource& source : kGroupSources) {
            for (std::uint32_t lane = 0; lane < OutlierLanes(source.group); ++lane) {
                const std::uint32_t previous = m_LastSample.Code(source.group, mcd, lane);
                const std::uint32_t current = capture.Code(source.group, mcd, lane);
                std::uint32_t& distance = distances.Code(source.group, mcd, lane);
                // A clock group has no other reference, so its distance is its own movement round
                // the phase circle.
                if (source.lane == Reference::kItself) {
                    distance = pravik::mc::CircularPhaseDistance(previous, current);
                    continue;
                }
                const std::uint32_t reference = ReferenceLane(source.lane, lane);
                // The reference's old and new codes go in with the lane's, so that the lane's
                // movement is judged relative to its clock. Both pairs come from the same two
                // captures.
                distance = static_cast<std::uint32_t>(PhaseDistance(
                    previous, current, m_LastSample.Code(source.reference, mcd, reference),
                    capture.Code(source.reference, mcd, reference)));
            }
        }
    }
    return distances;
}

std::uint32_t CMcdTileMcOutlier::SelectChannel(std::uint32_t tile, std::uint32_t mask)
{
    return SelectTile(tile, mask, true);
}

bool CMcdTileMcOutlier::BuildOutlierTable()
{
    // Both selects must be saved before the base pass, which overwrites them for each tile. The
    // base then reaches EndCapture below, which writes these values back.
    m_savedMcConfig = m_pDevice->MMRegRead32(pravik::mc::kMcConfig);
    m_savedMcdSelect = m_pDevice->MMRegRead32(pravik::mc::kMcTileSelect);
    return CTileMcOutlier::BuildOutlierTable();
}

void CMcdTileMcOutlier::EndCapture()
{
    m_pDevice->MMRegWrite32(pravik::mc::kMcConfig, m_savedMcConfig);
    m_pDevice->MMRegRead32(pravik::mc::kMcConfig);
    m_pDevice->MMRegWrite32(pravik::mc::kMcTileSelect, m_savedMcdSelect);
    m_pDevice->MMRegRead32(pravik::mc::kMcTileSelect);
}
