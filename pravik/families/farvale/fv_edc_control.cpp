#include "pravik/families/farvale/fv_edc_control.h"

#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/farvale/fv_mc_outlier.h"
#include "pravik/families/shared/mc/mcd_selection.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

namespace {

using pravik::mc::McConfigOf;
using pravik::mc::TileSelectOf;

constexpr std::uint32_t kPerfMonitorRestart = 0x01FFF000;
constexpr std::uint32_t kSequencerCounterReset = 1u << 31;
constexpr std::uint32_t kSequencerControlKept = 0x3FFFFFFF;
constexpr std::uint32_t kSequencerEventsOfCounters = 0xA291A291;
// The memory type whose sequencer has the EDC counters (GDDR5).
constexpr std::uint32_t kCountersPresentType = 5;
constexpr std::uint32_t kEventCount = 8;

constexpr TileEDCLayout::Event kEvents[] = {
    {0x13, "ARB RCNT_CH0"}, {0x18, "ARB RCNT_CH1"}, {0x11, "ARB WCNT_CH0"}, {0x16, "ARB WCNT_CH1"},
    {0x15, "ARB REDC_CH0"}, {0x1A, "ARB REDC_CH1"}, {0x14, "ARB WEDC_CH0"}, {0x19, "ARB WEDC_CH1"},
};

// Counters 6 to 13.
constexpr TileEDCLayout::SequencerCounter kSequencerCounters[] = {
    {kMcSeqReadEdcReferencesD0, 0x80, "RCNT_CH0"},
    {kMcSeqReadEdcReferencesD1, 0x81, "RCNT_CH1"},
    {kMcSeqReadEdcD0, 0x82, "REDC_CH0"},
    {kMcSeqReadEdcD1, 0x83, "REDC_CH1"},
    {kMcSeqWriteEdcReferencesD0, 0x84, "WCNT_CH0"},
    {kMcSeqWriteEdcReferencesD1, 0x85, "WCNT_CH1"},
    {kMcSeqWriteEdcD0, 0x86, "WEDC_CH0"},
    {kMcSeqWriteEdcD1, 0x87, "WEDC_CH1"},
};

constexpr TileEDCLayout::ErrorRate kErrorRates[] = {
    {"READ ERROR RATE CH0", 8, 6},
    {"READ ERROR RATE CH1", 9, 7},
    {"WRITE ERROR RATE CH0", 12, 10},
    {"WRITE ERROR RATE CH1", 13, 11},
};

constexpr TileEDCLayout kLayout = {
    "CFVEDCControl",
    "FVEDCControl",
    pravik::mc::kMcConfig,
    {McConfigOf(0), McConfigOf(1), McConfigOf(2), McConfigOf(3)},
    {"MCD0", "MCD1", "MCD2", "MCD3"},
    0,
    TileEDCLayout::RefusedEvent::kCheckedFirst,
    kEvents,
    kSequencerCounters,
    kErrorRates,
    [](CGraphicsDevice* device) { return pravik::IsQuistDevice(device); },
    pravik::mc::kMcTileSelect,
    {TileSelectOf(0), TileSelectOf(1), TileSelectOf(2), TileSelectOf(3)},
};

}  // namespace

std::uint32_t CFVEDCControl::GetMCTileCount(CGraphicsDevice* device)
{
    if (pravik::IsMorvaneDevice(device) || pravik::IsQuistDevice(device)) {
        return 4;
    }
    if (pravik::IsFelvoDevice(device) || pravik::IsSaquelDevice(device)) {
        return 2;
    }
    return pravik::IsNambreDevice(device) ? 1 : 4;
}

CFVEDCControl::CFVEDCControl(CGraphicsDevice* device, std::uint32_t /*tiles*/)
    : CTileTrainingEDCControl(device, kLayout, GetMCTileCount(device), true)
{
    m_eventCount = kEventCount;
    m_bCountersAvailable = pravik::mc::FieldOf(m_pDevice->MMRegRead32(kMcSeqMisc0),
                                               kMcSeqMisc0Type) == kCountersPresentType;
}

void CFVEDCControl::RestartSequencerCounts()
{
    const std::uint32_t control =
        m_pDevice->MMRegRead32(kMcSeqPerfCounterControl) & kSequencerControlKept;
    m_pDevice->MMRegWrite32(kMcSeqPerfCounterControl, control | kSequencerCounterReset);
    m_pDevice->MMRegWrite32(kMcSeqPerfCounterControl, control);
}

void CFVEDCControl::RestartArbiterCounts()
{
    m_pDevice->MMRegWrite32(kMcArbPerfMonitorControl, kPerfMonitorRestart);
}

void CFVEDCControl::RestartCounts()
{
    if (m_pDevice->MMRegRead32(kMcSeqPerfSeqCtl) != kSequencerEventsOfCounters) {
        m_pDevice->MMRegWrite32(kMcSeqPerfSeqCtl, kSequencerEventsOfCounters);
    }
    RestartSequencerCounts();
    RestartArbiterCounts();
}

void CFVEDCControl::RestartFoldedCounts()
{
    RestartArbiterCounts();
    RestartSequencerCounts();
}

std::unique_ptr<CMcOutlier> CFVEDCControl::MakeOutlier(const char* fileName, bool dumpPerBatch)
{
    return std::make_unique<CFVMcOutlier>(m_pDevice, fileName, dumpPerBatch);
}
