/*
 * Supplies the graphics device that library tests run on a simulated machine, its controls chosen
 * and answered by one process-wide script. StartWithGpus installs the machine and runs
 * PRAVIK_Initialize, and the factories registered here make the library build a
 * CRegisterTestDevice. The constructor and Initialize read the script to decide which controls
 * exist, so it has to be filled before the start. The scripted controls read their answers from it
 * on each call and append what they were asked to controlCalls, which ControlCalls returns.
 * CSimI2CControl instead drives the simulated GPU's I2C lines.
 */
#include "tests/support/graphics_test_family.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "pravik/base/device_registry.h"
#include "pravik/base/log_streams.h"
#include "pravik/base/text_copy.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/controls/baco_control.h"
#include "pravik/device/controls/clock_control.h"
#include "pravik/device/controls/clock_observation_control.h"
#include "pravik/device/controls/current_control.h"
#include "pravik/device/controls/display_control.h"
#include "pravik/device/controls/edc_control.h"
#include "pravik/device/controls/generic_i2c_flash_control.h"
#include "pravik/device/controls/glent_wattmode_clock_control.h"
#include "pravik/device/controls/glent_wattmode_control_win32.h"
#include "pravik/device/controls/gnb_dpm_control.h"
#include "pravik/device/controls/hwid_control.h"
#include "pravik/device/controls/mc_control.h"
#include "pravik/device/controls/pcie_control.h"
#include "pravik/device/controls/power_management_control.h"
#include "pravik/device/controls/qvn_control.h"
#include "pravik/device/controls/qvx_control.h"
#include "pravik/device/controls/qvx_pll_control.h"
#include "pravik/device/controls/sdma_control.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/device/controls/thermal_control.h"
#include "pravik/device/controls/vantabios_clock_control.h"
#include "pravik/device/controls/vantabios_vid_voltage_control.h"
#include "pravik/device/controls/vantabios_vid_voltage_control_v2.h"
#include "pravik/device/controls/vantabios_vid_voltage_control_v3.h"
#include "pravik/device/controls/vip_control.h"
#include "pravik/device/controls/wattmode_clock_control.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/device/controls/wattmode_voltage_control.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/frame/tool.h"
#include "pravik/hwaccess/environment/environment.h"
#include "pravik/platform/sim/i2c/display_i2c_lines.h"
#include "pravik/platform/sim/pci_config_builder.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/support/gpio_rom_control.h"
#include "tests/support/refusing_controls.h"
#include "tests/support/scripted_power_controls.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {

namespace {

// Throws what the script says for the operation named.
void ThrowAsScripted(const char* operation)
{
    // Read anew on each call, so a test can turn the failures on or off after the device is built.
    switch (FamilyScript().controlsThrow) {
    case GraphicsFamilyScript::Thrown::StdException:
        throw std::runtime_error(std::string(operation) + " - scripted failure");
    // A bare const char* is no std::exception, so only a handler for that type or a catch (...)
    // takes it.
    case GraphicsFamilyScript::Thrown::Other:
        throw operation;
    case GraphicsFamilyScript::Thrown::Nothing:
        break;
    }
}

class CTestRomControl : public CGpioRomControl {
public:
    using CGpioRomControl::CGpioRomControl;

    // Overridden so that a copy keeps the index check; the inherited Clone would return a plain
    // CGpioRomControl.
    CRomControl* Clone() override { return new CTestRomControl(*this); }
    std::uint32_t Select(std::uint32_t selection, std::uint32_t index) override
    {
        constexpr std::uint32_t kLastDDCLine = 2;
        if ((selection == ROM_SEL_BIOSSTORAGE && index != 0) ||
            (selection == ROM_SEL_DDCSTORAGE && index > kLastDDCLine)) {
            // A refused index leaves nothing selected, the same state in which the base class
            // leaves a failed selection.
            m_selection = 0;
            return 1;
        }
        // The index must not reach the base as a read unit; 0 selects the part's own page size.
        // Selections other than the two checked above are refused there with 1.
        return CGpioRomControl::Select(selection, 0);
    }
};

// Only the SIMD count has an answer. The other queries return false and leave the caller's buffers
// as they were.
class CTestHWIDControl : public CHWIDControl {
public:
    using CHWIDControl::CHWIDControl;

    bool GetShaderConfig(char*, std::uint32_t) override { return false; }
    bool GetSIMDConfig(char*, std::uint32_t) override { return false; }
    bool GetSIMDCount(std::uint32_t* count) override
    {
        // Throws before the count is written, so the caller's value survives a scripted failure.
        ThrowAsScripted("CTestHWIDControl::GetSIMDCount()");
        *count = FamilyScript().simdCount;
        return true;
    }
    bool GetStreamProcessorCount(std::uint32_t*) override { return false; }
    bool GetCUCount(std::uint32_t*) override { return false; }
    bool GetCUConfig(char*, std::uint32_t) override { return false; }
};

// A value as the scripted controls record it.
template <class Value>
std::string Text(const Value& value)
{
    // Default stream formatting: a bool prints as 0 or 1 and a double with six significant digits,
    // so 1.23456789 is recorded as 1.23457. A std::uint8_t would print as a character; widen it
    // before passing it here.
    std::ostringstream text;
    text << value;
    return text.str();
}

// The nine option bytes, "1 0 0 0 0 0 0 0 0".
std::string OptionBytes(const ClockFlags& flags)
{
    // This order fixes the recorded text: UseNearest comes first and UseDriverClocks last, so a
    // call with just these two set gives "1 0 0 0 0 0 0 0 1". Moving an entry changes what is
    // recorded for the clock setters.
    const std::uint8_t bytes[] = {flags.UseNearest,     flags.RestoreClocks,  flags.FamilyFlag2,
                                  flags.FamilyFlag3,    flags.FamilyFlag4,    flags.MemClockFlag26,
                                  flags.MemClockFlag28, flags.KeepDisplaysOn, flags.UseDriverClocks};
    std::string text;
    for (std::uint8_t byte : bytes) {
        text += (text.empty() ? "" : " ") + std::to_string(byte);
    }
    return text;
}

// Every clock's operations, answered from the script's clockControl.
#define PRAVIK_SCRIPTED_CLOCK(DOMAIN)                                                  \
    std::uint32_t Query##DOMAIN() override { return Query(#DOMAIN); }                  \
    bool Set##DOMAIN(std::uint32_t clock, ClockFlags flags) override                   \
    {                                                                                  \
        return Set(#DOMAIN, clock, flags);                                             \
    }                                                                                  \
    bool Get##DOMAIN(std::uint32_t* clock) override { return Get(#DOMAIN, clock); }    \
    bool Get##DOMAIN##Divider(std::uint32_t* code, double* divider) override           \
    {                                                                                  \
        return GetDivider(#DOMAIN, code, divider);                                     \
    }                                                                                  \
    bool Set##DOMAIN##Divider(double divider, bool useNearest) override                \
    {                                                                                  \
        return SetDivider(#DOMAIN, divider, useNearest);                               \
    }
// Kept apart from the macro above because not every domain gets a status getter: REFCLK,
// MAINPLLCLK, DEEPSLEEPSCLK, SHALLOWSLEEPSCLK and CLOCK15 go without.
#define PRAVIK_SCRIPTED_CLOCK_STATUS(DOMAIN) \
    std::uint32_t Get##DOMAIN##Status() override { return Status(#DOMAIN); }

// Each operation records its name and arguments first and then answers from the script's
// clockControl. Out-values are written even when succeeds is false, so a test can tell whether a
// caller uses them after a failure. Nothing set here is stored: a later Get still returns the
// scripted clock.
class CScriptedClockControl : public CClockControl {
public:
    using CClockControl::CClockControl;

    bool SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                   std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                   ClockFlags flags) override
    {
        // Recorded before the out-values are written, because RecordCall may throw as scripted.
        // Clocks of 80000 and 120000 with no option set give "SetClocks(80000, 120000, 0 0 0 0 0 0
        // 0 0 0)". The out-values then echo the request, not the scripted clocks.
        RecordCall("SetClocks(" + Text(engineClock) + ", " + Text(memoryClock) + ", " +
                   OptionBytes(flags) + ")");
        *engineClockOut = engineClock;
        *memoryClockOut = memoryClock;
        return Script().succeeds;
    }
    bool GetClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                   ClockGetFlags flags) override
    {
        RecordCall("GetClocks(" + Text(unsigned{flags.IncludeDPMClocks}) + ")");
        return Pair(engineClock, memoryClock);
    }
    bool GetDefaultClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock) override
    {
        RecordCall("GetDefaultClocks()");
        return Pair(engineClock, memoryClock);
    }
    bool QueryClockInfo(std::uint32_t item) override
    {
        RecordCall("QueryClockInfo(" + Text(item) + ")");
        const std::vector<std::uint32_t>& items = Script().clockInfoItems;
        // Only items the script lists are known; an empty list makes every query fail.
        return std::find(items.begin(), items.end(), item) != items.end();
    }
    // Does not look at clockInfoItems: an item that QueryClockInfo denies is still answered here,
    // with the one scripted value for all items.
    bool GetClockInfo(std::uint32_t item, double* value, std::uint32_t a, std::uint32_t b) override
    {
        RecordCall("GetClockInfo(" + Text(item) + ", " + Text(a) + ", " + Text(b) + ")");
        *value = Script().clockInfo;
        return Script().succeeds;
    }
    bool SetDriverQVXClocks(std::uint32_t vclk, std::uint32_t dclk) override
    {
        RecordCall("SetDriverQVXClocks(" + Text(vclk) + ", " + Text(dclk) + ")");
        return Script().succeeds;
    }
    bool SetDriverQVNClocks(std::uint32_t vclk, std::uint32_t dclk) override
    {
        RecordCall("SetDriverQVNClocks(" + Text(vclk) + ", " + Text(dclk) + ")");
        return Script().succeeds;
    }
    bool SetDPMMonitorControl(std::uint32_t a, std::uint32_t b) override
    {
        RecordCall("SetDPMMonitorControl(" + Text(a) + ", " + Text(b) + ")");
        return Script().succeeds;
    }
    bool GetDPMMonitorStatus(std::uint32_t a, std::uint32_t* b) override
    {
        // The record shows the value passed in through b, so the caller must have set it; the
        // scripted status replaces it afterwards.
        RecordCall("GetDPMMonitorStatus(" + Text(a) + ", " + Text(*b) + ")");
        *b = Script().status;
        return Script().succeeds;
    }
    bool GetDPMResidencyInfo(std::uint32_t infoId) override
    {
        RecordCall("GetDPMResidencyInfo(" + Text(infoId) + ")");
        // Shares the list with QueryClockInfo, so one script entry makes the same number known to
        // both queries.
        const std::vector<std::uint32_t>& items = Script().clockInfoItems;
        return std::find(items.begin(), items.end(), infoId) != items.end();
    }
    bool GetDPMStatesInfo(std::uint32_t infoId, double* value, std::uint32_t state) override
    {
        RecordCall("GetDPMStatesInfo(" + Text(infoId) + ", " + Text(state) + ")");
        *value = Script().clockInfo;
        return Script().succeeds;
    }
    bool SetCGPerfMonitorControl(std::uint32_t a, std::uint32_t b) override
    {
        RecordCall("SetCGPerfMonitorControl(" + Text(a) + ", " + Text(b) + ")");
        return Script().succeeds;
    }

    // The domain name is pasted into the method names and also turned into the text that is
    // recorded, so the SCLK line yields "QuerySCLK()", "GetSCLK()" and "GetSCLKDivider()". All
    // domains share the same scripted answers; only the recorded text tells them apart.
    PRAVIK_SCRIPTED_CLOCK(SCLK)
    PRAVIK_SCRIPTED_CLOCK_STATUS(SCLK)
    PRAVIK_SCRIPTED_CLOCK(MCLK)
    PRAVIK_SCRIPTED_CLOCK_STATUS(MCLK)
    PRAVIK_SCRIPTED_CLOCK(LCLK)
    PRAVIK_SCRIPTED_CLOCK_STATUS(LCLK)
    PRAVIK_SCRIPTED_CLOCK(NCLK)
    PRAVIK_SCRIPTED_CLOCK_STATUS(NCLK)
    PRAVIK_SCRIPTED_CLOCK(DCLK)
    PRAVIK_SCRIPTED_CLOCK_STATUS(DCLK)
    PRAVIK_SCRIPTED_CLOCK(VCLK)
    PRAVIK_SCRIPTED_CLOCK_STATUS(VCLK)
    PRAVIK_SCRIPTED_CLOCK(DISPCLK)
    PRAVIK_SCRIPTED_CLOCK_STATUS(DISPCLK)
    PRAVIK_SCRIPTED_CLOCK(DPREFCLK)
    PRAVIK_SCRIPTED_CLOCK_STATUS(DPREFCLK)
    PRAVIK_SCRIPTED_CLOCK(REFCLK)
    PRAVIK_SCRIPTED_CLOCK(MAINPLLCLK)
    PRAVIK_SCRIPTED_CLOCK(DEEPSLEEPSCLK)
    PRAVIK_SCRIPTED_CLOCK(SHALLOWSLEEPSCLK)
    PRAVIK_SCRIPTED_CLOCK(CLOCK15)
    PRAVIK_SCRIPTED_CLOCK(ECLK)
    PRAVIK_SCRIPTED_CLOCK_STATUS(ECLK)
    PRAVIK_SCRIPTED_CLOCK(ACLK)
    PRAVIK_SCRIPTED_CLOCK_STATUS(ACLK)
    PRAVIK_SCRIPTED_CLOCK(SAMCLK)
    PRAVIK_SCRIPTED_CLOCK_STATUS(SAMCLK)

private:
    // The script must hold a clockControl for as long as the control is in use, since the optional
    // is dereferenced without a test.
    static const GraphicsFamilyScript::ClockScript& Script() { return *FamilyScript().clockControl; }

    // Serves both GetClocks and GetDefaultClocks, so the two differ only in the call they record.
    bool Pair(std::uint32_t* engineClock, std::uint32_t* memoryClock)
    {
        *engineClock = Script().clock;
        *memoryClock = Script().memoryClock;
        return Script().succeeds;
    }
    std::uint32_t Query(const char* domain)
    {
        RecordCall(std::string("Query") + domain + "()");
        return Script().capabilities;
    }
    bool Set(const char* domain, std::uint32_t clock, ClockFlags flags)
    {
        RecordCall(std::string("Set") + domain + "(" + Text(clock) + ", " + OptionBytes(flags) + ")");
        return Script().succeeds;
    }
    bool Get(const char* domain, std::uint32_t* clock)
    {
        RecordCall(std::string("Get") + domain + "()");
        *clock = Script().clock;
        return Script().succeeds;
    }
    bool GetDivider(const char* domain, std::uint32_t* code, double* divider)
    {
        RecordCall(std::string("Get") + domain + "Divider()");
        *code = Script().dividerCode;
        *divider = Script().divider;
        return Script().succeeds;
    }
    bool SetDivider(const char* domain, double divider, bool useNearest)
    {
        RecordCall(std::string("Set") + domain + "Divider(" + Text(divider) + ", " +
                   Text(int{useNearest}) + ")");
        return Script().succeeds;
    }
    std::uint32_t Status(const char* domain)
    {
        RecordCall(std::string("Get") + domain + "Status()");
        return Script().status;
    }
};

#undef PRAVIK_SCRIPTED_CLOCK_STATUS
#undef PRAVIK_SCRIPTED_CLOCK

using VoltageScriptSlot = std::optional<GraphicsFamilyScript::VoltageScript> GraphicsFamilyScript::*;

// A voltage control answered from one of the script's voltage scripts; its flags are those
// the script had when the device was built.
class CScriptedVoltageControl : public CVoltageControl {
public:
    // The slot says which of the script's voltage scripts answers, and method is the word put
    // before each recorded call. One class can so stand for the hardware, the VID and the driver
    // control of a single device, with their calls kept apart.
    CScriptedVoltageControl(CGraphicsDevice* device, VoltageScriptSlot slot, const char* method)
        : CVoltageControl(device), m_Slot(slot), m_Method(method)
    {
        // Script() goes through m_Slot, which the initialiser list has already set; the slot must
        // hold a script by now.
        const GraphicsFamilyScript::VoltageScript& script = Script();
        // Rails are numbered VDDC 0, VDDCI 1, MVDDC 2, MVDDQ 3, VDDNB 4. The getters below index
        // volts with the same numbers, so both have to change together.
        VDDCSupported = script.rails[0];
        VDDCISupported = script.rails[1];
        MVDDCSupported = script.rails[2];
        MVDDQSupported = script.rails[3];
        VDDNBSupported = script.rails[4];
        FurtherCapabilities = script.furtherCapabilities;
        m_HasVoltageDeviceType = script.deviceTypes;
    }

    double GetVDDC() override { return Read("GetVDDC()", 0); }
    bool SetVDDC(double volts) override { return Write("SetVDDC", volts); }
    double GetVDDCI() override { return Read("GetVDDCI()", 1); }
    bool SetVDDCI(double volts) override { return Write("SetVDDCI", volts); }
    double GetMVDDC() override { return Read("GetMVDDC()", 2); }
    bool SetMVDDC(double volts) override { return Write("SetMVDDC", volts); }
    double GetMVDDQ() override { return Read("GetMVDDQ()", 3); }
    bool SetMVDDQ(double volts) override { return Write("SetMVDDQ", volts); }
    double GetVDDNB(std::uint32_t flags) override
    {
        // The flags only show in the record; they do not change the voltage returned.
        return Read("GetVDDNB(" + Text(flags) + ")", 4);
    }
    bool SetVDDNB(double volts, std::uint32_t flags) override
    {
        return Write("SetVDDNB", volts, ", " + Text(flags));
    }
    double GetMaxVDDC(std::uint32_t voltageId) override
    {
        Record("GetMaxVDDC(" + Text(voltageId) + ")");
        // The same maximum for every voltage id.
        return Script().maxVDDC;
    }
    bool GetVoltageList(std::uint32_t* list, std::uint32_t* count, std::uint32_t rail) override
    {
        Record("GetVoltageList(" + Text(rail) + ")");
        const std::vector<std::uint32_t>& levels = Script().levels;
        // All scripted levels are copied and the incoming count is not read, so the list must have
        // room for them all. An empty script writes no level, sets the count to 0 and returns
        // false.
        std::copy(levels.begin(), levels.end(), list);
        *count = static_cast<std::uint32_t>(levels.size());
        return !levels.empty();
    }
    bool GetVoltageTable(char* text, std::uint32_t size, std::uint32_t rail) override
    {
        Record("GetVoltageTable(" + Text(size) + ", " + Text(rail) + ")");
        // An empty table fails before the copy and leaves the text untouched; otherwise the
        // outcome of the copy is the result.
        return !Script().table.empty() && pravik::CopyTextToBuffer(Script().table, text, size);
    }
    bool LoadMVDDLookupTable(const char* fileName) override
    {
        // The name goes into a std::string, so it must not be null. No file is opened here.
        Record("LoadMVDDLookupTable(" + std::string(fileName) + ")");
        return Script().loadsLookupTable;
    }

private:
    // Resolves the slot at each call, so the answers follow changes to the script. The optional
    // must not be emptied while the control is in use.
    const GraphicsFamilyScript::VoltageScript& Script() const { return *(FamilyScript().*m_Slot); }
    // With the method "hardware" a read of VDDC is recorded as "hardware GetVDDC()".
    void Record(const std::string& call) { RecordCall(m_Method + " " + call); }
    double Read(const std::string& call, std::size_t rail)
    {
        Record(call);
        return Script().volts[rail];
    }
    // More is appended inside the parentheses: SetVDDNB with 1.1 volts and flags 2 gives
    // "SetVDDNB(1.1, 2)" after the method's name. The volts are not kept, so reads go on returning
    // the scripted ones.
    bool Write(const char* operation, double volts, const std::string& more = "")
    {
        Record(std::string(operation) + "(" + Text(volts) + more + ")");
        return Script().setsSucceed;
    }

    // A pointer to a member of the script, not to a value, which is what lets Script() find the
    // current content.
    VoltageScriptSlot m_Slot;
    std::string m_Method;
};

class CScriptedCurrentControl : public CCurrentControl {
public:
    CScriptedCurrentControl(CGraphicsDevice* device,
                            const std::array<bool, kCurrentDeviceTypes>& types)
        : CCurrentControl(device)
    {
        // The supported types are copied once at construction, whereas the current itself is read
        // from the script at each call and is the same for all sources.
        m_HasCurrentDeviceType = types;
    }
    double GetCurrent(std::uint32_t source) override
    {
        RecordCall("GetCurrent(" + Text(source) + ")");
        return FamilyScript().current;
    }
};

class CScriptedObservationControl : public CClockObservationControl {
public:
    using CClockObservationControl::CClockObservationControl;

    bool SetCGClockOutputPinControl(std::uint32_t pin, std::uint32_t clock) override
    {
        RecordCall("SetCGClockOutputPinControl(" + Text(pin) + ", " + Text(clock) + ")");
        return Script().succeeds;
    }
    bool GetCGOutputClockDescription(std::uint32_t pin, std::uint32_t clock,
                                     std::string& text) override
    {
        RecordCall("GetCGOutputClockDescription(" + Text(pin) + ", " + Text(clock) + ")");
        // The description is handed over even when succeeds is false.
        text = Script().description;
        return Script().succeeds;
    }
    bool QueryCapability() override
    {
        RecordCall("QueryCapability()");
        // Has its own switch in the script, so a control can deny the capability while its other
        // operations still succeed.
        return Script().observes;
    }

private:
    static const GraphicsFamilyScript::ObservationScript& Script()
    {
        return *FamilyScript().clockObservation;
    }
};

class CScriptedSDMAControl : public CSDMAControl {
public:
    using CSDMAControl::CSDMAControl;

    bool LoadUcode(char* versionText, std::uint32_t size) override
    {
        RecordCall("LoadUcode()");
        // The script must hold a version text, since the optional is dereferenced. Success depends
        // on the copy alone, and the buffer size is not recorded.
        return pravik::CopyTerminatedText(*FamilyScript().sdmaVersion, versionText, size);
    }
};

// Records the getter's call when the script asks, and throws for the getter it names.
void RecordGetter(const char* getter)
{
    GraphicsFamilyScript& script = FamilyScript();
    // Without recordGetters the function stops here, so throwingGetter has no effect unless
    // recording is on too.
    if (!script.recordGetters) {
        return;
    }
    // Appended directly and not through RecordCall, which would also apply controlsThrow; fetching
    // a control thus fails only when its getter is named. The call is recorded before the throw.
    script.controlCalls.emplace_back(getter);
    if (script.throwingGetter == getter) {
        throw std::runtime_error(std::string(getter) + " - scripted failure");
    }
}

// Its memory-controller microcode is not in use and does not load.
class CUcodeMissingWattmodeControl : public CRefusingWattmodeControl {
public:
    using CRefusingWattmodeControl::CRefusingWattmodeControl;

    bool MCUcodeInUse() override { return false; }
};

// DPM on or off as the script says; the DPM operations answer and record their calls.
class CScriptedDpmControl : public CRefusingWattmodeControl {
public:
    using CRefusingWattmodeControl::CRefusingWattmodeControl;

    bool IsDPMEnabled(std::uint32_t domain) override
    {
        RecordCall("IsDPMEnabled(" + Text(domain) + ")");
        // One answer for all domains; a script that leaves dpmEnabled unset counts as off.
        return FamilyScript().dpmEnabled.value_or(false);
    }
    // Reports success but changes no state: IsDPMEnabled keeps answering from the script
    // afterwards.
    bool EnableDPM(std::uint32_t domain, bool enable) override
    {
        RecordCall("EnableDPM(" + Text(domain) + ", " + Text(enable) + ")");
        return true;
    }
    std::uint32_t ForceDPMState(std::uint32_t domain, std::uint32_t state) override
    {
        RecordCall("ForceDPMState(" + Text(domain) + ", " + Text(state) + ")");
        return 0;
    }
    // Returns 2 whatever ForceDPMState was last given, so a test of forcing has to look at the
    // recorded calls.
    std::uint32_t GetCurrentDPMState(std::uint32_t domain) override
    {
        RecordCall("GetCurrentDPMState(" + Text(domain) + ")");
        return 2;
    }
};

// Puts the question to the environment. GetWattmodeClockControl and GetWattmodeControl ask it from
// inside their creators, so it is evaluated when a control is being made.
bool DriverAccepts(CGraphicsDevice* device)
{
    return toolroot::Environment()->isDriverWattmodeControlSupported(device);
}

// None gives a null pointer, which BuildControls stores as having no VID control.
std::unique_ptr<CVoltageControl> MakeVIDVoltageControl(CGraphicsDevice* device,
                                                       GraphicsFamilyScript::VIDVoltage revision)
{
    switch (revision) {
    case GraphicsFamilyScript::VIDVoltage::Revision1:
        return std::make_unique<CVANTABIOSVIDVoltageControl>(device);
    case GraphicsFamilyScript::VIDVoltage::Revision2:
        return std::make_unique<CVANTABIOSVIDVoltageControlV2>(device);
    case GraphicsFamilyScript::VIDVoltage::Revision3:
        return std::make_unique<CVANTABIOSVIDVoltageControlV3>(device);
    case GraphicsFamilyScript::VIDVoltage::None:
        break;
    }
    return nullptr;
}

// Runs during static initialisation, before a test can start a machine. Both ids build the same
// class, and Initialize tells them apart. The && skips the second registration when the first
// fails; StartWithGpus refuses to start if the result is false.
const bool g_registered =
    RegisterDeviceFactory(kRegisterTestId, CreateFamilyDevice<CRegisterTestDevice>) &&
    RegisterDeviceFactory(kBaseInitializeId, CreateFamilyDevice<CRegisterTestDevice>);

// Turns an empty list into a null pointer. Otherwise the pointer leads into the script's own
// vector, not into a copy.
const std::vector<std::uint32_t>* ListOrNull(const std::vector<std::uint32_t>& lines)
{
    return lines.empty() ? nullptr : &lines;
}

// Maps the outcome of a simulated bus step to the library's result codes: an acknowledge is 0, and
// a hanging line becomes a software timeout, distinct from the timeout the line itself reports.
I2CResult StatusOf(sim::DisplayI2CLine::Status status)
{
    switch (status) {
    case sim::DisplayI2CLine::Status::kAck:
        return 0;
    case sim::DisplayI2CLine::Status::kNak:
        return kI2CResultNak;
    case sim::DisplayI2CLine::Status::kTimeout:
        return kI2CResultTimeout;
    case sim::DisplayI2CLine::Status::kHang:
        return kI2CResultSoftwareTimeout;
    }
    // Reached only by a value outside the enumeration, which is treated as not acknowledged.
    return kI2CResultNak;
}

}  // namespace

// Gives each bus 16 MiB: bus 1 lies at 0xF1000000. TestGpuFunction declares a 32-bit BAR here, and
// buses 0 to 15 stay below 4 GiB.
std::uint64_t RegisterBarAddress(std::uint8_t bus)
{
    return 0xF0000000u + (std::uint64_t{bus} << 24);
}

std::uint64_t FrameBufferAddress(std::uint8_t bus)
{
    // Bus 1 lies at 0x410000000, and buses are 256 MiB apart. The bus is widened first because
    // shifting it as an int would overflow from bus 8 on.
    return 0x400000000u + (std::uint64_t{bus} << 28);
}

// Buses are 0x100 ports apart, the size TestGpuFunction gives the I/O BAR: bus 1 starts at 0xE100.
// Buses up to 31 fit in 16 bits.
std::uint16_t IOBarAddress(std::uint8_t bus)
{
    return static_cast<std::uint16_t>(0xE000u + (unsigned{bus} << 8));
}

GraphicsFamilyScript& FamilyScript()
{
    // Built on first use and kept until the process ends, so settings and recorded calls carry
    // over from one test to the next unless they are reset.
    static GraphicsFamilyScript script;
    return script;
}

// Returns the live list, not a snapshot: it grows as controls are called, as a source made with
// ListEntries needs.
const std::vector<std::string>& ControlCalls()
{
    return FamilyScript().controlCalls;
}

void RecordCall(const std::string& call)
{
    // Recorded before the scripted throw, so a call that fails still shows in the list. Controls
    // call this before they write their results.
    FamilyScript().controlCalls.push_back(call);
    ThrowAsScripted(call.c_str());
}

// Finds the register model by the device's aperture, so the aperture has to be detected and a
// machine active before the control is built; Initialize keeps that order. If no model is found
// the pointer is null and transfers report kI2CResultNoLine.
CSimI2CControl::CSimI2CControl(CGraphicsDevice* device, const std::vector<std::uint32_t>* lines,
                               const std::vector<std::uint32_t>* debugLines,
                               const std::vector<std::uint32_t>& oemLines)
    : CI2CControl(device, lines, debugLines),
      m_pGpu(sim::FindGpuRegisters(*sim::ActiveMachine(), device->GetRegisterAperture()))
{
    m_vOEMI2CLines = oemLines;
}

std::uint32_t CSimI2CControl::SetI2CClock(std::uint32_t clock)
{
    // The clock is only remembered; it has no effect on the simulated line.
    m_Clock = clock;
    return m_Clock;
}

std::uint32_t CSimI2CControl::GetI2CClock()
{
    return m_Clock;
}

// Sends a stop on the current line. It bypasses Report and ThrowAsScripted, so neither a scripted
// status nor a scripted failure reaches it.
bool CSimI2CControl::FreeBus(I2CResult* result)
{
    sim::DisplayI2CLine* line = Line();
    if (line != nullptr) {
        line->Stop();
    }
    *result = line != nullptr ? 0 : kI2CResultNoLine;
    return *result == 0;
}

bool CSimI2CControl::SetData(std::uint32_t count, std::uint8_t* data, I2CTransferMode mode,
                             I2CResult* result)
{
    ThrowAsScripted("CSimI2CControl::SetData()");
    return Report(WriteI2CData(data, count, mode), result);
}

bool CSimI2CControl::GetData(std::uint32_t address, std::uint32_t count, std::uint8_t* buffer,
                             I2CTransferMode mode, I2CResult* result)
{
    ThrowAsScripted("CSimI2CControl::GetData()");
    return Report(ReadI2CData(address, buffer, count, mode), result);
}

// The return value follows the real outcome, while on success the status handed out is the
// script's statusOnSuccess. A caller can thus be shown a transfer that returns true together with
// a non-zero status; a failure passes through unchanged.
bool CSimI2CControl::Report(I2CResult status, I2CResult* result)
{
    *result = status == 0 ? FamilyScript().statusOnSuccess : status;
    return status == 0;
}

sim::DisplayI2CLine* CSimI2CControl::Line()
{
    // Looked up for each operation, so a change of m_nLine takes effect with the next transfer.
    return m_pGpu != nullptr ? m_pGpu->I2C().Line(m_nLine) : nullptr;
}

I2CResult CSimI2CControl::Begin(sim::DisplayI2CLine& line, std::uint8_t address,
                                I2CTransferMode mode)
{
    // A closing transaction continues one that was left open, so it sends no start and ignores the
    // address.
    return mode == kI2CClosingTransaction ? 0 : StatusOf(line.Start(address));
}

I2CResult CSimI2CControl::Finish(sim::DisplayI2CLine& line, I2CResult result,
                                 I2CTransferMode mode)
{
    // The line stays held only after a successful open transaction. A failure sends the stop even
    // in that mode, so that an aborted transfer does not keep the bus.
    if (result != 0 || mode != kI2COpenTransaction) {
        line.Stop();
    }
    return result;
}

I2CResult CSimI2CControl::WriteI2CData(std::uint8_t* data, std::uint32_t count,
                                       I2CTransferMode mode)
{
    sim::DisplayI2CLine* line = Line();
    // The count is tested before data[0] is read below; an empty write gives the same result as a
    // missing line.
    if (line == nullptr || count == 0) {
        return kI2CResultNoLine;
    }
    // The first byte is the address unless the transaction is a closing one. {0xA0, 0x10, 0x55}
    // starts with 0xA0 and writes two bytes; as a closing transaction it writes all three as data.
    const std::uint32_t first = mode == kI2CClosingTransaction ? 0 : 1;
    I2CResult result = Begin(*line, data[0], mode);
    // Stops at the first byte that is not acknowledged, and that status becomes the result.
    for (std::uint32_t i = first; i < count && result == 0; ++i) {
        result = StatusOf(line->Write(data[i]));
    }
    return Finish(*line, result, mode);
}

I2CResult CSimI2CControl::ReadI2CData(std::uint32_t address, std::uint8_t* buffer,
                                      std::uint32_t count, I2CTransferMode mode)
{
    sim::DisplayI2CLine* line = Line();
    if (line == nullptr) {
        return kI2CResultNoLine;
    }
    // The address is sent as given, cut to its low byte; the read bit is not added here, so the
    // caller must include it. After an open write this start follows without a stop, which makes
    // it a repeated start.
    const I2CResult result = Begin(*line, static_cast<std::uint8_t>(address), mode);
    // Only the start can fail: a read byte carries no status. If it fails the buffer is left
    // untouched.
    for (std::uint32_t i = 0; i < count && result == 0; ++i) {
        buffer[i] = line->Read();
    }
    return Finish(*line, result, mode);
}

// An unset maker leaves the slot as it is, whereas a maker that returns null empties it.
template <class Control>
void CRegisterTestDevice::InstallMade(std::unique_ptr<Control>& slot,
                                      const GraphicsFamilyScript::ControlMaker<Control>& make)
{
    if (make) {
        slot = make(this);
    }
}

CRegisterTestDevice::CRegisterTestDevice(std::uint8_t bus, std::uint8_t devfn,
                                         std::uint32_t registerLow, std::uint32_t registerHigh,
                                         std::uint32_t memoryLow, std::uint32_t memoryHigh,
                                         std::uint16_t ioBase)
    : CGraphicsDevice(bus, devfn, registerLow, registerHigh, memoryLow, memoryHigh, ioBase)
{
    // Taken over once per device; changing these two script values later affects only devices
    // built afterwards.
    m_RegisterWindowSize = FamilyScript().registerWindowSize;
    m_LeakageID = FamilyScript().leakageId;
}

bool CRegisterTestDevice::Initialize()
{
    // This id runs the library's own initialisation; the other one takes the short path below,
    // which builds just what the script asks for.
    if (GetDeviceID() == kBaseInitializeId) {
        return CGraphicsDevice::Initialize();
    }
    CTool::Instance().SetActiveDevice(this);
    if (!DetectRegisterAperture()) {
        return false;
    }
    // Has to precede BuildControls, which hands the image to the Wattmode table. A failed read
    // returns before any control is built and before the device counts as initialised.
    if (FamilyScript().readImage && !ReadImageAndReferenceClock()) {
        return false;
    }
    BuildControls();
    m_bInitialized = true;
    return true;
}

void CRegisterTestDevice::BuildControls()
{
    const GraphicsFamilyScript& script = FamilyScript();
    if (script.withI2CControl) {
        m_pI2CControl = std::make_unique<CSimI2CControl>(this, ListOrNull(script.i2cLines),
                                                         ListOrNull(script.debugLines),
                                                         script.oemLines);
    }
    if (script.withFlashControl) {
        m_pI2CFlashControl = std::make_unique<CGenericI2CFlashControl>(this);
    }
    if (script.withRomControl) {
        m_pRomControl = std::make_unique<CTestRomControl>(this);
    }
    if (script.storeClockControl) {
        m_pClockControl = std::make_unique<CVANTABIOSClockControl>(this);
    }
    if (script.mcUcodeFails) {
        m_pWattmodeControl = std::make_unique<CUcodeMissingWattmodeControl>(this);
    }
    // Tests whether dpmEnabled is set, not its value: false still installs a control, one that
    // reports DPM as off. It replaces the one made for mcUcodeFails. The Apu scheme leaves
    // creation to GetWattmodeControl.
    if (script.dpmEnabled && script.driverControls != GraphicsFamilyScript::DriverControls::Apu) {
        m_pWattmodeControl = MakeDpmControl();
    }
    // Must come before the Wattmode table, which is given a plain pointer to this control.
    m_pVIDVoltageControl = MakeVIDVoltageControl(this, script.vidVoltageControl);
    // A maker in the script wins over withWattmodeTable, and receives a null voltage control when
    // there is none.
    if (script.makeWattmodeTable) {
        StoreWattmodeTable(script.makeWattmodeTable(GetVBIOSImage(), m_pVIDVoltageControl.get()));
    } else if (script.withWattmodeTable) {
        StoreWattmodeTable(
            m_pVIDVoltageControl != nullptr
                ? std::make_unique<CWattmodeTable>(GetVBIOSImage(), m_pVIDVoltageControl.get())
                : std::make_unique<CWattmodeTable>(GetVBIOSImage()));
    }
    m_pHWIDControl = std::make_unique<CTestHWIDControl>(this);
    BuildScriptedControls();
}

// Installs a scripted control for each part of the two scripts that is set and leaves the other
// slots alone. Where two settings name the same slot the later one wins, so the order of the
// blocks matters.
void CRegisterTestDevice::BuildScriptedControls()
{
    const GraphicsFamilyScript& script = FamilyScript();
    if (script.clockControl) {
        m_pClockControl = std::make_unique<CScriptedClockControl>(this);
    }
    if (script.hardwareVoltage) {
        m_pVoltageControl = std::make_unique<CScriptedVoltageControl>(
            this, &GraphicsFamilyScript::hardwareVoltage, "hardware");
    }
    if (script.vidVoltage) {
        m_pVIDVoltageControl =
            std::make_unique<CScriptedVoltageControl>(this, &GraphicsFamilyScript::vidVoltage, "VID");
    }
    if (script.driverVoltage) {
        m_pWattmodeVoltageControl = std::make_unique<CScriptedVoltageControl>(
            this, &GraphicsFamilyScript::driverVoltage, "driver");
    }
    if (script.currentDeviceTypes) {
        m_pCurrentControl = std::make_unique<CScriptedCurrentControl>(this, *script.currentDeviceTypes);
    }
    if (script.clockObservation) {
        m_pClockObservationControl = std::make_unique<CScriptedObservationControl>(this);
    }
    if (script.sdmaVersion) {
        m_pSDMAControl = std::make_unique<CScriptedSDMAControl>(this);
    }
    InstallMade(m_pMCControl, script.makeMcControl);
    InstallMade(m_pQVXPLLControl, script.makeQVXPLLControl);
    InstallMade(m_pQVNPLLControl, script.makeQVNPLLControl);
    InstallMade(m_pQVXControl, script.makeQVXControl);
    InstallMade(m_pQVNControl, script.makeQVNControl);
    InstallMade(m_pDisplayControl, script.makeDisplayControl);
    InstallMade(m_pVIPControl, script.makeVIPControl);
    InstallMade(m_pPCIEControl, script.makePCIEControl);
    InstallMade(m_pBacoControl, script.makeBacoControl);
    if (PowerScript().thermal) {
        m_pThermalControl = MakeScriptedThermalControl(this);
    }
    // Comes after the thermal switch, so a maker takes precedence when both are given; makeCurrent
    // likewise overrides currentDeviceTypes.
    if (PowerScript().makeThermal) {
        m_pThermalControl = PowerScript().makeThermal(this);
    }
    if (PowerScript().makeCurrent) {
        m_pCurrentControl = PowerScript().makeCurrent(this);
    }
    // Uses the slot of the hardware voltage control and replaces the one installed for
    // hardwareVoltage.
    if (PowerScript().gnbVoltage) {
        m_pVoltageControl = MakeScriptedGNBVoltageControl(this);
    }
    if (PowerScript().smc) {
        m_pSMCControl = MakeScriptedSMCControl(this);
    }
    // Replaces whatever BuildControls put here for mcUcodeFails or dpmEnabled.
    if (PowerScript().wattmode) {
        m_pWattmodeControl = MakeScriptedWattmodeControl(this);
    }
    if (PowerScript().powerManagement) {
        m_pPowerManagementControl = MakeScriptedPowerManagementControl(this);
    }
    if (PowerScript().gnbDpm) {
        m_pGNBDPMControl = MakeScriptedGNBDPMControl(this);
    }
}

// Null when the script leaves dpmEnabled unset, so callers have to reckon with having no control.
std::unique_ptr<CWattmodeControl> CRegisterTestDevice::MakeDpmControl()
{
    return FamilyScript().dpmEnabled ? std::make_unique<CScriptedDpmControl>(this) : nullptr;
}

void CRegisterTestDevice::LoadImage(const std::vector<std::uint8_t>& bytes)
{
    // The bytes must not outnumber those of m_VBIOSImage, and whatever lies behind them keeps its
    // earlier content. The image is marked valid only after the copy.
    std::copy(bytes.begin(), bytes.end(), m_VBIOSImage.begin());
    MarkImageValid();
}

// Writes a pattern to a scratch register and expects to read it back, which fails if no register
// file answers at the aperture. The old content is not restored. The counter goes up first, so
// failed tests count as well.
bool CRegisterTestDevice::TestRegAperture()
{
    constexpr std::uint32_t kPattern = 0x5AA5C33C;
    ++m_ApertureTests;
    MMRegWrite32(kApertureScratch, kPattern);
    return MMRegRead32(kApertureScratch) == kPattern;
}

std::uint32_t CRegisterTestDevice::GetAdjustedVIDRegOffset(std::uint32_t reg)
{
    const auto& adjusted = FamilyScript().adjustedVIDRegisters;
    const auto found = adjusted.find(reg);
    // Registers the script does not list keep their own offset.
    return found != adjusted.end() ? found->second : reg;
}

// Records the getter under its exact name, the text throwingGetter is compared with, and then
// returns what the base class gives. A scripted throw comes before the base getter runs.
#define PRAVIK_RECORDED_GETTER(Control, Getter) \
    Control* CRegisterTestDevice::Getter()      \
    {                                           \
        RecordGetter(#Getter);                  \
        return CGraphicsDevice::Getter();       \
    }
// Getters with logic of their own are written out after this list; adding one of them here as well
// would define it twice.
PRAVIK_RECORDED_GETTER(CClockControl, GetClockControl)
PRAVIK_RECORDED_GETTER(CVoltageControl, GetWattmodeVoltageControl)
PRAVIK_RECORDED_GETTER(CThermalControl, GetThermalControl)
PRAVIK_RECORDED_GETTER(CCurrentControl, GetCurrentControl)
PRAVIK_RECORDED_GETTER(CQVXPLLControl, GetQVXPLLControl)
PRAVIK_RECORDED_GETTER(CMcControl, GetMCControl)
PRAVIK_RECORDED_GETTER(CRomControl, GetRomControl)
PRAVIK_RECORDED_GETTER(CPCIEControl, GetPCIEControl)
PRAVIK_RECORDED_GETTER(CDisplayControl, GetDisplayControl)
PRAVIK_RECORDED_GETTER(CQVXControl, GetQVXControl)
PRAVIK_RECORDED_GETTER(CQVNControl, GetQVNControl)
PRAVIK_RECORDED_GETTER(CVoltageControl, GetVIDVoltageControl)
PRAVIK_RECORDED_GETTER(CVIPControl, GetVIPControl)
PRAVIK_RECORDED_GETTER(CClockObservationControl, GetClockObservationControl)
PRAVIK_RECORDED_GETTER(CResetControl, GetResetControl)
PRAVIK_RECORDED_GETTER(CDCCounterControl, GetDCCounterControl)
PRAVIK_RECORDED_GETTER(CSIDControl, GetSIDControl)
PRAVIK_RECORDED_GETTER(CEfuseControl, GetEfuseControl)
PRAVIK_RECORDED_GETTER(CHWIDControl, GetHWIDControl)
PRAVIK_RECORDED_GETTER(CGenericI2CFlashControl, GetI2CFlashControl)
PRAVIK_RECORDED_GETTER(CSMCControl, GetSMCControl)
PRAVIK_RECORDED_GETTER(CI2CControl, GetI2CControl)
PRAVIK_RECORDED_GETTER(CBacoControl, GetBacoControl)
PRAVIK_RECORDED_GETTER(CGNBDPMControl, GetGNBDPMControl)
PRAVIK_RECORDED_GETTER(CROCaptureControl, GetROCaptureControl)
PRAVIK_RECORDED_GETTER(CWattmodeTable, GetWattmodeTable)
PRAVIK_RECORDED_GETTER(CQVXPLLControl, GetQVNPLLControl)
PRAVIK_RECORDED_GETTER(CSDMAControl, GetSDMAControl)
PRAVIK_RECORDED_GETTER(CRegCaptureControl, GetRegCaptureControl)
PRAVIK_RECORDED_GETTER(CBoardIDControl, GetBoardIDControl)
PRAVIK_RECORDED_GETTER(CNexilControl, GetNexilControl)
PRAVIK_RECORDED_GETTER(CVTMMControl, GetVTMMControl)
#undef PRAVIK_RECORDED_GETTER

CClockControl* CRegisterTestDevice::GetWattmodeClockControl()
{
    RecordGetter("GetWattmodeClockControl");
    using Scheme = GraphicsFamilyScript::DriverControls;
    const Scheme scheme = FamilyScript().driverControls;
    // Stored leaves the choice to the base class; the code below creates a control only for the
    // other schemes.
    if (scheme == Scheme::Stored) {
        return CGraphicsDevice::GetWattmodeClockControl();
    }
    static const ControlCreation creation{
        kWattmodeClockControl, "== Wattmode Clock Control ==", &Error,
        "Exception occurred while setting up WattmodeClockControl : "};
    return CreateControlOnce(
        m_pWattmodeClockControl, creation, [&]() -> std::unique_ptr<CClockControl> {
            // Without the driver's consent the creator returns null and the voltage slot is not
            // touched.
            if (!DriverAccepts(this)) {
                return nullptr;
            }
            if (scheme == Scheme::Apu) {
                return std::make_unique<CGlentWattmodeClockControl>(this);
            }
            auto clocks = std::make_unique<CWattmodeClockControl>(this);
            // The discrete scheme fills the driver voltage slot as a side effect, replacing a
            // scripted driver control if there is one. Until the clock control has been asked for,
            // GetWattmodeVoltageControl does not see it. If this constructor throws, the clock
            // control made above is released and the slot keeps its content.
            m_pWattmodeVoltageControl = std::make_unique<CWattmodeVoltageControl>(this);
            return clocks;
        });
}

CWattmodeControl* CRegisterTestDevice::GetWattmodeControl()
{
    RecordGetter("GetWattmodeControl");
    // Only the Apu scheme creates the control on demand; with the others it was installed by
    // BuildControls, if at all.
    if (FamilyScript().driverControls != GraphicsFamilyScript::DriverControls::Apu) {
        return CGraphicsDevice::GetWattmodeControl();
    }
    static const ControlCreation creation{kWattmodeControl, "== Wattmode Control ==", &Error,
                                          "Exception occurred while setting up WattmodeControl : "};
    return CreateControlOnce(
        m_pWattmodeControl, creation, [this]() -> std::unique_ptr<CWattmodeControl> {
            // Without the driver the DPM control serves alone; with it, the same kind of control
            // is handed to the driver-backed one. Either way it is null when dpmEnabled is unset.
            if (!DriverAccepts(this)) {
                Debug() << "Using CGlentWattmodeControl." << std::endl;
                return MakeDpmControl();
            }
            Debug() << "Using CGlentWattmodeControlWin32." << std::endl;
            return std::make_unique<CGlentWattmodeControlWin32>(this, MakeDpmControl());
        });
}

CVoltageControl* CRegisterTestDevice::GetVoltageControl()
{
    RecordGetter("GetVoltageControl");
    // The switch hides a control that was built, so a test can take hardware voltage away without
    // rebuilding the device.
    return FamilyScript().withoutHardwareVoltage ? nullptr : CGraphicsDevice::GetVoltageControl();
}

CPowerManagementControl* CRegisterTestDevice::GetPowerManagementControl()
{
    RecordGetter("GetPowerManagementControl");
    // Made at the first request and kept. A control already installed from PowerScript is not
    // replaced, and a maker that returns null is called again the next time.
    if (m_pPowerManagementControl == nullptr && FamilyScript().makePowerManagementControl) {
        m_pPowerManagementControl = FamilyScript().makePowerManagementControl(this);
    }
    return m_pPowerManagementControl.get();
}

CEDCControl* CRegisterTestDevice::GetEDCControl()
{
    RecordGetter("GetEDCControl");
    static const ControlCreation creation{kEDCControl, "== EDC Control ==", &Error,
                                          "Exception occurred while setting up EDC control : "};
    return CreateControlOnce(m_pEDCControl, creation, [this]() -> std::unique_ptr<CEDCControl> {
        // Thrown inside the creator, so the failure passes through CreateControlOnce as a real
        // constructor's would.
        if (FamilyScript().edcControlThrows) {
            throw std::runtime_error("no EDC counters on this chip");
        }
        // Without a maker the device still has an EDC control, the refusing one.
        return FamilyScript().makeEDCControl ? FamilyScript().makeEDCControl(this)
                                             : std::make_unique<CRefusingEDCControl>(this);
    });
}

// Describes one GPU as the simulator's PCI section takes it. The 64-bit frame buffer BAR at index
// 0 also occupies index 1, which is why the registers follow at 2.
nlohmann::json TestGpuFunction(const TestGpu& gpu)
{
    const std::uint64_t registers = RegisterBarAddress(gpu.bus);
    sim::PciFunctionBuilder function =
        sim::DisplayFunction(gpu.bus, gpu.device, 0, 0x1002, gpu.deviceId);
    function.ClassCode(gpu.classCode)
        .Bar({{"index", 0}, {"kind", "mem64"}, {"address", FrameBufferAddress(gpu.bus)},
              {"size", kFrameBufferSize}})
        .Bar({{"index", 2}, {"kind", "mem32"}, {"address", registers}, {"size", gpu.registerBarSize},
              {"model", "gpu_registers"}, {"params", gpu.gpuParams}});
    if (!gpu.capabilities.empty()) {
        function.Capabilities(gpu.capabilities);
    }
    for (const auto& [reg, value] : gpu.configDwords) {
        function.Dword(reg, value);
    }
    if (gpu.ioBar) {
        // The index/data pair reaches the same registers as the memory BAR, since its target is
        // that BAR's address.
        function.Bar({{"index", 4}, {"kind", "io"}, {"address", IOBarAddress(gpu.bus)}, {"size", 0x100},
                      {"model", "index_data_pair"}, {"params", {{"target", registers}}}});
    }
    return function.Build();
}

nlohmann::json& ExtraMachineSections()
{
    // Lasts for the whole process, so sections added for one test are part of later machines until
    // they are removed.
    static nlohmann::json sections = nlohmann::json::object();
    return sections;
}

sim::Machine& StartWithGpus(const std::vector<nlohmann::json>& functions)
{
    if (!g_registered) {
        throw std::logic_error("the test family is not registered");
    }
    // Works on a copy, so the shared sections stay free of this machine's GPUs; a "pci" section
    // among them is replaced.
    nlohmann::json description = ExtraMachineSections();
    description["pci"] = functions;
    // The machine must be installed before PRAVIK_Initialize, which looks for its devices there.
    sim::Machine& machine = InstallTestMachine(description);
    // Zeroed so that the message below ends cleanly even if initialisation writes no text.
    char errorText[255] = {};
    if (PRAVIK_Initialize(errorText) != PRAVIK_RESULT_OK) {
        throw std::runtime_error(std::string("PRAVIK_Initialize failed: ") + errorText);
    }
    return machine;
}

sim::Machine& StartWithGpu(const TestGpu& gpu)
{
    return StartWithGpus({TestGpuFunction(gpu)});
}

DeviceHandle HandleAt(std::uint32_t index)
{
    DeviceHandle handle = 0;
    if (PRAVIK_GetDevice(index, &handle) != PRAVIK_RESULT_OK) {
        throw std::out_of_range("no device at that position");
    }
    return handle;
}

CGraphicsDevice& DeviceAt(std::uint32_t index)
{
    // The index must belong to a device the library has found, as the pointer is dereferenced
    // untested; HandleAt throws for a wrong position.
    return *CTool::Instance().GetDevice(index);
}

sim::GpuRegisterModel& GpuOn(std::uint8_t bus)
{
    // Searches at the address TestGpuFunction assigns, so it finds GPUs described by that function
    // and needs an active machine.
    sim::GpuRegisterModel* gpu = sim::FindGpuRegisters(*sim::ActiveMachine(), RegisterBarAddress(bus));
    if (gpu == nullptr) {
        throw std::logic_error("no simulated GPU on that bus");
    }
    return *gpu;
}

}  // namespace pravik::test
