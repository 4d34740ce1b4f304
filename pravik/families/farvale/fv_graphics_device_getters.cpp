// The control getters of the Farvale device: the controls it takes from the Tamsel family and
// the device model, each built on first use.
#include <exception>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_root.h"
#include "pravik/board/board_codes.h"
#include "pravik/board/current_sensors/chil8214_current_control.h"
#include "pravik/board/current_sensors/chil8228_current_control.h"
#include "pravik/board/current_sensors/vt1165_current_control.h"
#include "pravik/board/current_sensors/vt1556_current_control.h"
#include "pravik/board/i2c_current_control.h"
#include "pravik/device/controls/board_id_control.h"
#include "pravik/device/controls/generic_i2c_flash_control.h"
#include "pravik/device/controls/voltage_control.h"
#include "pravik/device/controls/wattmode_clock_control.h"
#include "pravik/device/controls/wattmode_voltage_control.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/families/farvale/fv_baco_control.h"
#include "pravik/families/farvale/fv_clock_observation_control.h"
#include "pravik/families/farvale/fv_edc_control.h"
#include "pravik/families/farvale/fv_graphics_device.h"
#include "pravik/families/farvale/fv_mc_control.h"
#include "pravik/families/farvale/fv_pcie_control.h"
#include "pravik/families/farvale/fv_smc_control.h"
#include "pravik/families/farvale/fv_wattmode_control.h"
#include "pravik/families/farvale/morvane_reset_control.h"
#include "pravik/families/shared/engines/qvx_status_control.h"
#include "pravik/families/tamsel/tamsel_clock_control.h"
#include "pravik/families/tamsel/tamsel_dc_counter_control.h"
#include "pravik/families/tamsel/tamsel_display_control.h"
#include "pravik/families/tamsel/tamsel_efuse_control.h"
#include "pravik/families/tamsel/tamsel_hwid_control.h"
#include "pravik/families/tamsel/tamsel_i2c_control.h"
#include "pravik/families/tamsel/tamsel_qvx_pll_control.h"
#include "pravik/families/tamsel/tamsel_reset_control.h"
#include "pravik/families/tamsel/tamsel_sid_control.h"
#include "pravik/families/tamsel/tamsel_thermal_control.h"
#include "pravik/hwaccess/environment/environment.h"
#include "pravik/regdb/ro_capture_control.h"

namespace {

using board_codes::BoardRow;

// The length that `BoardCode()` cuts a board name to, so the rows of `board_codes` are looked up
// by four characters: a name such as "AB12-345" is matched as "AB12".
constexpr std::size_t kBoardCodeLength = 4;

// A current sensor to try: its class, built with the device, and its Debug line once it
// answers.
struct CurrentCandidate {
    // A plain function pointer rather than a built sensor, so the candidates can be compile-time
    // constants and a sensor object comes into being only when its turn to be tried arrives. The
    // caller owns what it returns.
    std::unique_ptr<CCurrentControl> (*make)(CGraphicsDevice* device);
    const char* line;
};

// Gives every sensor class the same signature so that it fits `CurrentCandidate::make`. A class
// used here must derive from `CCurrentControl` and be constructible from the device pointer alone.
template <class Sensor>
std::unique_ptr<CCurrentControl> MakeSensor(CGraphicsDevice* device)
{
    return std::make_unique<Sensor>(device);
}

// Each candidate is just two pointers, to an instantiated function and to a string literal, so
// copying it into the lists below is cheap and leaves nothing dangling.
constexpr CurrentCandidate kVT1556 = {MakeSensor<CVT1556CurrentControl>,
                                      "CFVGraphicsDevice:: using CVT1556CurrentControl "};
constexpr CurrentCandidate kVT1165 = {MakeSensor<CVT1165CurrentControl>,
                                      "CFVGraphicsDevice:: using CVT1165CurrentControl "};
constexpr CurrentCandidate kCHIL8214 = {MakeSensor<CCHIL8214CurrentControl>,
                                        "CFVGraphicsDevice:: using CCHIL8214CurrentControl "};
constexpr CurrentCandidate kCHIL8228 = {MakeSensor<CCHIL8228CurrentControl>,
                                        "CFVGraphicsDevice:: using CCHIL8228CurrentControl "};
// The Morvane board whose code names the CHL8228 logs its own line.
constexpr CurrentCandidate kCHIL8228ByCode = {MakeSensor<CCHIL8228CurrentControl>,
                                              "CFVGraphicsDevice:: using CHIL8228CurrentControl "};
// The only candidate for chips that are neither Quist nor Morvane, unless the board's code is in
// the `kFarvaleVT1556M` row.
constexpr CurrentCandidate kI2CSensor = {MakeSensor<CI2CCurrentControl>,
                                         "CFVGraphicsDevice:: using CI2CCurrentControl "};

// The candidates of a board, in the order they are tried.
std::vector<CurrentCandidate> CurrentCandidates(CGraphicsDevice* device, const std::string& code)
{
    // Tested before the chip group, so a board code in this row gets the VT1556 whichever chip it
    // carries. Moved below the group tests, it would no longer be reached for Quist and Morvane
    // devices, since both of those branches always return.
    if (board_codes::InRow(code, BoardRow::kFarvaleVT1556M)) {
        return {kVT1556};
    }
    if (pravik::IsQuistDevice(device)) {
        if (board_codes::InRow(code, BoardRow::kQuistVT1165)) {
            return {kVT1165};
        }
        // A Quist board outside the VT1165 row is probed for both sensors. The order matters,
        // because the first one that reports support is kept and the second is then never built.
        return {kCHIL8214, kVT1165};
    }
    if (pravik::IsMorvaneDevice(device)) {
        // The Morvane rows are tried in turn and the first match wins. A match narrows the list to
        // one sensor, so when that sensor does not answer the board has no current control; there
        // is no fallback to the wider list at the end of this branch.
        if (board_codes::InRow(code, BoardRow::kMorvaneVT1165)) {
            return {kVT1165};
        }
        if (board_codes::InRow(code, BoardRow::kMorvaneCHL8228)) {
            return {kCHIL8228ByCode};
        }
        if (board_codes::InRow(code, BoardRow::kMorvaneCHL8214)) {
            return {kCHIL8214};
        }
        // For a Morvane board whose code is in none of the rows, including the "UNKNOWN" code if
        // no row holds it, all three sensors are tried in this order.
        return {kVT1556, kCHIL8214, kCHIL8228};
    }
    return {kI2CSensor};
}

}  // namespace

// The getters below share this pattern. The static `creation` holds nothing of this device, so
// every device object can use the same one; what belongs to the device is the member that keeps
// the control and the `this` captured by the builder. The builder runs on the first call only, so
// a null it returns is final for the device's lifetime and is not probed again.
CClockControl* CFVGraphicsDevice::GetClockControl()
{
    static const ControlCreation creation{kClockControl, "== Clock Control ==", &Error,
                                          "Exception occurred while setting up ClockControl : "};
    return CreateControlOnce(m_pClockControl, creation, [this] {
        Debug() << "== Preparing Clock Control ==" << std::endl;
        return std::make_unique<CTamselClockControl>(this);
    });
}

// The voltage control is built right after the clock control, under the clock control's mark.
CClockControl* CFVGraphicsDevice::GetWattmodeClockControl()
{
    // One builder fills two members: the clock control is returned to be stored, while the voltage
    // control is written straight to `m_pWattmodeVoltageControl`. Code that wants that voltage
    // control depends on this getter having run.
    return CreateControlOnce(
        m_pWattmodeClockControl, kWattmodeClockCreation,
        [this]() -> std::unique_ptr<CClockControl> {
            Debug() << "== Preparing WattmodeClock Control ==" << std::endl;
            // Without driver support the builder stops before either control is constructed, so
            // both stay absent together.
            if (!pravik::toolroot::Environment()->isDriverWattmodeControlSupported(this)) {
                Debug() << "Driver support not detected, this = " << static_cast<const void*>(this)
                        << std::endl;
                return nullptr;
            }
            Debug() << "CFVGraphicsDevice - wattmode via DPM supported" << std::endl;
            // Held in a local until the voltage control exists too: if the second constructor
            // throws, unwinding deletes the clock control, and the device is not left with one
            // half of the pair.
            auto clock = std::make_unique<CWattmodeClockControl>(this);
            m_pWattmodeVoltageControl = std::make_unique<CWattmodeVoltageControl>(this);
            return clock;
        });
}

CVoltageControl* CFVGraphicsDevice::GetVoltageControl()
{
    static const ControlCreation creation{kVoltageControl, "== Voltage Control ==", &Error, ""};
    return CreateControlOnce(
        m_pVoltageControl, creation, [this]() -> std::unique_ptr<CVoltageControl> {
            // The exception is handled inside the builder because here a failure still has to
            // produce a control. Left to propagate, it would end the creation without the plain
            // `CVoltageControl`. A null result from the detection is not an exception and is
            // passed on as it is, without the fallback.
            try {
                return DetectedHardwareVoltageControl();
            } catch (const std::exception& error) {
                Error() << "Exception occurred while setting up HW Voltage control : "
                        << error.what() << std::endl;
                return std::make_unique<CVoltageControl>(this);
            }
        });
}

CThermalControl* CFVGraphicsDevice::GetThermalControl()
{
    static const ControlCreation creation{
        kThermalControl, "== Thermal Control ==", &Debug,
        "CFVGraphicsDevice::GetThermalControl() - fatal error : "};
    return CreateControlOnce(m_pThermalControl, creation,
                             [this] { return std::make_unique<CTamselThermalControl>(this); });
}

CCurrentControl* CFVGraphicsDevice::GetCurrentControl()
{
    static const ControlCreation creation{
        kCurrentControl, "== Current Control ==", &Error,
        "Exception occurred while setting up I2C current control : "};
    // The result may be null when no candidate answers, so callers have to test the pointer before
    // using it.
    return CreateControlOnce(m_pCurrentControl, creation,
                             [this] { return SupportedCurrentControl(); });
}

// A candidate that does not answer is deleted before the next is built.
std::unique_ptr<CCurrentControl> CFVGraphicsDevice::SupportedCurrentControl()
{
    // The string from `BoardCode()` is gone once the list has been made, which is fine because the
    // candidates hold no reference to it. The list itself lives until the loop ends.
    for (const CurrentCandidate& candidate : CurrentCandidates(this, BoardCode())) {
        std::unique_ptr<CCurrentControl> control = candidate.make(this);
        // Support can be asked only of a constructed sensor, hence build first and test after. An
        // exception from either step is not caught here and ends the search, leaving the later
        // candidates untried.
        if (control->IsSupported()) {
            Debug() << candidate.line << std::endl;
            return control;
        }
    }
    return nullptr;
}

std::string CFVGraphicsDevice::BoardCode()
{
    CBoardIDControl* boardId = GetBoardIDControl();
    // `substr` from position 0 accepts any length, so a name shorter than four characters is
    // returned whole and an empty one stays empty. "UNKNOWN" has seven characters and therefore
    // cannot be mistaken for a shortened board name.
    return boardId == nullptr ? "UNKNOWN" : boardId->GetBoardName().substr(0, kBoardCodeLength);
}

CQVXPLLControl* CFVGraphicsDevice::GetQVXPLLControl()
{
    static const ControlCreation creation{kQVXPLLControl, "== QVX PLL Control ==", &Error,
                                          "Exception occurred while setting up UPLL control : "};
    return CreateControlOnce(m_pQVXPLLControl, creation,
                             [this] { return std::make_unique<CTamselQVXPLLControl>(this); });
}

CDisplayControl* CFVGraphicsDevice::GetDisplayControl()
{
    static const ControlCreation creation{kDisplayControl, "== Display Control ==", &Error,
                                          "Exception occurred while setting up Display Control : "};
    return CreateControlOnce(m_pDisplayControl, creation,
                             [this] { return std::make_unique<CTamselDisplayControl>(this); });
}

CQVXControl* CFVGraphicsDevice::GetQVXControl()
{
    static const ControlCreation creation{kQVXControl, "== QVX Control ==", &Error,
                                          "Exception occurred while setting up QVX control : "};
    return CreateControlOnce(m_pQVXControl, creation,
                             [this] { return std::make_unique<CUlmarQVXControl>(this); });
}

CVoltageControl* CFVGraphicsDevice::GetVIDVoltageControl()
{
    static const ControlCreation creation{
        kVIDVoltageControl, "== VID Voltage Control ==", &Error,
        "Exception occurred while setting up VID voltage control : "};
    // The helper may return null, when the video BIOS image does not describe the VID pins, and
    // that null becomes the getter's answer.
    return CreateControlOnce(m_pVIDVoltageControl, creation,
                             [this] { return SupportedVIDVoltageControl(); });
}

CDCCounterControl* CFVGraphicsDevice::GetDCCounterControl()
{
    static const ControlCreation creation{
        kDCCounterControl, "== DC Counter Control ==", &Error,
        "Exception occurred while setting up DC counter control : "};
    return CreateControlOnce(m_pDCCounterControl, creation, [this] {
        // Announced before the constructor runs, so when construction throws the log already names
        // the control that was being built. The SID, eFuse and I2C flash getters keep the same
        // order.
        AnnounceMember("CDCCounterControl");
        return std::make_unique<CTamselDCCounterControl>(this);
    });
}

CSIDControl* CFVGraphicsDevice::GetSIDControl()
{
    static const ControlCreation creation{kSIDControl, "== SID Control ==", &Error,
                                          "Exception occurred while setting up SID control : "};
    return CreateControlOnce(m_pSIDControl, creation, [this] {
        AnnounceMember("CSIDControl");
        return std::make_unique<CTamselSIDControl>(this);
    });
}

CEfuseControl* CFVGraphicsDevice::GetEfuseControl()
{
    static const ControlCreation creation{kEfuseControl, "== Efuse Control ==", &Error,
                                          "Exception occurred while setting up EFuse control : "};
    return CreateControlOnce(m_pEfuseControl, creation, [this] {
        AnnounceMember("CEfuseControl");
        return std::make_unique<CTamselEfuseControl>(this);
    });
}

CHWIDControl* CFVGraphicsDevice::GetHWIDControl()
{
    static const ControlCreation creation{kHWIDControl, "== HWID Control ==", &Error,
                                          "Exception occurred while setting up HWID control : "};
    return CreateControlOnce(m_pHWIDControl, creation,
                             [this] { return std::make_unique<CTamselHWIDControl>(this); });
}

CGenericI2CFlashControl* CFVGraphicsDevice::GetI2CFlashControl()
{
    static const ControlCreation creation{
        kI2CFlashControl, "== I2C Flash Control ==", &Error,
        "Exception occurred while setting up I2C flash control : "};
    return CreateControlOnce(
        m_pI2CFlashControl, creation, [this]() -> std::unique_ptr<CGenericI2CFlashControl> {
            AnnounceMember("CGenericI2CFlashControl");
            // This call builds the I2C control if nobody has asked for it yet, so its banner can
            // appear in the middle of the flash control's setup. The pointer is only tested here;
            // the flash control is given the device, not the I2C control.
            if (GetI2CControl() == nullptr) {
                Error() << "CFVGraphicsDevice:: cannot instantiate CGenericI2CFlashControl since "
                           "pI2CControl = NULL!"
                        << std::endl;
                return nullptr;
            }
            return std::make_unique<CGenericI2CFlashControl>(this);
        });
}

CResetControl* CFVGraphicsDevice::GetResetControl()
{
    static const ControlCreation creation{kResetControl, "== Reset Control ==", &Error,
                                          "Exception occurred while setting up Reset Control : "};
    // The return type is spelled out because the two branches return pointers to different
    // classes, from which a lambda cannot deduce a common type. The same holds for the builders
    // that return either a control or `nullptr`.
    return CreateControlOnce(m_pResetControl, creation, [this]() -> std::unique_ptr<CResetControl> {
        if (pravik::IsMorvaneDevice(this)) {
            return std::make_unique<CMorvaneResetControl>(this);
        }
        return std::make_unique<CTamselResetControl>(this);
    });
}

CClockObservationControl* CFVGraphicsDevice::GetClockObservationControl()
{
    static const ControlCreation creation{kClockObservationControl,
                                          "== Clock Observation Control ==", &Debug, ""};
    return CreateControlOnce(m_pClockObservationControl, creation,
                             [this] { return std::make_unique<CFVClockObservationControl>(this); });
}

CPCIEControl* CFVGraphicsDevice::GetPCIEControl()
{
    static const ControlCreation creation{kPCIEControl, "== PCIE Control ==", &Error,
                                          "Exception occurred while setting up PCIE control : "};
    return CreateControlOnce(m_pPCIEControl, creation,
                             [this] { return std::make_unique<CFVPCIEControl>(this); });
}

CEDCControl* CFVGraphicsDevice::GetEDCControl()
{
    static const ControlCreation creation{kEDCControl, "== EDC Control ==", &Error,
                                          "Exception occurred while setting up EDC control : "};
    return CreateControlOnce(m_pEDCControl, creation, [this] {
        // The tile count is worked out from the device before the control exists, which is why it
        // comes from a static function. On a Nambre device, for example, the control is built with
        // a count of 1.
        return std::make_unique<CFVEDCControl>(this, CFVEDCControl::GetMCTileCount(this));
    });
}

CSMCControl* CFVGraphicsDevice::GetSMCControl()
{
    static const ControlCreation creation{kSMCControl, "== SMC Control ==", &Error,
                                          "Exception occurred while setting up SMC control : "};
    return CreateControlOnce(m_pSMCControl, creation,
                             [this] { return std::make_unique<CFVSMCControl>(this); });
}

CI2CControl* CFVGraphicsDevice::GetI2CControl()
{
    static const ControlCreation creation{kI2CControl, "== I2C Control ==", &Debug, ""};
    return CreateControlOnce(m_pI2CControl, creation, [this] {
        const std::vector<std::uint32_t> allLines = {9, 1, 2, 3, 4, 5, 6, 8};
        // Both arms name the vector type because a bare braced list is not allowed as an operand
        // of the conditional operator.
        const std::vector<std::uint32_t> lines = pravik::IsNambreDevice(this)
                                                     ? std::vector<std::uint32_t>{9, 8}
                                                     : std::vector<std::uint32_t>{9, 6, 8};
        return std::make_unique<CTamselI2CControl>(this, lines, allLines);
    });
}

// Every exception is caught: a standard one leaves its message, any other the fatal line.
CBacoControl* CFVGraphicsDevice::GetBacoControl()
{
    static const ControlCreation creation{kBacoControl, "== BACO Control ==", &Debug, ""};
    return CreateControlOnce(m_pBacoControl, creation, [this]() -> std::unique_ptr<CBacoControl> {
        // Declared outside the `try` so that the control outlives it and can be logged and
        // returned afterwards.
        std::unique_ptr<CBacoControl> control;
        try {
            control = std::make_unique<CFVBacoControl>(this);
            // The capability is asked of the finished control, so one is constructed even on
            // boards that cannot enter BACO and is deleted again at once.
            if (!control->Capable()) {
                Debug() << "CFVGraphicsDevice:: This board does not support BACO. Delete BACO "
                           "class."
                        << std::endl;
                control.reset();
            }
        } catch (const std::exception&) {
            // Passes standard exceptions on to `CreateControlOnce`. This handler has to stand
            // before the catch-all, which would otherwise take them too and turn them into the
            // fatal line and a null.
            throw;
        } catch (...) {
            Debug() << "CFVGraphicsDevice:: FATAL ERROR OCCURRED during initialization of device!"
                    << std::endl;
            return nullptr;
        }
        // Reached for an incapable board as well, in which case the address logged is null.
        Debug() << "CBacoControl = " << static_cast<const void*>(control.get()) << std::endl;
        return control;
    });
}

CROCaptureControl* CFVGraphicsDevice::GetROCaptureControl()
{
    static const ControlCreation creation{
        kROCaptureControl, "== RO Capture Control ==", &Error,
        "CFVGraphicsDevice::GetROCaptureControl() - unexpected exception : "};
    return CreateControlOnce(m_pROCaptureControl, creation,
                             [this]() -> std::unique_ptr<CROCaptureControl> {
                                 // Being a different chip is not treated as an error: other
                                 // devices get a null without an Error line from this builder.
                                 if (!pravik::IsMorvaneDevice(this)) {
                                     return nullptr;
                                 }
                                 return std::make_unique<CROCaptureControl>(this);
                             });
}

CMcControl* CFVGraphicsDevice::GetMCControl()
{
    static const ControlCreation creation{kMCControl, "== MC Control ==", &Error,
                                          "Exception occurred while setting up MC control : "};
    return CreateControlOnce(m_pMCControl, creation,
                             [this] { return std::make_unique<CFVMcControl>(this); });
}

CWattmodeControl* CFVGraphicsDevice::GetWattmodeControl()
{
    static const ControlCreation creation{kWattmodeControl, "== Watt Mode Control ==", &Error,
                                          "CFVGraphicsDevice::GetWattmodeControl - errors "
                                          "occurred. "};
    return CreateControlOnce(m_pWattmodeControl, creation, [this] {
        auto control = std::make_unique<CFVWattmodeControl>(this);
        // Logged after construction, so this line shows that the constructor succeeded, whereas
        // the clock control's "Preparing" line comes before the attempt.
        Debug() << "Using CFVWattmodeControl." << std::endl;
        return control;
    });
}
