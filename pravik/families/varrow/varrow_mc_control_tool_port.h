/*
 * Adapts a CVarrowMcControl to the CMcToolPort interface, so that tools can work without knowing
 * the control's type. Register access goes straight to the control's device, while IO-debug words,
 * selection, channel count and delays go through the control's own methods. A tool that changes
 * the MCD selection brackets its work with the save and restore calls, which the port doesn't make
 * by itself.
 */
#pragma once

#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_tool_port.h"
#include "pravik/families/shared/mc/mcd_selection.h"
#include "pravik/families/varrow/varrow_graphics_device.h"
#include "pravik/families/varrow/varrow_mc_control.h"

// The Varrow memory-controller control as the shared tools reach it: its registers, IO-debug
// words, instance selection and base delay.
class CVarrowMcControl::ToolPort final : public CMcToolPort {
public:
    explicit ToolPort(CVarrowMcControl& control) : m_control(control) {}

    std::uint32_t ToolRead(std::uint32_t reg) override
    {
        return m_control.m_device->MMRegRead32(reg);
    }
    void ToolWrite(std::uint32_t reg, std::uint32_t value) override
    {
        m_control.m_device->MMRegWrite32(reg, value);
    }
    std::uint32_t ToolReadIoDebug(std::uint32_t index) override
    {
        return m_control.IoDebugRead(index);
    }
    void ToolWriteIoDebug(std::uint32_t index, std::uint32_t value) override
    {
        m_control.IoDebugWrite(index, value);
    }
    // The instance carries the MCD number from bit 8 up: MCD 2 becomes 0x200.
    void ToolSelectMcd(std::uint32_t mcd) override { m_control.SelectMcInstance(mcd << 8); }
    void ToolSelectAllMcds() override { m_control.SelectMcInstance(pravik::mc::kAllMcds); }
    void ToolSaveSelection() override { m_control.SaveMcConfig(); }
    void ToolRestoreSelection() override { m_control.RestoreMcConfig(); }
    std::uint32_t ToolChannelCount() override { return m_control.GetChannelCount(); }
    void ToolDelay(std::uint32_t microseconds) override { m_control.Sleep(microseconds); }

private:
    // Not owned: the control must outlive the port.
    CVarrowMcControl& m_control;
};
