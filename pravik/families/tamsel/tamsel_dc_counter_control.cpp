/*
 * Describes the registers of the display-controller counters to the shared base class through one
 * constant layout, and handles the two common counters that come from status bits, DMIF underflow
 * and FBC error. In software-counter mode a refresh adds the status bits to m_commonCounts and
 * clears them, and reads return those counts. Otherwise reads take the bits straight from the
 * registers, and a reset clears them there.
 */
#include "pravik/families/tamsel/tamsel_dc_counter_control.h"

#include "pravik/device/graphics_device.h"

namespace {

// Underflow (bit 0 data, bit 1 request; cleared by bits 9:8), scaler and DIG status (bit 0;
// cleared by bit 8) of each controller.
constexpr DCStatusCounterLayout::Controller kControllers[] = {
    {7068, {6896, 6994, 7178}},     {7836, {7664, 7762, 7946}},     {16796, {16624, 16722, 16906}},
    {17564, {17392, 17490, 17674}}, {18332, {18160, 18258, 18442}}, {19100, {18928, 19026, 19210}},
};
// In the order of a controller's three status registers. There are three masks for four counters
// because both underflow bits share the first register, where 0x300 clears the two together.
constexpr std::uint32_t kClearBits[] = {0x300, 1u << 8, 1u << 8};
// Each pair is the position of the status register and the bit in it, in the order of the counter
// names below.
constexpr DCStatusCounterLayout::Counter kCounterBits[] = {
    {0, 1u << 0}, {0, 1u << 1}, {1, 1u << 0}, {2, 1u << 0}};
constexpr const char* kStatusNames[] = {"Data Underflow Status", "Request Underflow Status",
                                        "Scaler Underflow Status", "DIG FIFO Level Error Status"};
constexpr const char* kCounterNames[] = {"Data Underflow Counter", "Request Underflow Counter",
                                         "Scaler Underflow Counter",
                                         "DIG FIFO Level Error Counter"};
constexpr const char* kCommonStatusNames[] = {"DC-MC Latency Count Max", "DC-MC Latency Count Min",
                                              "DMIF Underflow Status",
                                              "FBC Decompress Error Status"};
constexpr const char* kCommonCounterNames[] = {"DC-MC Latency Count Max", "DC-MC Latency Count Min",
                                               "DMIF Underflow Counter",
                                               "FBC Decompress Error Counter"};

constexpr std::uint32_t kCommonControl = 759;
constexpr unsigned kSourceShift = 20;
// Bits 22:20 (0x700000): source 3 is held as 0x300000, and numbers up to 7 fit.
constexpr std::uint32_t kSourceBits = 0x7u << kSourceShift;
constexpr std::uint32_t kDMIFUnderflow = 1u << 28;
constexpr std::uint32_t kFBCStatus = 5872;
constexpr std::uint32_t kFBCError = 0x3;
constexpr std::uint32_t kFBCClear = 1u << 16;

// Initialised by position, so the entries must keep the order of the members of
// DCStatusCounterLayout.
constexpr DCStatusCounterLayout kLayout = {"CTamselDCCounterControl",
                                           kControllers,
                                           kClearBits,
                                           kCounterBits,
                                           kStatusNames,
                                           kCounterNames,
                                           kCommonStatusNames,
                                           kCommonCounterNames,
                                           kCommonControl,
                                           1u << 16,
                                           1u << 17,
                                           786,
                                           787,
                                           7,
                                           DCStatusCounterLayout::LatencySelect::kAfterCheck};

// Positions in m_commonCounts and in the common name lists, so kFBC is 3. Positions 0 and 1 are
// the latency maximum and minimum, which this class never counts itself.
enum CommonCounter : std::uint32_t { kDMIF = 2, kFBC };

}  // namespace

CTamselDCCounterControl::CTamselDCCounterControl(CGraphicsDevice* device)
    : CDCStatusCounterControl(device, kLayout)
{
    m_commonCounterSourceSelSupport = 1;
}

// Each register is written with its clear bit set and then clear.
void CTamselDCCounterControl::ClearCommonStatus(std::uint32_t control, std::uint32_t fbc)
{
    // The callers pass in the register values they have just read; nothing is read again here.
    PulseClearBit(kCommonControl, control, kDMIFUnderflow);
    PulseClearBit(kFBCStatus, fbc, kFBCClear);
}

bool CTamselDCCounterControl::RefreshCommonCounters()
{
    // Outside software mode the bits stay in the registers, where ReadOwnCommonCounter looks for
    // them.
    if (!SoftwareMode()) {
        return true;
    }
    const std::uint32_t control = m_pDevice->MMRegRead32(kCommonControl);
    const std::uint32_t fbc = m_pDevice->MMRegRead32(kFBCStatus);
    // Counted from the same readings that are then used for clearing. Without the clear, a bit
    // that stayed set would be added again at the next refresh.
    m_commonCounts[kDMIF] += Bit(control, kDMIFUnderflow);
    m_commonCounts[kFBC] += Bit(fbc, kFBCError);
    ClearCommonStatus(control, fbc);
    return true;
}

std::uint32_t CTamselDCCounterControl::ReadOwnCommonCounter(std::uint32_t counter)
{
    if (SoftwareMode()) {
        // The counter is used as an index without a check, so it must be below 4.
        return m_commonCounts[counter];
    }
    // Every counter other than kDMIF is answered from the FBC register, so callers should ask only
    // for 2 or 3.
    return counter == kDMIF ? Bit(m_pDevice->MMRegRead32(kCommonControl), kDMIFUnderflow)
                            : Bit(m_pDevice->MMRegRead32(kFBCStatus), kFBCError);
}

bool CTamselDCCounterControl::ResetCommonCounter()
{
    const std::uint32_t control = m_pDevice->MMRegRead32(kCommonControl);
    const std::uint32_t fbc = m_pDevice->MMRegRead32(kFBCStatus);
    // Software mode changes only the counts and writes no register.
    if (SoftwareMode()) {
        m_commonCounts.fill(0);
        return true;
    }
    // The latency counter restarts before the status bits are cleared, and both steps start from
    // the same reading of the control register.
    PulseCommonEnable(control);
    ClearCommonStatus(control, fbc);
    return true;
}

bool CTamselDCCounterControl::SetCommonCounterSource(std::uint32_t controller)
{
    SelectCommonSource(controller, kSourceShift, kSourceBits);
    return true;
}
