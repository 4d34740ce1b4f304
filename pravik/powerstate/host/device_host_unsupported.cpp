// Services this host does not carry out for the library: each logs and answers its fixed
// result.
#include "pravik/base/log_streams.h"
#include "pravik/powerstate/host/device_host_callbacks.h"

namespace pravik::powerstate::host {

namespace {

constexpr std::uint32_t kAssumedRefreshRate = 60;

WM_Result NotImplemented(const char* callback, WM_Result result)
{
    Debug() << callback << " - WARNING - not implemented!!!" << std::endl;
    Error() << "PRAVIK_ERROR : " << callback << "() - KIVO call not implemented !!!" << std::endl;
    return result;
}

// One Error line "<name>() - not implemented".
void ErrorNotImplemented(const char* callback)
{
    Error() << callback << "() - not implemented" << std::endl;
}

WM_Result RequestedSource(const char* callback, std::uint32_t source)
{
    Debug() << callback << " - WARNING - not implemented!!!" << std::endl;
    Warning() << callback << " - requested for source = " << std::dec << source << std::endl;
    return WM_Result_OK;
}

}  // namespace

// The power-state table reader keeps the three table capabilities it asks about only when
// their flags say so; this host has no platform of its own to veto them, so it keeps them.
WM_Result QueryPlatformCaps(KIVO_Context* /*context*/, std::uint32_t* flags)
{
    flags[0] = flags[1] = flags[2] = 1;
    return WM_Result_OK;
}

WM_Result RegisterInterruptWithPolarity(KIVO_Context* /*context*/, const void* /*callback*/,
                                        std::uint32_t source, std::uint32_t /*polarity*/)
{
    return RequestedSource("KIVO_RegisterInterruptWithPolarity", source);
}

WM_Result RegisterInterrupt(KIVO_Context* /*context*/, const void* /*callback*/,
                            std::uint32_t source)
{
    return RequestedSource("KIVO_RegisterInterrupt", source);
}

WM_Result UnregisterInterrupt(KIVO_Context* /*context*/, std::uint32_t /*source*/)
{
    return NotImplemented("KIVO_UnregisterInterrupt", WM_Result_Failed);
}

WM_Result GetRefreshRate(KIVO_Context* /*context*/, std::uint32_t* rate)
{
    *rate = kAssumedRefreshRate;
    return NotImplemented("KIVO_GetRefreshRate", WM_Result_OK);
}

WM_Result GetABMPipe(KIVO_Context* /*context*/, std::uint32_t* /*pipe*/)
{
    return NotImplemented("KIVO_GetABMPipe", WM_Result_Failed);
}

int IsPCIEPerformanceRequestSupported(KIVO_Context* /*context*/)
{
    Warning() << "KIVO_IsPCIEPerformanceRequestSupported() - not implemented" << std::endl;
    return 0;
}

WM_Result PCIEPerformanceRequest(KIVO_Context* /*context*/, std::uint32_t /*request*/)
{
    ErrorNotImplemented("KIVO_PCIEPerformanceRequest");
    return WM_Result_Failed;
}

std::uint32_t GetNORDOMinVoltageRequirement(KIVO_Context* context)
{
    ErrorNotImplemented("KIVO_GetNORDOMinVoltageRequirement");
    return context != nullptr ? context->nordoMinVoltage : 0;
}

WM_Result UpdateNORDOMinVoltageRequirement(KIVO_Context* /*context*/, std::uint32_t /*value*/)
{
    ErrorNotImplemented("KIVO_UpdateNORDOMinVoltageRequirement");
    return WM_Result_Failed;
}

WM_Result PCIENotifyDeviceReady(KIVO_Context* /*context*/)
{
    ErrorNotImplemented("KIVO_PCIENotifyDeviceReady");
    return WM_Result_Failed;
}

int IsGfxPowerGatingSupported(KIVO_Context* /*context*/)
{
    ErrorNotImplemented("KIVO_IsGfxPowerGatingSupported");
    return 0;
}

int IsQvxPowerGatingSupported(KIVO_Context* /*context*/)
{
    ErrorNotImplemented("KIVO_IsQvxPowerGatingSupported");
    return 0;
}

// Logs the QVX query's text, as the back ends that ask both expect.
int IsPowerGatingSupported(KIVO_Context* /*context*/)
{
    ErrorNotImplemented("KIVO_IsQvxPowerGatingSupported");
    return 0;
}

WM_Result PowerUpDownQVX(KIVO_Context* /*context*/, std::uint32_t /*up*/)
{
    ErrorNotImplemented("KIVO_PowerUpDownQVX");
    return WM_Result_Failed;
}

int IsQvnPowerGatingSupported(KIVO_Context* /*context*/)
{
    ErrorNotImplemented("KIVO_IsQvnPowerGatingSupported");
    return 0;
}

WM_Result SetupQvnClocks(KIVO_Context* /*context*/, std::uint32_t evclk, std::uint32_t ecclk)
{
    Error() << "KIVO_SetupQvnClocks() - not implemented. Requested clocks : "
               "EVCLK = "
            << std::dec << evclk << ", ECCLK = " << ecclk << std::endl;
    return WM_Result_Failed;
}

WM_Result SetSAMUClocks(KIVO_Context* /*context*/, std::uint32_t /*clock*/)
{
    Error() << "KIVO_SetSAMUClocks - not implemented" << std::endl;
    return WM_Result_Failed;
}

WM_Result PowerUpDownQVN(KIVO_Context* /*context*/, std::uint32_t /*up*/)
{
    ErrorNotImplemented("KIVO_PowerUpDownQVN");
    return WM_Result_Failed;
}

int IsGmcPowerGatingSupported(KIVO_Context* /*context*/)
{
    ErrorNotImplemented("KIVO_IsGmcPowerGatingSupported");
    return 0;
}

WM_Result DiDtUpdateStart(KIVO_Context* /*context*/)
{
    ErrorNotImplemented("KIVO_DiDtUpdateStart");
    return WM_Result_OK;
}

WM_Result DiDtUpdateEnd(KIVO_Context* /*context*/)
{
    ErrorNotImplemented("KIVO_DiDtUpdateEnd");
    return WM_Result_OK;
}

int IsDCESupport(KIVO_Context* /*context*/)
{
    ErrorNotImplemented("KIVO_IsDCESupport");
    return 0;
}

}  // namespace pravik::powerstate::host
