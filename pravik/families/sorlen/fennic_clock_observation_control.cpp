#include "pravik/families/sorlen/fennic_clock_observation_control.h"

#include <iterator>
#include <ostream>

#include "pravik/base/tool_log.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kOutputEnable = 408;
constexpr std::uint32_t kOutputs0And2 = 1u << 3;
constexpr std::uint32_t kOutput1 = 1u << 7;
constexpr std::uint32_t kPinMux = 532;
constexpr std::uint32_t kClockSelect = 439;

const char* const kClockNames[] = {
    "PCIE reference clock (BCLK)", "SPLL output (clock root)", "Leaf SCLK (from CG)",
    "Leaf from toplevel H tree",   "Core MCLK, channel A",     "Crystal clock (XTALIN)",
    "TEST SCLK",                   "Display PLL output (PIXCLK)", "Core MCLK, channel B",
    "VCLK (QVX PLL)",              "DCLK (QVX PLL)",           "Core MCLK, channel C",
    "Core MCLK, channel D",
};
const char* const kPllStageNames[] = {
    "Ref clk before ref divider", "Ref clk after ref divider", "VCO divided by 4",
    "Feedback clock",             "Post divider A output",     "Post divider B output",
};

}  // namespace

bool CFennicClockObservationControl::SetCGClockOutputPinControl(std::uint32_t control,
                                                                std::uint32_t value)
{
    CToolLog::Instance()->Debug
        << std::hex << "CFennicClockObservationControl::SetCGClockOutputPinControl --  control = "
        << control << " val = " << value << std::endl;
    const auto change = [this](std::uint32_t reg, std::uint32_t clear, std::uint32_t set) {
        m_pDevice->MMRegWrite32(reg, (m_pDevice->MMRegRead32(reg) & ~clear) | set);
    };
    switch (control) {
    case 0:
        change(kOutputEnable, 0, kOutputs0And2);
        change(kPinMux, 0xA0, 0x57);
        change(kClockSelect, 0xF0, (value & 0xF) << 4);
        return true;
    case 1:
        change(kOutputEnable, 0, kOutput1);
        change(kClockSelect, 0xF, value & 0xF);
        return true;
    case 2:
        change(kOutputEnable, 0, kOutputs0And2);
        change(kPinMux, 0xB7, (value & 0x7) | 0x40);
        return true;
    default:
        return false;
    }
}

bool CFennicClockObservationControl::GetCGOutputClockDescription(std::uint32_t control,
                                                                 std::uint32_t index,
                                                                 std::string& text)
{
    if ((control == 0 || control == 1) && index < std::size(kClockNames)) {
        text = kClockNames[index];
        return true;
    }
    if (control == 2 && index < std::size(kPllStageNames)) {
        text = kPllStageNames[index];
        return true;
    }
    return false;
}
