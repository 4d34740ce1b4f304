/*
 * Answers the power, thermal and voltage operations of a graphics device from one script shared by
 * the whole process. PowerScript() returns that script; each class reads its own section of it
 * through a private Script() at call time, so a test can change most answers while a control is in
 * use. The section must be filled in before a control reads it, and for the thermal and voltage
 * controls that is already in the constructor. Operations that log do so through Record before
 * they answer, while a number of plain queries answer without a trace. Setters log and report
 * success but leave the script as it is. The classes are local to this file, so other code gets
 * them through the Make functions as pointers to their base classes.
 */
#include "tests/support/scripted_power_controls.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "pravik/device/controls/gnb_dpm_control.h"
#include "pravik/device/controls/power_management_control.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/device/controls/thermal_control.h"
#include "pravik/device/controls/voltage_control.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/refusing_controls.h"

namespace pravik::test {

namespace {

// Builds the text of one call: Call("send_cmd", 5, 7) gives "send_cmd(5, 7)". Values print as a
// default stream prints them, so texts stand without quotes and a double keeps six significant
// digits: 1.23456789 becomes 1.23457. A const char* must point to a terminated string.
template <class... Values>
std::string Call(const char* operation, const Values&... values)
{
    std::ostringstream text;
    text << operation << "(";
    // Empty before the first value and ", " from then on; the comma fold runs from left to right,
    // which keeps the values in order. Without values the fold expands to nothing and the variable
    // goes unused, hence the attribute. Call("GetRPMs") gives "GetRPMs()".
    [[maybe_unused]] const char* separator = "";
    ((text << separator << values, separator = ", "), ...);
    text << ")";
    return text.str();
}

// Takes the arguments by reference and turns them into text at once, so the record does not depend
// on a caller's buffer that changes later. Output pointers are left out of the calls below; only
// input values are passed on.
template <class... Values>
void Record(const char* operation, const Values&... values)
{
    RecordCall(Call(operation, values...));
}

class CScriptedThermalControl : public CThermalControl {
public:
    // Copies the fan and device-type flags into members of the base once. Changing them in the
    // script later does not reach a control that already exists, unlike the answers of the methods
    // below.
    explicit CScriptedThermalControl(CGraphicsDevice* device) : CThermalControl(device)
    {
        // The base constructor has already run here, so these assignments replace whatever it put
        // into the flags.
        const ThermalScript& script = Script();
        m_bFanControlSupported = script.fanControl;
        m_bHasThermalDeviceType2 = script.deviceTypes[2];
        m_bHasThermalDeviceType4 = script.deviceTypes[4];
        m_bHasThermalDeviceType5 = script.deviceTypes[5];
        m_bHasThermalDeviceType6 = script.deviceTypes[6];
        // deviceTypes is read up to index 7, so it needs at least eight entries. Entries 0, 1 and
        // 3 are not used here.
        m_bHasThermalDeviceType7 = script.deviceTypes[7];
    }

    // Read live, so that a test can take the board's sensor away.
    bool HasThermalSensor() override { return Script().remoteSensor; }
    double GetRemoteTemperature() override
    {
        Record("GetRemoteTemperature");
        return Script().remote;
    }
    std::uint32_t GetRPMs() override
    {
        Record("GetRPMs");
        return Script().rpm;
    }
    bool GetManualRPMControl() override
    {
        Record("GetManualRPMControl");
        return Script().manual;
    }
    // Does not change the scripted mode: after SetManualRPMControl(true), GetManualRPMControl
    // still returns what the script says. A test that wants the new mode to show must set it
    // itself.
    bool SetManualRPMControl(bool manual) override
    {
        // The bool is passed as an int, so it is recorded as 1 or 0.
        Record("SetManualRPMControl", int{manual});
        return Script().setsSucceed;
    }
    std::uint32_t GetFanSpeedSetting() override
    {
        Record("GetFanSpeedSetting");
        return Script().fanSpeed;
    }
    bool SetFanSpeedSetting(std::uint32_t percent) override
    {
        Record("SetFanSpeedSetting", percent);
        return Script().setsSucceed;
    }
    bool GetFanEdgePerRevolution(std::uint32_t* edges) override
    {
        Record("GetFanEdgePerRevolution");
        *edges = Script().edges;
        // Shares setsSucceed with the setters, so a test that makes setting fail makes this read
        // fail too. The edges have been written by then in either case.
        return Script().setsSucceed;
    }
    bool SetFanEdgePerRevolution(std::uint32_t edges) override
    {
        Record("SetFanEdgePerRevolution", edges);
        return Script().setsSucceed;
    }
    // The minimum and maximum queries leave no record; only TempMinMaxControl does, so a test can
    // check that it was called but not when the two values were read.
    bool IsTempMinMaxSupported() override { return Script().minMax; }
    void TempMinMaxControl() override { Record("TempMinMaxControl"); }
    double GetTempMin() override { return Script().minimum; }
    double GetTempMax() override { return Script().maximum; }
    std::uint32_t GetThermalSensorCount() override { return Script().sensorCount; }
    // Presence in sensors decides this answer, while ThermalSensorValid looks only at
    // invalidSensors. The two are independent: with sensor 1 in both, it is found but not valid; a
    // sensor 9 in neither is not found and yet valid.
    bool QueryThermalSensor(std::uint32_t sensor) override
    {
        Record("QueryThermalSensor", sensor);
        return Script().sensors.count(sensor) != 0;
    }
    bool ThermalSensorValid(std::uint32_t sensor) override
    {
        Record("ThermalSensorValid", sensor);
        return Script().invalidSensors.count(sensor) == 0;
    }
    double GetThermalSensorReading(std::uint32_t sensor) override
    {
        Record("GetThermalSensorReading", sensor);
        const auto found = Script().sensors.find(sensor);
        // A sensor the script does not list gets the base class's reading, so a test can see what
        // the real default gives for it.
        return found != Script().sensors.end() ? found->second
                                               : CThermalControl::GetThermalSensorReading(sensor);
    }
    // One value answers for each pair of entity and parameter, and whether the pair is supported
    // is not checked. Only the record shows which pair was asked for.
    double GetThermalBAPMParameter(std::uint32_t entity, std::uint32_t parameter) override
    {
        Record("GetThermalBAPMParameter", entity, parameter);
        return Script().bapmValue;
    }
    bool IsThermalBAPMParameterSupported(std::uint32_t parameter) override
    {
        Record("IsThermalBAPMParameterSupported", parameter);
        return Script().bapmParameters.count(parameter) != 0;
    }
    bool IsThermalBAPMEntitySupported(std::uint32_t entity) override
    {
        Record("IsThermalBAPMEntitySupported", entity);
        return Script().bapmEntities.count(entity) != 0;
    }
    bool QueryThermalControlCapability() override { return Script().controlCapability; }
    bool QueryThermalCapabilityKind3() override { return Script().capabilityKind3; }
    // An item the script does not know fails and leaves name and value as the caller had them. A
    // known one fills both, name from the first half of the pair and value from the second.
    bool GetThermalInfo(std::uint16_t item, std::string& name, std::string& value) override
    {
        Record("GetThermalInfo", item);
        const auto found = Script().info.find(item);
        if (found == Script().info.end()) {
            return false;
        }
        name = found->second.first;
        value = found->second.second;
        return true;
    }
    bool QueryChipDimension() override { return Script().chipDimension.has_value(); }
    // The script must hold a dimension, because the optional is dereferenced without a test.
    // QueryChipDimension answers exactly that question and so has to come first.
    bool GetChipDimension(double* xMin, double* yMin, double* xMax, double* yMax) override
    {
        Record("GetChipDimension");
        // The order in the array is xMin, yMin, xMax, yMax: {0, 0, 10, 20} describes an extent 10
        // wide and 20 high.
        const std::array<double, 4>& extent = *Script().chipDimension;
        *xMin = extent[0];
        *yMin = extent[1];
        *xMax = extent[2];
        *yMax = extent[3];
        // The failure is applied last, after all four values have been written, so a caller can be
        // tested for ignoring values that came with false.
        return !Script().dimensionFails;
    }
    // Here a failure leaves x and y untouched, in contrast to GetChipDimension, which writes
    // before it fails.
    bool GetSensorLocation(std::uint32_t sensor, double* x, double* y) override
    {
        Record("GetSensorLocation", sensor);
        const auto found = Script().locations.find(sensor);
        if (found == Script().locations.end()) {
            return false;
        }
        *x = found->second.first;
        *y = found->second.second;
        return true;
    }

private:
    // Looks the section up anew on each call and keeps no pointer, so replacing the section takes
    // effect at the next call. It must be filled in, as it is dereferenced directly.
    static const ThermalScript& Script() { return *PowerScript().thermal; }
};

// One volts value serves the level, the CNB, the request and the ID queries alike, so a test tells
// them apart by the recorded name and arguments and not by the number that comes back.
class CScriptedGNBVoltageControl : public CVoltageControl {
public:
    explicit CScriptedGNBVoltageControl(CGraphicsDevice* device) : CVoltageControl(device)
    {
        // Taken once at construction; a later change of vddnb does not reach this object.
        VDDNBSupported = Script().vddnb;
    }

    // Writes all four results before it answers, also when succeeds is false. The caller must pass
    // four valid pointers, and client affects only the record.
    bool GetGNBVoltageRequest(std::uint32_t client, std::uint32_t* vid, double* volts, bool* first,
                              bool* second) override
    {
        Record("GetGNBVoltageRequest", client);
        *vid = Script().vid;
        *volts = Script().volts;
        *first = Script().firstFlag;
        *second = Script().secondFlag;
        return Script().succeeds;
    }
    // first is a number here but a bool in the getter, so it is recorded as it came, while second
    // becomes 1 or 0. Client 0, vid 24, first 2 and second true give "SetGNBVoltageRequest(0, 24,
    // 2, 1)".
    bool SetGNBVoltageRequest(std::uint32_t client, std::uint32_t vid, std::uint32_t first,
                              bool second) override
    {
        Record("SetGNBVoltageRequest", client, vid, first, int{second});
        return Script().succeeds;
    }
    bool GNBVoltage2BitVIDSupported() override
    {
        Record("GNBVoltage2BitVIDSupported");
        return Script().twoBitVid;
    }
    bool GetGNBVoltageLevel(std::uint32_t level, double* volts) override
    {
        Record("GetGNBVoltageLevel", level);
        *volts = Script().volts;
        return Script().succeeds;
    }
    // The voltage is recorded with at most six significant digits, so two values that differ only
    // beyond them leave the same text.
    bool SetGNBVoltageLevel(std::uint32_t level, double volts) override
    {
        Record("SetGNBVoltageLevel", level, volts);
        return Script().succeeds;
    }
    bool ApplyGNBVoltageLevel(std::uint32_t level) override
    {
        Record("ApplyGNBVoltageLevel", level);
        return Script().succeeds;
    }
    bool GetGNBVoltageFromCNB(double* volts) override
    {
        Record("GetGNBVoltageFromCNB");
        *volts = Script().volts;
        return Script().succeeds;
    }
    bool SetGNBVoltageFromCNB(double volts) override
    {
        Record("SetGNBVoltageFromCNB", volts);
        return Script().succeeds;
    }
    bool GetGNBVoltageIDMax(std::uint32_t* highest) override
    {
        Record("GetGNBVoltageIDMax");
        *highest = Script().highestVid;
        return Script().succeeds;
    }
    bool GetGNBVoltageFromID(std::uint32_t vid, double* volts) override
    {
        Record("GetGNBVoltageFromID", vid);
        *volts = Script().volts;
        return Script().succeeds;
    }

private:
    static const GNBVoltageScript& Script() { return *PowerScript().gnbVoltage; }
};

// Most of the reads that only hand out a number leave no record, while commands and setters do.
// The base class supplies the constructors and whatever is not overridden here.
class CScriptedSMCControl : public CRefusingSMCControl {
public:
    using CRefusingSMCControl::CRefusingSMCControl;

    bool send_cmd(std::uint32_t message) override
    {
        Record("send_cmd", message);
        return Script().succeeds;
    }
    // Recorded under the same name as the overload with one argument; the number of arguments
    // tells them apart, "send_cmd(5)" against "send_cmd(5, 7)". response is not recorded, is
    // written also on failure and must be a valid pointer.
    bool send_cmd(std::uint32_t message, std::uint32_t argument, std::uint32_t* response) override
    {
        Record("send_cmd", message, argument);
        *response = Script().response;
        return Script().succeeds;
    }
    bool IsCACSMCEnabled() override { return Script().cacEnabled; }
    // Saving and restoring share savesCAC, so they succeed or fail together. To test a restore
    // that fails after a save that worked, change the script between the two calls.
    bool SaveAndDisableCAC() override
    {
        Record("SaveAndDisableCAC");
        return Script().savesCAC;
    }
    bool RestoreCAC() override
    {
        Record("RestoreCAC");
        return Script().savesCAC;
    }
    // Has its own flag, so a test can let the CAC step succeed and this one fail, and then check
    // from the order of the records what was undone.
    bool SaveAndDisableLoadtrim() override
    {
        Record("SaveAndDisableLoadtrim");
        return Script().savesLoadtrim;
    }
    bool RestoreLoadtrim() override
    {
        Record("RestoreLoadtrim");
        return Script().savesLoadtrim;
    }
    bool get_cac_monitor_log(const char* file, std::uint32_t flags) override
    {
        Record("get_cac_monitor_log", file, flags);
        return Script().succeeds;
    }
    bool get_dpm_monitor_log(const char* file) override
    {
        Record("get_dpm_monitor_log", file);
        return Script().succeeds;
    }
    // The overflow result is the same scripted value that the history counts and the limits
    // return, so a test cannot give them different numbers within one setting of the script.
    bool get_dpmcac_history_table(std::uint32_t* overflow, std::uint32_t flags) override
    {
        Record("get_dpmcac_history_table", flags);
        return Written(overflow);
    }
    bool enable_cac_monitor(std::uint32_t enable, std::uint32_t flags) override
    {
        Record("enable_cac_monitor", enable, flags);
        return Script().succeeds;
    }
    bool enable_dpm_monitor(std::uint32_t enable) override
    {
        Record("enable_dpm_monitor", enable);
        return Script().succeeds;
    }
    bool GetCACHistoryNumEntries(std::uint32_t* count) override { return Written(count); }
    bool GetDPMHistoryNumEntries(std::uint32_t* count) override { return Written(count); }
    bool GetCACVDDCPowerConsumption(float* watts) override
    {
        *watts = static_cast<float>(Script().value);
        return Script().succeeds;
    }
    bool GetUcodeVersion(std::uint32_t* first, std::uint32_t* second) override
    {
        *first = Script().ucodeVersion.first;
        *second = Script().ucodeVersion.second;
        return Script().succeeds;
    }
    bool ProgramSwitchingDelay(std::uint32_t delay, std::uint32_t unit) override
    {
        Record("ProgramSwitchingDelay", delay, unit);
        return Script().succeeds;
    }
    bool ProgramSwitchingRange(std::uint32_t low, std::uint32_t high) override
    {
        Record("ProgramSwitchingRange", low, high);
        return Script().succeeds;
    }
    // Availability follows succeeds, so a test cannot script a status that is available but fails
    // to read without changing succeeds between the two calls.
    bool IsPPMStatusAvailable() override { return Script().succeeds; }
    bool GetPPMStatus(std::uint32_t* status) override { return Written(status); }
    bool GetTdpLimit(std::uint32_t* limit) override { return Written(limit); }
    // The new limit goes into the record only. GetTdpLimit keeps returning the scripted value, and
    // GetNearTdpLimit returns that same value.
    bool SetTdpLimit(std::uint32_t limit) override
    {
        Record("SetTdpLimit", limit);
        return Script().succeeds;
    }
    bool GetNearTdpLimit(std::uint32_t* limit) override { return Written(limit); }
    bool SetNearTdpLimit(std::uint32_t limit) override
    {
        Record("SetNearTdpLimit", limit);
        return Script().succeeds;
    }

private:
    static const SMCScript& Script() { return *PowerScript().smc; }
    // Writes the script's value, also when the operation fails (as a family may).
    static bool Written(std::uint32_t* out)
    {
        *out = Script().value;
        return Script().succeeds;
    }
};

// Several unrelated answers come from the same field here: succeeds, forceAnswer and mode each
// serve more than one method. Changing one of them for a test therefore changes the other answers
// as well.
class CScriptedWattmodeControl : public CRefusingWattmodeControl {
public:
    using CRefusingWattmodeControl::CRefusingWattmodeControl;

    bool GetWMMode(std::uint32_t* mode) override
    {
        Record("GetWMMode");
        *mode = Script().mode;
        return Script().succeeds;
    }
    bool SetWMMode(std::uint32_t mode) override
    {
        Record("SetWMMode", mode);
        return Script().succeeds;
    }
    bool QueryWattmodeMode(char* buffer, std::uint32_t size, std::uint32_t mode,
                           std::uint32_t detail) override
    {
        // The size is recorded but the buffer is not, so a test can check how much room the caller
        // offered.
        Record("QueryWattmodeMode", size, mode, detail);
        return Text(buffer, size);
    }
    bool QueryDPMStatusReport(char* buffer, std::uint32_t size, std::uint32_t detail) override
    {
        Record("QueryDPMStatusReport", size, detail);
        return Text(buffer, size);
    }
    // Returns a number and not a bool. The same forceAnswer is returned by UnForceDPMState,
    // GetDPMStatus and IsForcedDPMState, and succeeds has no effect on any of them.
    std::uint32_t ForceDPMState(std::uint32_t domain, std::uint32_t state) override
    {
        Record("ForceDPMState", domain, state);
        return Script().forceAnswer;
    }
    std::uint32_t UnForceDPMState(std::uint32_t domain) override
    {
        Record("UnForceDPMState", domain);
        return Script().forceAnswer;
    }
    std::uint32_t GetCurrentDPMState(std::uint32_t domain) override
    {
        Record("GetCurrentDPMState", domain);
        return Script().currentState;
    }
    // Uses the same flag as EnableDPM: a script in which enabling fails also reports the domain as
    // not enabled.
    bool IsDPMEnabled(std::uint32_t domain) override
    {
        Record("IsDPMEnabled", domain);
        return Script().succeeds;
    }
    bool EnableDPM(std::uint32_t domain, bool enable) override
    {
        Record("EnableDPM", domain, int{enable});
        return Script().succeeds;
    }
    std::uint32_t GetMaxNumDPMStates(std::uint32_t domain) override
    {
        Record("GetMaxNumDPMStates", domain);
        // Makes the current state the last one: with currentState 2 there are 3 states, numbered 0
        // to 2. The two answers so stay consistent whatever the test sets.
        return Script().currentState + 1;
    }
    bool IsDPMDomainSupported(std::uint32_t domain) override
    {
        Record("IsDPMDomainSupported", domain);
        return Script().succeeds;
    }
    std::uint32_t GetDPMStatus(std::uint32_t domain) override
    {
        Record("GetDPMStatus", domain);
        return Script().forceAnswer;
    }
    std::uint32_t IsForcedDPMState(std::uint32_t domain) override
    {
        Record("IsForcedDPMState", domain);
        return Script().forceAnswer;
    }
    // Hands out mode, the same field that GetWMMode returns, and writes it also on failure.
    bool GetDPMDomainState(std::uint32_t domain, std::uint32_t* value) override
    {
        Record("GetDPMDomainState", domain);
        *value = Script().mode;
        return Script().succeeds;
    }
    bool GetDPMStateDescription(std::uint32_t domain, std::uint32_t state, char* buffer,
                                std::uint32_t size) override
    {
        Record("GetDPMStateDescription", domain, state, size);
        return Text(buffer, size);
    }
    bool SetDpmStateActive(std::uint32_t domain, std::uint32_t state, bool active) override
    {
        Record("SetDpmStateActive", domain, state, int{active});
        return Script().succeeds;
    }
    bool ApplyStateAdjustRules(std::uint32_t mode) override
    {
        Record("ApplyStateAdjustRules", mode);
        return Script().succeeds;
    }
    bool ApplyStateUniqueAdjustRules(std::uint32_t mode, std::uint32_t* adjusted,
                                     std::uint32_t* fromPrimary,
                                     std::uint32_t* fromAdjusted) override
    {
        // The three results are fixed and all different, so a caller that mixes up the pointers
        // shows it in the numbers. They do not depend on the script and are written also when the
        // call fails.
        Record("ApplyStateUniqueAdjustRules", mode);
        *adjusted = 1;
        *fromPrimary = 2;
        *fromAdjusted = 3;
        return Script().succeeds;
    }
    // Has a flag of its own, so a test can offer the override and still let OverrideSMCUcode fail
    // through succeeds.
    bool IsSMCUcodeOverrideSupported() override { return Script().smcUcodeOverride; }
    bool OverrideSMCUcode(const char* file) override
    {
        Record("OverrideSMCUcode", file);
        return Script().succeeds;
    }
    bool OverrideSMCUcodeFromBinFile(const char* file) override
    {
        Record("OverrideSMCUcodeFromBinFile", file);
        return Script().succeeds;
    }
    bool OverrideMCUcode(const char* file) override
    {
        Record("OverrideMCUcode", file);
        return Script().succeeds;
    }
    std::uint8_t SetWattmodeModeFlags(std::uint8_t flags) override
    {
        // A std::uint8_t streams as a character, so flags of 65 would be recorded as "A". The
        // conversion to unsigned makes it "65".
        Record("SetWattmodeModeFlags", unsigned{flags});
        // The answer comes from the base class and not from the script; this override adds only
        // the record.
        return CRefusingWattmodeControl::SetWattmodeModeFlags(flags);
    }
    bool QueryInferredStatesGeneration() override { return Script().succeeds; }
    bool OverrideParam(std::uint32_t parameter) override
    {
        Record("OverrideParam", parameter);
        return Script().succeeds;
    }

private:
    static const WattmodeScript& Script() { return *PowerScript().wattmode; }
    // The script's text, cut to the size, also when the query fails (as a family may).
    static bool Text(char* buffer, std::uint32_t size)
    {
        // A reference and not a copy, which is enough because the script is not changed before the
        // copy below is done.
        const std::string& text = Script().text;
        // One byte is kept for the terminator, so size must be at least 1. With the text "abcdef"
        // and size 4, three bytes are copied and the caller sees "abc"; with size 10 all six fit.
        // The type is named because std::min needs both arguments to have the same one.
        const std::size_t count = std::min<std::size_t>(text.size(), size - 1);
        std::memcpy(buffer, text.data(), count);
        // memcpy copies only the characters, so the end of the string has to be written
        // separately. It stands right after the last copied byte, not at the end of the buffer.
        buffer[count] = '\0';
        return Script().succeeds;
    }
};

// The level that was set and the level in force come from two separate fields, so a test can let
// them differ. SetPowerLevel changes neither of them.
class CScriptedPowerManagementControl : public CPowerManagementControl {
public:
    using CPowerManagementControl::CPowerManagementControl;

    bool SetPowerLevel(std::uint32_t level) override
    {
        Record("SetPowerLevel", level);
        return Script().succeeds;
    }
    bool GetPowerLevel(std::uint32_t* level) override
    {
        Record("GetPowerLevel");
        *level = Script().level;
        return Script().succeeds;
    }
    bool GetCurrentPowerLevel(std::uint32_t* level) override
    {
        Record("GetCurrentPowerLevel");
        *level = Script().currentLevel;
        return Script().succeeds;
    }

private:
    static const PowerManagementScript& Script() { return *PowerScript().powerManagement; }
};

// One setting of a GNB DPM state: every read gives the script's value.
#define PRAVIK_SCRIPTED_GNB_SETTING(NAME)                              \
    bool Get##NAME(std::uint32_t state, std::uint32_t* value) override \
    {                                                                  \
        Record("Get" #NAME, state);                                    \
        *value = Script().value;                                       \
        return Script().succeeds;                                      \
    }                                                                  \
    bool Set##NAME(std::uint32_t state, std::uint32_t value) override  \
    {                                                                  \
        Record("Set" #NAME, state, value);                             \
        return Script().succeeds;                                      \
    }

// The macro gives each setting a getter and a setter that differ only in the recorded name. All
// getters return the same scripted value, so a test finds a call sent to the wrong setting in the
// record and not in the number.
class CScriptedGNBDPMControl : public CGNBDPMControl {
public:
    using CGNBDPMControl::CGNBDPMControl;

    // Expands to GetFstateValidFlag and SetFstateValidFlag; setting state 2 to 7 records
    // "SetFstateValidFlag(2, 7)". Both carry override, so a name the base class does not have
    // stops the build.
    PRAVIK_SCRIPTED_GNB_SETTING(FstateValidFlag)
    PRAVIK_SCRIPTED_GNB_SETTING(FstateLCLKDID)
    PRAVIK_SCRIPTED_GNB_SETTING(FstateVID)
    PRAVIK_SCRIPTED_GNB_SETTING(ActivityThresholdRaising)
    PRAVIK_SCRIPTED_GNB_SETTING(ActivityThresholdLowering)
    PRAVIK_SCRIPTED_GNB_SETTING(FstateScalingPeriod)
    PRAVIK_SCRIPTED_GNB_SETTING(FstateCACCredits)
    PRAVIK_SCRIPTED_GNB_SETTING(PcieFstateLCLKDID)
    PRAVIK_SCRIPTED_GNB_SETTING(PcieFstateVID)
    PRAVIK_SCRIPTED_GNB_SETTING(PcieFstateVIDAlt)
    PRAVIK_SCRIPTED_GNB_SETTING(PcieFstateVoltageTolerance)
    PRAVIK_SCRIPTED_GNB_SETTING(PcieFstateDownHysteresis)
    PRAVIK_SCRIPTED_GNB_SETTING(PcieFstateUpHysteresis)
    PRAVIK_SCRIPTED_GNB_SETTING(PcieFstateScalingPeriod)
    PRAVIK_SCRIPTED_GNB_SETTING(PcieFstateCACCredits)
    PRAVIK_SCRIPTED_GNB_SETTING(ActMonUptrendCoeff)
    PRAVIK_SCRIPTED_GNB_SETTING(ActMonDowntrendCoeff)
    PRAVIK_SCRIPTED_GNB_SETTING(PCIELaneCounterThreshold)

    bool GetFstateLCLK(std::uint32_t state, std::uint32_t* clock) override
    {
        // Written out because the macro would add a setter as well. The clock is the same value
        // that the settings above return.
        Record("GetFstateLCLK", state);
        *clock = Script().value;
        return Script().succeeds;
    }
    // The result is a double from its own field volts, which the macro, with its std::uint32_t
    // results, cannot express.
    bool GetFstateVoltage(std::uint32_t state, double* volts) override
    {
        Record("GetFstateVoltage", state);
        *volts = Script().volts;
        return Script().succeeds;
    }
    // The name is passed by hand as text, so it has to be kept equal to the method's name; the
    // compiler does not check it.
    bool GetAMTimePeriod(std::uint32_t* value) override { return Read("GetAMTimePeriod", value); }
    bool SetAMTimePeriod(std::uint32_t value) override { return Write("SetAMTimePeriod", value); }
    bool GetAMTimeUnit(std::uint32_t* value) override { return Read("GetAMTimeUnit", value); }
    bool SetAMTimeUnit(std::uint32_t value) override { return Write("SetAMTimeUnit", value); }
    bool WriteToHardware() override
    {
        Record("WriteToHardware");
        return Script().succeeds;
    }
    bool ReadFromHardware() override
    {
        Record("ReadFromHardware");
        return Script().succeeds;
    }
    // This and the other state queries without a record answer from separate fields, so status,
    // state, mode and enabled can be scripted in combinations that need not agree.
    std::uint32_t GetLCLKDPMStatus() override { return Script().status; }
    std::uint32_t GetCurrentBifFstate() override { return Script().bifState; }
    bool SetDPMControl(std::uint32_t control) override { return Write("SetDPMControl", control); }
    bool IsLCLKDPMEnabled() override { return Script().enabled; }
    // Forcing and releasing a state use the same method, and the last argument tells them apart:
    // "ForceLCLKDPMState(3, 1)" against "ForceLCLKDPMState(3, 0)".
    bool ForceLCLKDPMState(std::uint32_t state, bool force) override
    {
        Record("ForceLCLKDPMState", state, int{force});
        return Script().succeeds;
    }
    std::uint32_t GetLCLKDPMMode() override { return Script().mode; }
    // Does not store the mode: GetLCLKDPMMode goes on returning the scripted one.
    bool SetLCLKDPMMode(std::uint32_t mode) override { return Write("SetLCLKDPMMode", mode); }
    // Only records the file name; neither this method nor SaveConfiguration opens a file, so a
    // test may use a name that does not exist.
    bool LoadConfiguration(std::string file) override
    {
        Record("LoadConfiguration", file);
        return Script().succeeds;
    }
    bool SaveConfiguration(std::string file) override
    {
        Record("SaveConfiguration", file);
        return Script().succeeds;
    }

private:
    static const GNBDPMScript& Script() { return *PowerScript().gnbDpm; }
    // Shared by the getters that have no state argument, so the record has empty brackets, as in
    // "GetAMTimeUnit()". The value is written also when the operation fails.
    static bool Read(const char* operation, std::uint32_t* value)
    {
        Record(operation);
        *value = Script().value;
        return Script().succeeds;
    }
    static bool Write(const char* operation, std::uint32_t value)
    {
        Record(operation, value);
        return Script().succeeds;
    }
};

#undef PRAVIK_SCRIPTED_GNB_SETTING

}  // namespace

// Returns a reference that can be written through, which is how a test fills in and changes the
// script that the controls read.
PowerControlsScript& PowerScript()
{
    // Created at the first call and kept until the program ends. What one test sets is still there
    // for the next in the same process, so each test has to put the script into the state it
    // needs.
    static PowerControlsScript script;
    return script;
}

// The thermal section of the script must be filled in before this call, because the constructor
// reads it. The caller owns the control.
std::unique_ptr<CThermalControl> MakeScriptedThermalControl(CGraphicsDevice* device)
{
    return std::make_unique<CScriptedThermalControl>(device);
}

// The gnbVoltage section must be filled in beforehand, since the constructor takes vddnb from it.
std::unique_ptr<CVoltageControl> MakeScriptedGNBVoltageControl(CGraphicsDevice* device)
{
    return std::make_unique<CScriptedGNBVoltageControl>(device);
}

// The scripted class has no constructor code of its own and looks at the smc section only when one
// of its operations is called.
std::unique_ptr<CSMCControl> MakeScriptedSMCControl(CGraphicsDevice* device)
{
    return std::make_unique<CScriptedSMCControl>(device);
}

std::unique_ptr<CWattmodeControl> MakeScriptedWattmodeControl(CGraphicsDevice* device)
{
    return std::make_unique<CScriptedWattmodeControl>(device);
}

std::unique_ptr<CPowerManagementControl> MakeScriptedPowerManagementControl(CGraphicsDevice* device)
{
    return std::make_unique<CScriptedPowerManagementControl>(device);
}

std::unique_ptr<CGNBDPMControl> MakeScriptedGNBDPMControl(CGraphicsDevice* device)
{
    return std::make_unique<CScriptedGNBDPMControl>(device);
}

}  // namespace pravik::test
