// The getters of the Gorvale device's own diagnostic controls: clock observation, efuses,
// hardware id, PCIe link, reset, serial id, video-encoder status, BACO, EDC counters and
// ring-oscillator capture, each built on first use.
#include <memory>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/register_bits.h"
#include "pravik/families/gorvale/gv_baco_control.h"
#include "pravik/families/gorvale/gv_clock_observation_control.h"
#include "pravik/families/gorvale/gv_edc_control.h"
#include "pravik/families/gorvale/gv_efuse_control.h"
#include "pravik/families/gorvale/gv_graphics_device.h"
#include "pravik/families/gorvale/gv_hwid_control.h"
#include "pravik/families/gorvale/gv_pcie_control.h"
#include "pravik/families/gorvale/gv_qvn_control.h"
#include "pravik/families/gorvale/gv_reset_control.h"
#include "pravik/families/gorvale/gv_ro_capture_control.h"
#include "pravik/families/gorvale/gv_sid_control.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

namespace {

// The memory type field of MC_SEQ_MISC0; the EDC control's argument, which it does not use.
constexpr std::uint32_t kGddr5 = 5;
constexpr std::uint32_t kEdcControlArgument = 4;

}  // namespace

CClockObservationControl* CGVGraphicsDevice::GetClockObservationControl()
{
    static const ControlCreation creation{kClockObservationControl,
                                          "== Clock Observation Control ==", &Debug, ""};
    return CreateControlOnce(m_pClockObservationControl, creation,
                             [this] { return std::make_unique<CGVClockObservationControl>(this); });
}

CEfuseControl* CGVGraphicsDevice::GetEfuseControl()
{
    static const ControlCreation creation{kEfuseControl, "== Efuse Control ==", &Error,
                                          "Exception occurred while setting up EFuse control : "};
    return CreateControlOnce(m_pEfuseControl, creation, [this] {
        Debug() << "CGVGraphicsDevice:: instantiating CEfuseControl member" << std::endl;
        return std::make_unique<CGVEfuseControl>(this);
    });
}

CHWIDControl* CGVGraphicsDevice::GetHWIDControl()
{
    static const ControlCreation creation{kHWIDControl, "== HWID Control ==", &Error,
                                          "Exception occurred while setting up HWID control : "};
    return CreateControlOnce(m_pHWIDControl, creation,
                             [this] { return std::make_unique<CGVHWIDControl>(this); });
}

CPCIEControl* CGVGraphicsDevice::GetPCIEControl()
{
    static const ControlCreation creation{kPCIEControl, "== PCIE Control ==", &Error,
                                          "Exception occurred while setting up PCIE control : "};
    return CreateControlOnce(m_pPCIEControl, creation,
                             [this] { return std::make_unique<CGVPCIEControl>(this); });
}

CResetControl* CGVGraphicsDevice::GetResetControl()
{
    static const ControlCreation creation{kResetControl, "== Reset Control ==", &Error,
                                          "Exception occurred while setting up Reset Control : "};
    return CreateControlOnce(m_pResetControl, creation,
                             [this] { return std::make_unique<CGVResetControl>(this); });
}

CSIDControl* CGVGraphicsDevice::GetSIDControl()
{
    static const ControlCreation creation{kSIDControl, "== SID Control ==", &Error,
                                          "Exception occurred while setting up SID control : "};
    return CreateControlOnce(m_pSIDControl, creation, [this] {
        Debug() << "CGVGraphicsDevice:: instantiating CSIDControl member" << std::endl;
        return std::make_unique<CGVSIDControl>(this);
    });
}

CQVNControl* CGVGraphicsDevice::GetQVNControl()
{
    static const ControlCreation creation{kQVNControl, "== QVN Control ==", &Error,
                                          "Exception occurred while setting up QVN control : "};
    return CreateControlOnce(m_pQVNControl, creation, [this]() -> std::unique_ptr<CQVNControl> {
        if (pravik::IsZibenDevice(this)) {
            return nullptr;
        }
        return std::make_unique<CGVQVNControl>(this);
    });
}

CBacoControl* CGVGraphicsDevice::GetBacoControl()
{
    static const ControlCreation creation{kBacoControl, "== Baco Control ==", &Debug,
                                          "CGVGraphicsDevice::GetBacoControl() - Error : "};
    return CreateControlOnce(m_pBacoControl, creation,
                             [this] { return std::make_unique<CGVBacoControl>(this); });
}

CEDCControl* CGVGraphicsDevice::GetEDCControl()
{
    static const ControlCreation creation{kEDCControl, "== EDC Control ==", &Error,
                                          "Exception occurred while setting up EDC control : "};
    return CreateControlOnce(m_pEDCControl, creation, [this]() -> std::unique_ptr<CEDCControl> {
        if (Bits(MMRegRead32(kMcSeqMisc0), 31, 28) != kGddr5) {
            return nullptr;
        }
        return std::make_unique<CGVEDCControl>(this, kEdcControlArgument);
    });
}

CROCaptureControl* CGVGraphicsDevice::GetROCaptureControl()
{
    static const ControlCreation creation{
        kROCaptureControl, "== RO Capture Control ==", &Error,
        "CGVGraphicsDevice::GetROCaptureControl() - unexpected exception : "};
    return CreateControlOnce(m_pROCaptureControl, creation,
                             [this]() -> std::unique_ptr<CROCaptureControl> {
                                 if (pravik::IsQuarnDevice(this)) {
                                     return std::make_unique<CGVQuarnROCaptureControl>(this);
                                 }
                                 if (pravik::IsLumetDevice(this)) {
                                     return std::make_unique<CGVLumetROCaptureControl>(this);
                                 }
                                 if (pravik::IsOstrelDevice(this)) {
                                     return std::make_unique<CGVOstrelROCaptureControl>(this);
                                 }
                                 if (pravik::IsBorrakDevice(this)) {
                                     return std::make_unique<CGVROCaptureControl>(this);
                                 }
                                 return nullptr;
                             });
}
