/*
 * Adapts the shared MCD EDC control to the Yarrel APU, whose sequencer registers sit behind the
 * DCT select in PCI configuration space. The register hooks translate a sequencer address and go
 * to the DCT selected at that moment, so SelectDct must come before a tile's accesses and
 * RestoreDct after them. Outlier capture runs in the order OutlierInit, OutlierDumpInfo,
 * OutlierEnd, and works on the current DCT without selecting one.
 */
#include "pravik/families/yarrel/yarrel_edc_control.h"

#include <array>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/register_bits.h"
#include "pravik/families/shared/mc/mcd_selection.h"
#include "pravik/families/yarrel/registers_yarrel_dct.h"
#include "pravik/families/yarrel/yarrel_mc_outlier.h"

namespace f2 = pravik::mc::yarrel_f2;

namespace {

using pravik::mc::kDctSelect;

constexpr std::uint32_t kTiles = 4;
// The DCT select: bit 0 off, all-MCD writes (bit 7), the select enable (bit 9); the DCT in 2:1.
constexpr std::uint32_t kDctSelectOff = 1u << 0;
constexpr std::uint32_t kAllMcdWrites = 1u << 7;
constexpr std::uint32_t kDctSelectOn = 1u << 9;
// Bits 0, 1, 2 and 7: the off bit, the DCT bank and the all-MCD write bit, so a tile's writes are
// not broadcast.
constexpr std::uint32_t kDctSelectCleared = 0x87;

constexpr std::uint32_t kCaptureEnable = pravik::mc::MaskOf(f2::kMcSeqMisc9CaptureEnable);
constexpr std::uint32_t kCaptureDone = 4;
constexpr std::uint32_t kCaptureWaits = 500;
// With 500 waits this bounds a capture at 50 ms of delay.
constexpr std::uint32_t kCaptureWaitUs = 100;
// The memory type of MC_SEQ_MISC0 for GDDR5.
constexpr std::uint32_t kGddr5 = 5;

constexpr std::uint32_t kSmcIndex = 0x80;
constexpr std::uint32_t kSmcData = 0x81;
// The clock generator word whose bit 1 divides the training clock's reference by 4.
constexpr std::uint32_t kClockGenerator = 0xC05001A0;
constexpr unsigned kReferenceDividedBy4 = 1;

// Defined ahead of kLayout, which uses it: the strings are built at run time, in order of
// definition within the file.
const std::array<std::string, kTiles> kTileNames = {"MCD0", "MCD1", "MCD2", "MCD3"};
constexpr std::array<const char*, kTiles> kChannelNames = {"A", "B", "C", "D"};
constexpr std::array<const char*, 2 * kTiles> kSubChannelNames = {"A0", "A1", "B0", "B1",
                                                                  "C0", "C1", "D0", "D1"};

// No count between the flags and the sequencer counts; the fold takes the sequencer counts.
const McdEDCLayout kLayout = {"CYarrelEDCControl",
                              "YarrelEDCControl",
                              kTileNames,
                              kChannelNames,
                              kSubChannelNames,
                              CEDCControl::kNarrowInjectionBits,
                              {},
                              CMcdEDCControl::kFirstSequencerCounter,
                              true};

}  // namespace

CGraphicsDevice* CYarrelEDCControl::PrepareDctSelect(CGraphicsDevice* device)
{
    // A local controller is needed because this runs while the base class's arguments are
    // evaluated, before m_dct exists. Returning the device lets the call stand in the initializer
    // list, so the select is ready before the base constructor runs.
    const CYarrelDramController dct(device);
    const std::uint32_t select = dct.ReadF1(kDctSelect);
    dct.WriteF1(kDctSelect, (select & ~kDctSelectOff) | kAllMcdWrites | kDctSelectOn);
    return device;
}

CYarrelEDCControl::CYarrelEDCControl(CGraphicsDevice* device, std::uint32_t /*tiles*/)
    : CMcdEDCControl(PrepareDctSelect(device), kLayout, kTiles, true), m_dct(device)
{
    for (std::uint32_t tile = 0; tile < m_tileCount; ++tile) {
        InitTileCounters(tile);
        // The arbiter's counters have no hardware; their ids are their positions.
        for (std::uint32_t counter = kFlagCounters; counter < kFirstSequencerCounter; ++counter) {
            Debug() << "GetEventProperty event_id = " << kNoEvent << std::endl;
            // Set after InitTileCounters so that the position is the value that stays.
            TileCounters(tile)[counter].eventIndex = counter;
        }
    }
}

std::uint32_t CYarrelEDCControl::ReadMcReg(std::uint32_t reg)
{
    // For example, MM dword 0xA80 becomes F2 4 x (0xA80 - 0x700) = 0xE00.
    return m_dct.ReadF2(f2::SequencerOffset(reg));
}

void CYarrelEDCControl::WriteMcReg(std::uint32_t reg, std::uint32_t value)
{
    m_dct.WriteF2(f2::SequencerOffset(reg), value);
}

void CYarrelEDCControl::SelectDct(std::uint32_t tile)
{
    // There is one saved value, so selections must not nest: a second call before RestoreDct would
    // overwrite the caller's setting. Tile 0 over a saved 0x280 writes 0x202.
    m_savedDctSelect = m_dct.ReadF1(kDctSelect);
    m_dct.WriteF1(kDctSelect, (m_savedDctSelect & ~kDctSelectCleared) |
                                  CYarrelDramController::ChannelCode(tile) | kDctSelectOn);
}

void CYarrelEDCControl::RestoreDct()
{
    m_dct.WriteF1(kDctSelect, m_savedDctSelect);
}

bool CYarrelEDCControl::GetMaxTrainigTime(std::uint32_t* maximum, std::uint32_t* tickPeriod)
{
    const std::uint32_t referenceClock = m_pDevice->GetReferenceClock();
    // The index write picks the SMC word that the data register then shows.
    m_dct.WriteMm(kSmcIndex, kClockGenerator);
    const bool dividedBy4 =
        Bits(m_dct.ReadMm(kSmcData), kReferenceDividedBy4, kReferenceDividedBy4) != 0;
    const std::optional<std::uint32_t> tick =
        ReferencePeriodNs(referenceClock, dividedBy4, Where("GetMaxTrainigTime"));
    // No tick means the period could not be computed; leaving here keeps *tickPeriod untouched.
    if (!tick.has_value()) {
        return false;
    }
    if (tickPeriod != nullptr) {
        *tickPeriod = *tick;
    }
    // A non-null maximum is read, not written, so the caller must have initialized it.
    Debug() << "MCLK_TRAINING_MAX = " << (maximum != nullptr ? *maximum : 0) << std::endl;
    return true;
}

bool CYarrelEDCControl::OutlierInit(std::uint32_t key, const char* fileName, std::uint32_t detail)
{
    // The null test comes first, so a missing file name costs no register read.
    if (fileName == nullptr ||
        pravik::mc::FieldOf(m_dct.ReadF2(f2::kMcSeqMisc0), f2::kMcSeqMisc0Type) != kGddr5) {
        return false;
    }
    // The report must start before capture is enabled; a refused key therefore leaves the enable
    // bit as it was.
    if (!StartOutlierReport(key, [&] {
            return std::make_unique<CYarrelMcOutlier>(m_pDevice, fileName, detail != 0);
        })) {
        return false;
    }
    m_dct.UpdateF2(f2::kMcSeqMisc9, kCaptureEnable, kCaptureEnable);
    return true;
}

bool CYarrelEDCControl::OutlierDumpInfo(std::uint32_t key)
{
    // Checked before polling, so an unknown key returns at once instead of waiting for the
    // hardware.
    if (!HasOutlierReport(key)) {
        return false;
    }
    std::uint32_t waits = 0;
    while (pravik::mc::FieldOf(m_dct.ReadF2(f2::kMcSeqMisc9), f2::kMcSeqMisc9CaptureState) !=
           kCaptureDone) {
        // The post-increment allows 500 delays and 501 polls: the state is looked at once more
        // after the last delay before giving up.
        if (waits++ == kCaptureWaits) {
            Error("CYarrelEDCControl::OutlierDumpInfo()")
                << " - the outlier capture did not finish: no report" << std::endl;
            return false;
        }
        m_pDevice->MicroSecondDelay(kCaptureWaitUs);
    }
    return SampleOutlierReport(key);
}

bool CYarrelEDCControl::OutlierEnd()
{
    // Capture is switched off before the base class ends the reports.
    m_dct.UpdateF2(f2::kMcSeqMisc9, kCaptureEnable, 0);
    return CMcdEDCControl::OutlierEnd();
}
