// The Varrow memory-controller control's GDDR5 functions and its channel offset setter.
#include <optional>

#include "pravik/families/shared/mc/edc_monitor.h"
#include "pravik/families/shared/mc/mc_gddr5_tools.h"
#include "pravik/families/shared/mc/mc_register_dumps.h"
#include "pravik/families/varrow/varrow_mc_control.h"
#include "pravik/families/varrow/varrow_mc_control_tool_port.h"

using pravik::mc::SetMonitorSetting;

// params holds int32 values (code 17: the version text's buffer of 32 bytes).
bool CVarrowMcControl::Gddr5Functions(std::uint32_t code, std::uint32_t* value, char* text)
{
    // The buffer is only viewed as int32 values, without a copy, so what a callee writes through
    // params lands in the caller's text. A null text gives a null params.
    auto* const params = static_cast<std::int32_t*>(static_cast<void*>(text));
    ToolPort port(*this);
    // The shared functions have first claim on a code: once they return a value, even false,
    // nothing below runs. Offsets come back through the lambda because selecting a pair is this
    // class's work.
    if (const std::optional<bool> done = pravik::mc::RunPortGddr5Function(
            port, code, value, params, [this](std::uint32_t kind, const std::int32_t* values) {
                return SetChannelOffsets(kind, values);
            })) {
        return *done;
    }
    if (const std::optional<pravik::mc::DumpKind> dump = pravik::mc::DumpKindOf(code)) {
        return DumpRegisters(*dump);
    }
    switch (code) {
    case 1:
    case 2:
        return SetReplay(0);
    case 5:
    case 16:
        // Here value is the counter selector for PrintEdcTestLine; code 5 prints error counts and
        // code 16 the error rate.
        return value != nullptr && PrintEdcTestLine(code == 5 ? 0 : 1, *value);
    case 10:
        return DisplayOffsets();
    case 14:
        return LogDRAMTemperature();
    case 17:
        return GetTrainingUcodeVersion(value, text);
    case 24:
        return DisplayGddr5Info();
    case 25:
        return SetMonitorSetting(&m_edcMonitorSettings.thresholdPpm, value);
    // An interval of 0 is refused here, before the setting is touched.
    case 26:
        return value != nullptr && *value != 0 &&
               SetMonitorSetting(&m_edcMonitorSettings.intervalMs, value);
    case 27:
        return SetMonitorSetting(&m_edcMonitorSettings.durationS, value);
    case 28:
        if (value == nullptr) {
            return false;
        }
        *value = EdcMonitor() ? 0 : 1;
        // The monitor's answer is stored inverted, 0 for true and 1 for false, and the function
        // itself succeeds either way.
        return true;
    case 29:
    case 30:
        return params != nullptr &&
               InjectEdcErrors(code == 30,
                               static_cast<const std::uint32_t*>(static_cast<const void*>(params)));
    default:
        return false;
    }
}

// Each channel's pair is selected on both MC_CONFIG and the MCD select.
bool CVarrowMcControl::SetChannelOffsets(std::uint32_t kind, const std::int32_t* values)
{
    std::array<std::uint32_t, kMaximumSubChannels> fields = {};
    const std::uint32_t count = GetChannelRemap(fields);
    ToolPort port(*this);
    // Bit 0 of a field is the half within its pair, so the shift yields the pair: field 5 selects
    // pair 2.
    return pravik::mc::SetChannelOffsets(port, kind, std::span(fields.data(), count), values,
                                         [this](std::uint32_t field) { SelectPair(field >> 1); });
}
