#include "pravik/device/controls/glent_wattmode_control_win32.h"

#include <utility>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/controls/wattmode_clock_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/hwaccess/environment/environment.h"
#include "pravik/hwaccess/environment/yadx_wrapper.h"

namespace {

CEnvironment* Environment()
{
    return pravik::toolroot::Environment();
}

}  // namespace

CGlentWattmodeControlWin32::CGlentWattmodeControlWin32(CGraphicsDevice* device,
                                                       std::unique_ptr<CWattmodeControl> inner)
    : CWattmodeControl(device), m_pInner(std::move(inner))
{
    m_modeFlags = 1;
    if (Environment()->isDriverWattmodeControlSupported(device)) {
        ImportDriverTable();
    }
}

CGlentWattmodeControlWin32::~CGlentWattmodeControlWin32() = default;

// The driver's table is bounded by the size it reported (at most a u16 structure size) and the
// bytes it returned.
void CGlentWattmodeControlWin32::ImportDriverTable()
{
    auto* clocks = dynamic_cast<CWattmodeClockControl*>(m_pDevice->GetWattmodeClockControl());
    if (clocks == nullptr) {
        return;
    }
    std::uint32_t size = 0;
    clocks->GetWMTableSize(&size);
    if (size > CYadxWrapper::kMaxWMTableSize) {
        Error() << "CGlentWattmodeControlWin32::CGlentWattmodeControlWin32(), driver table of "
                << size << " bytes refused" << std::endl;
        return;
    }
    std::vector<std::uint8_t> buffer(size);
    if (!clocks->GetWMTable(buffer.data(), size)) {
        return;
    }
    CWattmodeTable* table = m_pDevice->GetWattmodeTable();
    if (table == nullptr) {
        Error() << "CGlentWattmodeControlWin32::CGlentWattmodeControlWin32(), Failed to obtain "
                   "valid CWattmodeTable instance."
                << std::endl;
    } else if (!table->ImportWattmodeTableBounded(buffer.data(), size)) {
        Error() << "CGlentWattmodeControlWin32::CGlentWattmodeControlWin32(), Failed to "
                   "initialize wattmode table object"
                << std::endl;
    }
}

bool CGlentWattmodeControlWin32::GetWMMode(std::uint32_t* mode)
{
    return Environment()->GetCurrentWMState(m_pDevice, mode);
}

bool CGlentWattmodeControlWin32::SetWMMode(std::uint32_t mode)
{
    CEnvironment* environment = Environment();
    if (!environment->isDriverWattmodeControlSupported(m_pDevice)) {
        return false;
    }
    return environment->SetWMMode(m_pDevice, mode) && environment->RestartWattmode(m_pDevice);
}

bool CGlentWattmodeControlWin32::QueryWattmodeMode(char* buffer, std::uint32_t size,
                                                   std::uint32_t mode, std::uint32_t detail)
{
    CWattmodeTable* table = m_pDevice->GetWattmodeTable();
    if (table == nullptr) {
        return false;
    }
    DumpWattmodeTable(Debug());
    return table->QueryWMMode(buffer, size, mode, detail);
}

void CGlentWattmodeControlWin32::DumpWattmodeTable(std::ostream& /*stream*/) {}

template <class Result, class Operation>
Result CGlentWattmodeControlWin32::Forward(Result absent, Operation operation)
{
    return m_pInner != nullptr ? operation(*m_pInner) : absent;
}

bool CGlentWattmodeControlWin32::QueryDPMStatusReport(char* buffer, std::uint32_t size,
                                                      std::uint32_t detail)
{
    return Forward(false, [&](CWattmodeControl& inner) {
        return inner.QueryDPMStatusReport(buffer, size, detail);
    });
}

std::uint32_t CGlentWattmodeControlWin32::ForceDPMState(std::uint32_t domain, std::uint32_t state)
{
    return Forward(1u, [&](CWattmodeControl& inner) { return inner.ForceDPMState(domain, state); });
}

std::uint32_t CGlentWattmodeControlWin32::UnForceDPMState(std::uint32_t domain)
{
    return Forward(1u, [&](CWattmodeControl& inner) { return inner.UnForceDPMState(domain); });
}

std::uint32_t CGlentWattmodeControlWin32::IsForcedDPMState(std::uint32_t domain)
{
    return Forward(1u, [&](CWattmodeControl& inner) { return inner.IsForcedDPMState(domain); });
}

std::uint32_t CGlentWattmodeControlWin32::GetDPMStatus(std::uint32_t domain)
{
    return Forward(1u, [&](CWattmodeControl& inner) { return inner.GetDPMStatus(domain); });
}

bool CGlentWattmodeControlWin32::IsDPMEnabled(std::uint32_t domain)
{
    return Forward(false, [&](CWattmodeControl& inner) { return inner.IsDPMEnabled(domain); });
}

bool CGlentWattmodeControlWin32::EnableDPM(std::uint32_t domain, bool enable)
{
    return Forward(false, [&](CWattmodeControl& inner) { return inner.EnableDPM(domain, enable); });
}

std::uint32_t CGlentWattmodeControlWin32::GetCurrentDPMState(std::uint32_t domain)
{
    return Forward(0u, [&](CWattmodeControl& inner) { return inner.GetCurrentDPMState(domain); });
}

std::uint32_t CGlentWattmodeControlWin32::GetMaxNumDPMStates(std::uint32_t domain)
{
    return Forward(0u, [&](CWattmodeControl& inner) { return inner.GetMaxNumDPMStates(domain); });
}

bool CGlentWattmodeControlWin32::IsDPMDomainSupported(std::uint32_t domain)
{
    return Forward(false,
                   [&](CWattmodeControl& inner) { return inner.IsDPMDomainSupported(domain); });
}

bool CGlentWattmodeControlWin32::SetDpmStateActive(std::uint32_t domain, std::uint32_t state,
                                                   bool active)
{
    return Forward(false, [&](CWattmodeControl& inner) {
        return inner.SetDpmStateActive(domain, state, active);
    });
}

bool CGlentWattmodeControlWin32::GetDPMStateDescription(std::uint32_t domain, std::uint32_t state,
                                                        char* buffer, std::uint32_t size)
{
    return Forward(false, [&](CWattmodeControl& inner) {
        return inner.GetDPMStateDescription(domain, state, buffer, size);
    });
}

bool CGlentWattmodeControlWin32::IsDpmStateActive(std::uint32_t domain, std::uint32_t state)
{
    return Forward(false,
                   [&](CWattmodeControl& inner) { return inner.IsDpmStateActive(domain, state); });
}
