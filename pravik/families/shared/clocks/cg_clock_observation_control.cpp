#include "pravik/families/shared/clocks/cg_clock_observation_control.h"

#include <iterator>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kOutputEnable = 408;
constexpr std::uint32_t kOutputs0And2 = 1u << 3;
constexpr std::uint32_t kOutput1 = 1u << 7;
constexpr std::uint32_t kPinMux = 532;
constexpr std::uint32_t kPinMuxOutput0Clear = 0xA0;
constexpr std::uint32_t kPinMuxOutput0 = 0x57;
constexpr std::uint32_t kPinMuxPllClear = 0xB7;
constexpr std::uint32_t kPinMuxPll = 0x40;
constexpr std::uint32_t kPllStageBits = 0x7;

const char* const kPllStageNames[] = {
    "Ref clk before ref divider", "Ref clk after ref divider", "VCO divided by 4", "Feedback clock",
    "Post divider A output",      "Post divider B output",
};

}  // namespace

CCGClockObservationControl::CCGClockObservationControl(CGraphicsDevice* device,
                                                       const CGClockObservationLayout& layout)
    : CClockObservationControl(device), m_layout(layout)
{
}

void CCGClockObservationControl::Change(std::uint32_t reg, std::uint32_t clear, std::uint32_t set)
{
    m_pDevice->MMRegWrite32(reg, (m_pDevice->MMRegRead32(reg) & ~clear) | set);
}

void CCGClockObservationControl::SelectClock(unsigned low, std::uint32_t value)
{
    const std::uint32_t field = (1u << m_layout.selectBits) - 1;
    Change(m_layout.clockSelect, field << low, (value & field) << low);
}

bool CCGClockObservationControl::SetCGClockOutputPinControl(std::uint32_t control,
                                                            std::uint32_t value)
{
    Debug() << std::hex << m_layout.owner
            << "::SetCGClockOutputPinControl --  control = " << control << " val = " << value
            << std::endl;
    switch (control) {
    case 0:
        Change(kOutputEnable, 0, kOutputs0And2);
        Change(kPinMux, kPinMuxOutput0Clear, kPinMuxOutput0);
        SelectClock(m_layout.output0Low, value);
        return true;
    case 1:
        Change(kOutputEnable, 0, kOutput1);
        SelectClock(m_layout.output1Low, value);
        return true;
    case 2:
        Change(kOutputEnable, 0, kOutputs0And2);
        Change(kPinMux, kPinMuxPllClear, (value & kPllStageBits) | kPinMuxPll);
        return true;
    default:
        return false;
    }
}

bool CCGClockObservationControl::GetCGOutputClockDescription(std::uint32_t control,
                                                             std::uint32_t index, std::string& text)
{
    if (control == 0 || control == 1) {
        if (index < std::size(kCGCoreClockNames)) {
            text = kCGCoreClockNames[index];
            return true;
        }
        const std::size_t more = index - std::size(kCGCoreClockNames);
        if (more < m_layout.moreClocks.size()) {
            text = m_layout.moreClocks[more];
            return true;
        }
        return false;
    }
    if (control == 2 && index < std::size(kPllStageNames)) {
        text = kPllStageNames[index];
        return true;
    }
    return false;
}
