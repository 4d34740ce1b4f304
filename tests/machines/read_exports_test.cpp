// Every read-style export on every shipped machine, as the reach test's tables hold it (that
// test calls each on every device, each call in a process of its own, and compares the answers
// with the tables): it returns (within a guard of virtual time), it fails everywhere when it is
// one of the exports that no shipped machine can serve, listed with the reason, and otherwise
// reads on the machine listed for it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/machines/reach_table_fixture.h"
#include "tests/machines/read_calls_fixture.h"
#include "tests/machines/shipped_machines_fixture.h"
#include "tests/support/export_list.h"

namespace pravik::test {
namespace {

// A machine on which each read-style export that is not listed as failing everywhere reads.
const std::map<std::string, std::string>& ReadsOn()
{
    static const std::map<std::string, std::string> machines = {
        {"DCGetCommonCounterName", "calvik"},
        {"DCGetCommonCounterSourceSelSupport", "calvik"},
        {"DCGetCommonCounterStatus", "calvik"},
        {"DCGetCommonCounterUrgentOnly", "calvik"},
        {"DCGetCounterName", "calvik"},
        {"DCGetCounterStatus", "lorvik"},
        {"DCGetNoOfCommonCounters", "calvik"},
        {"DCGetNoOfControllers", "calvik"},
        {"DCGetNoOfCounters", "calvik"},
        {"DCGetSWCounterStatus", "calvik"},
        {"DCI2C_GetData", "mekko"},
        {"DCReadCommonCounter", "calvik"},
        {"DCReadCounter", "lorvik"},
        {"Display_GetDebugStatus", "calvik"},
        {"EnumerateDevices", "calvik"},
        {"GetBiosPN", "demo"},
        {"GetBoardID", "calvik"},
        {"GetCGOutputClockDescription", "demo"},
        {"GetClockCounter", "calvik"},
        {"GetClocks", "calvik"},
        {"GetCurrent", "kettar"},
        {"GetDPMMonitorStatus", "calvik"},
        {"GetDefaultClocks", "calvik"},
        {"GetDeviceID", "calvik"},
        {"GetDeviceInfo", "calvik"},
        {"GetFanSpeed", "farvale"},
        {"GetI2CClock", "demo"},
        {"GetLeakageID", "gorvale"},
        {"GetManualFanSpeedControl", "farvale"},
        {"GetPravikVersion", "calvik"},
        {"GetQVXCLK", "demo"},
        {"GetQVXClockGating", "lorvik"},
        {"GetQVXStatus", "calvik"},
        {"GetROMInfo", "demo"},
        {"GetROMReadFromFile", "calvik"},
        {"GetRPMs", "farvale"},
        {"GetReadROMFailedList", "calvik"},
        {"GetRealTimeClockInfo", "calvik"},
        {"GetRemoteTemperature", "calvik"},
        {"GetSIMDConfig", "demo"},
        {"GetShaderConfig", "demo"},
        {"GetUPLLMaxVCO", "demo"},
        {"GetUPLLSpreadSpectrumStatus", "demo"},
        {"GetUPLLVCO", "demo"},
        {"MMRegRead32", "calvik"},
        {"McGetAdj", "demo"},
        {"McGetAutocal", "demo"},
        {"McGetChannel", "demo"},
        {"McGetConfig", "calvik"},
        {"McGetDrv", "demo"},
        {"McGetDrvdc", "demo"},
        {"McGetRcvdc", "demo"},
        {"McGetRegList", "demo"},
        {"McGetStr", "demo"},
        {"McGetTRxoffset", "demo"},
        {"McGetTerm", "demo"},
        {"McGetWdly", "demo"},
        {"McReadReg", "calvik"},
        {"McReadRegGroup", "demo"},
        {"McReadRegList", "demo"},
        {"PCIE_GetDebugStatus", "demo"},
        {"PRAVIK_ACP_GetACPStatus", "calvik"},
        {"PRAVIK_BACO_Capable", "farvale"},
        {"PRAVIK_BACO_GetTimeElaspedAfterFREnON", "farvale"},
        {"PRAVIK_BACO_Status", "farvale"},
        {"PRAVIK_CLOCK_GetCGOutputClockDescription", "demo"},
        {"PRAVIK_CLOCK_GetClock", "calvik"},
        {"PRAVIK_CLOCK_GetClockCounter", "calvik"},
        {"PRAVIK_CLOCK_GetClockDivider", "calvik"},
        {"PRAVIK_CLOCK_GetClockInfo", "calvik"},
        {"PRAVIK_CLOCK_GetClockStatus", "calvik"},
        {"PRAVIK_CLOCK_GetClocks", "calvik"},
        {"PRAVIK_CLOCK_GetDPMResidencyInfo", "tezlin"},
        {"PRAVIK_CLOCK_GetDPMStateInfo", "calvik"},
        {"PRAVIK_CLOCK_GetDPMStateStatus", "calvik"},
        {"PRAVIK_CLOCK_GetDPMStatus", "calvik"},
        {"PRAVIK_CLOCK_GetDefaultClocks", "calvik"},
        {"PRAVIK_CLOCK_GetLCLKDPMAMSetting", "glent"},
        {"PRAVIK_CLOCK_GetLCLKDPMPCIEStateInfo", "glent"},
        {"PRAVIK_CLOCK_GetLCLKDPMStateInfo", "calvik"},
        {"PRAVIK_CLOCK_GetRealTimeClockInfo", "calvik"},
        {"PRAVIK_CLOCK_QueryCapability", "demo"},
        {"PRAVIK_CLOCK_QueryClock", "calvik"},
        {"PRAVIK_CLOCK_QueryClockInfo", "calvik"},
        {"PRAVIK_CLOCK_RealTimeClockInfo", "calvik"},
        {"PRAVIK_DC_GetCommonCounterName", "calvik"},
        {"PRAVIK_DC_GetCommonCounterSourceSelSupport", "calvik"},
        {"PRAVIK_DC_GetCommonCounterStatus", "calvik"},
        {"PRAVIK_DC_GetCommonCounterUrgentOnly", "calvik"},
        {"PRAVIK_DC_GetCounterName", "calvik"},
        {"PRAVIK_DC_GetCounterStatus", "lorvik"},
        {"PRAVIK_DC_GetNoOfCommonCounters", "calvik"},
        {"PRAVIK_DC_GetNoOfControllers", "calvik"},
        {"PRAVIK_DC_GetNoOfCounters", "calvik"},
        {"PRAVIK_DC_GetSWCounterStatus", "calvik"},
        {"PRAVIK_DC_ReadCommonCounter", "calvik"},
        {"PRAVIK_DC_ReadCounter", "lorvik"},
        {"PRAVIK_DEVICE_GetStatus", "calvik"},
        {"PRAVIK_DISPLAY_GetDebugStatus", "calvik"},
        {"PRAVIK_DPM_GetDPMMonitorStatus", "calvik"},
        {"PRAVIK_EDC_GetCounterEventName", "demo"},
        {"PRAVIK_EDC_GetCounterName", "demo"},
        {"PRAVIK_EDC_GetCounterProperty", "demo"},
        {"PRAVIK_EDC_GetErrorRateFieldName", "demo"},
        {"PRAVIK_EDC_GetEventID", "demo"},
        {"PRAVIK_EDC_GetMCTileName", "demo"},
        {"PRAVIK_EDC_GetMCTiles", "demo"},
        {"PRAVIK_EDC_GetNoOfCounters", "demo"},
        {"PRAVIK_EDC_HasEDCHardwareCountBug", "demo"},
        {"PRAVIK_EDC_ReadCounter", "demo"},
        {"PRAVIK_EDC_ReadErrorRateField", "demo"},
        {"PRAVIK_EnumerateDevices", "calvik"},
        {"PRAVIK_FindDevice", "demo"},
        {"PRAVIK_GPU_MemRead", "calvik"},
        {"PRAVIK_GetASICRevisionId", "calvik"},
        {"PRAVIK_GetASICType", "calvik"},
        {"PRAVIK_GetBiosPN", "demo"},
        {"PRAVIK_GetBoardID", "calvik"},
        {"PRAVIK_GetCUConfig", "gorvale"},
        {"PRAVIK_GetDevice", "calvik"},
        {"PRAVIK_GetDeviceCount", "calvik"},
        {"PRAVIK_GetDeviceID", "calvik"},
        {"PRAVIK_GetDeviceIDString", "calvik"},
        {"PRAVIK_GetDeviceInfo", "calvik"},
        {"PRAVIK_GetDeviceInitializationStatus", "calvik"},
        {"PRAVIK_GetHWInfo", "demo"},
        {"PRAVIK_GetISRNumber", "farvale"},
        {"PRAVIK_GetLeakageID", "gorvale"},
        {"PRAVIK_GetProductName", "calvik"},
        {"PRAVIK_GetROMInfo", "demo"},
        {"PRAVIK_GetSIMDConfig", "demo"},
        {"PRAVIK_GetShaderConfig", "demo"},
        {"PRAVIK_GetVersion", "calvik"},
        {"PRAVIK_I2C_GetData", "mekko"},
        {"PRAVIK_I2C_GetI2CClock", "demo"},
        {"PRAVIK_I2C_GetNumOEMI2CLines", "demo"},
        {"PRAVIK_I2C_GetOEMI2CLine", "demo"},
        {"PRAVIK_MC_GetAdj", "demo"},
        {"PRAVIK_MC_GetAutocal", "demo"},
        {"PRAVIK_MC_GetChannel", "demo"},
        {"PRAVIK_MC_GetChannelName", "demo"},
        {"PRAVIK_MC_GetChannels", "demo"},
        {"PRAVIK_MC_GetConfig", "calvik"},
        {"PRAVIK_MC_GetDrv", "demo"},
        {"PRAVIK_MC_GetDrvdc", "demo"},
        {"PRAVIK_MC_GetEDCReadErrorInjection", "demo"},
        {"PRAVIK_MC_GetEDCWriteErrorInjection", "demo"},
        {"PRAVIK_MC_GetGECC", "gorvale"},
        {"PRAVIK_MC_GetMCLKPLLSpreadSpectrum", "gorvale"},
        {"PRAVIK_MC_GetMCLKPLLSpreadSpectrumStatus", "calvik"},
        {"PRAVIK_MC_GetMaxTrainigTime", "demo"},
        {"PRAVIK_MC_GetRcvdc", "demo"},
        {"PRAVIK_MC_GetRegList", "demo"},
        {"PRAVIK_MC_GetStr", "demo"},
        {"PRAVIK_MC_GetSubChannelName", "demo"},
        {"PRAVIK_MC_GetSubChannels", "demo"},
        {"PRAVIK_MC_GetTRxoffset", "demo"},
        {"PRAVIK_MC_GetTerm", "demo"},
        {"PRAVIK_MC_GetVrefInt", "varrow"},
        {"PRAVIK_MC_GetWdly", "demo"},
        {"PRAVIK_MC_ReadReg", "calvik"},
        {"PRAVIK_MC_ReadRegGroup", "demo"},
        {"PRAVIK_MC_ReadRegList", "demo"},
        {"PRAVIK_MMRegRead32", "calvik"},
        {"PRAVIK_NBMISCRead32", "calvik"},
        {"PRAVIK_PCIConfigRegRead32", "calvik"},
        {"PRAVIK_PCIE_GetDebugStatus", "demo"},
        {"PRAVIK_PMM_GetRegCount", "calvik"},
        {"PRAVIK_PMM_GetRegFieldCount", "calvik"},
        {"PRAVIK_PMM_GetRegFieldInfo", "calvik"},
        {"PRAVIK_PMM_GetRegName", "calvik"},
        {"PRAVIK_PMM_ReadReg", "glent"},
        {"PRAVIK_PM_GetBAPMParameter", "tezlin"},
        {"PRAVIK_PM_GetClockGatingStatus", "calvik"},
        {"PRAVIK_PM_GetPowerGatingState", "calvik"},
        {"PRAVIK_PM_GetPowerGatingStatus", "calvik"},
        {"PRAVIK_PM_GetPowerNumber", "calvik"},
        {"PRAVIK_PM_QueryClockGating", "calvik"},
        {"PRAVIK_PM_QueryClockGatingIpBlockName", "calvik"},
        {"PRAVIK_PM_QueryPowerGating", "calvik"},
        {"PRAVIK_PM_QueryPowerGatingIpBlockName", "calvik"},
        {"PRAVIK_PM_QueryPowerNumber", "calvik"},
        {"PRAVIK_QVN_GetQVNCLK", "gorvale"},
        {"PRAVIK_QVN_GetQVNPLLMaxVCO", "gorvale"},
        {"PRAVIK_QVN_GetQVNPLLSpreadSpectrumStatus", "gorvale"},
        {"PRAVIK_QVN_GetQVNPLLVCO", "gorvale"},
        {"PRAVIK_QVN_GetQVNStatus", "calvik"},
        {"PRAVIK_QVX_GetCounter", "calvik"},
        {"PRAVIK_QVX_GetQVXCLK", "demo"},
        {"PRAVIK_QVX_GetQVXClockGating", "lorvik"},
        {"PRAVIK_QVX_GetQVXStatus", "calvik"},
        {"PRAVIK_QVX_GetUPLLMaxVCO", "demo"},
        {"PRAVIK_QVX_GetUPLLSpreadSpectrumStatus", "demo"},
        {"PRAVIK_QVX_GetUPLLVCO", "demo"},
        {"PRAVIK_QueryRegistryEntry", "workstation"},
        {"PRAVIK_QueryRegistryPath", "workstation"},
        {"PRAVIK_RCUINDRead32", "glent"},
        {"PRAVIK_RESET_GetControlBranchCount", "calvik"},
        {"PRAVIK_RESET_GetControlBranchName", "calvik"},
        {"PRAVIK_RESET_GetStatus", "calvik"},
        {"PRAVIK_RESET_GetStatusCount", "calvik"},
        {"PRAVIK_ROM_GenericI2CRead", "tamsel"},
        {"PRAVIK_ROM_GetInfoStr", "kettar"},
        {"PRAVIK_ROM_GetInfoVal", "kettar"},
        {"PRAVIK_ROM_Read", "kettar"},
        {"PRAVIK_ROM_RompointerRead", "calvik"},
        {"PRAVIK_RO_GetROSInstanceCount", "gorvale"},
        {"PRAVIK_RO_GetROSTypeConfigCount", "gorvale"},
        {"PRAVIK_RO_GetROSTypeConfigName", "gorvale"},
        {"PRAVIK_RO_GetROSTypeCount", "gorvale"},
        {"PRAVIK_ReadEfuseByIndex", "demo"},
        {"PRAVIK_ReadPCIConfigReg16", "calvik"},
        {"PRAVIK_ReadPCIConfigReg32", "calvik"},
        {"PRAVIK_ReadPCIConfigReg8", "calvik"},
        {"PRAVIK_SID_GetFieldName", "demo"},
        {"PRAVIK_SID_GetFieldValue", "demo"},
        {"PRAVIK_SID_GetNoOfFields", "demo"},
        {"PRAVIK_SID_GetSerialIDData", "demo"},
        {"PRAVIK_SID_GetSerialIdDataSizeInBytes", "demo"},
        {"PRAVIK_SMBUS_BlockRead", "workstation"},
        {"PRAVIK_SMBUS_ByteDataRead", "workstation"},
        {"PRAVIK_SMBUS_ByteRead", "workstation"},
        {"PRAVIK_SMBUS_DetectGPU", "workstation"},
        {"PRAVIK_SMC_GetCACHistoryNumEntries", "demo"},
        {"PRAVIK_SMC_GetCACMonitorLog", "demo"},
        {"PRAVIK_SMC_GetCACVDDCPowerConsumption", "farvale"},
        {"PRAVIK_SMC_GetDPMHistoryNumEntries", "demo"},
        {"PRAVIK_SMC_GetDPMMonitorLog", "demo"},
        {"PRAVIK_SMC_GetNearTdpLimit", "gorvale"},
        {"PRAVIK_SMC_GetPPMStatus", "gorvale"},
        {"PRAVIK_SMC_GetTdpLimit", "gorvale"},
        {"PRAVIK_SMC_GetUcodeVersion", "demo"},
        {"PRAVIK_SMC_IsCACSMCEnabled", "calvik"},
        {"PRAVIK_SMC_IsPPMStatusAvailable", "gorvale"},
        {"PRAVIK_SMUINDRead32", "calvik"},
        {"PRAVIK_SYSCLOCK_GetClock", "workstation"},
        {"PRAVIK_SYSCLOCK_QuerySupport", "workstation"},
        {"PRAVIK_SYSTEM_GetInfo", "workstation"},
        {"PRAVIK_TCCRead32", "varrow"},
        {"PRAVIK_VCTF_DetectThermalControlDevice", "farvale"},
        {"PRAVIK_VCTF_GNBVoltage2BitVIDSupported", "glent"},
        {"PRAVIK_VCTF_GetCNBVoltage", "calvik"},
        {"PRAVIK_VCTF_GetCurrent", "kettar"},
        {"PRAVIK_VCTF_GetFanEdgePerRevolution", "farvale"},
        {"PRAVIK_VCTF_GetFanRPM", "farvale"},
        {"PRAVIK_VCTF_GetFanSpeed", "farvale"},
        {"PRAVIK_VCTF_GetFirmwareVersion", "kettar"},
        {"PRAVIK_VCTF_GetGNBVoltageFromID", "calvik"},
        {"PRAVIK_VCTF_GetGNBVoltageIDMax", "calvik"},
        {"PRAVIK_VCTF_GetGNBVoltageLevel", "glent"},
        {"PRAVIK_VCTF_GetGNBVoltageRequest", "calvik"},
        {"PRAVIK_VCTF_GetLeakageCurrentValue", "calvik"},
        {"PRAVIK_VCTF_GetLeakageID", "calvik"},
        {"PRAVIK_VCTF_GetManualFanSpeedControl", "farvale"},
        {"PRAVIK_VCTF_GetRemoteTemperature", "calvik"},
        {"PRAVIK_VCTF_GetSensorLocation", "demo"},
        {"PRAVIK_VCTF_GetTempMinMax", "demo"},
        {"PRAVIK_VCTF_GetTemperature", "demo"},
        {"PRAVIK_VCTF_GetThermalBAPMParameter", "tezlin"},
        {"PRAVIK_VCTF_GetThermalInfo", "calvik"},
        {"PRAVIK_VCTF_GetVoltage", "demo"},
        {"PRAVIK_VCTF_GetVoltageList", "demo"},
        {"PRAVIK_VCTF_GetVoltageTable", "gorvale"},
        {"PRAVIK_VCTF_QueryChipDimension", "demo"},
        {"PRAVIK_VCTF_QueryCurrentControlCapability", "kettar"},
        {"PRAVIK_VCTF_QueryGNBVoltageSupport", "calvik"},
        {"PRAVIK_VCTF_QueryTempSensor", "calvik"},
        {"PRAVIK_VCTF_QueryThermalControlCapability", "calvik"},
        {"PRAVIK_VCTF_QueryVoltageCap", "demo"},
        {"PRAVIK_VCTF_QueryVoltageControlCapability", "demo"},
        {"PRAVIK_VIP_RegRead", "lorvik"},
        {"PRAVIK_WM_GetDpmInfo", "gorvale"},
        {"PRAVIK_WM_GetNumWMModes", "calvik"},
        {"PRAVIK_WM_GetVDDCListEntry", "calvik"},
        {"PRAVIK_WM_GetVDDCListSize", "calvik"},
        {"PRAVIK_WM_GetWattmodeMode", "calvik"},
        {"PRAVIK_WM_GetWattmodeModeFromName", "calvik"},
        {"PRAVIK_WM_QueryDPMStatusReport", "calvik"},
        {"PRAVIK_WM_QueryInferredStatesGeneration", "farvale"},
        {"PRAVIK_WM_QueryWattmodeMode", "calvik"},
        {"PRAVIK_WM_QueryWattmodeSupport", "calvik"},
        {"ReadEfuseByIndex", "demo"},
        {"ReadPCIConfigReg32", "calvik"},
        {"RealTimeClockInfo", "calvik"},
        {"ResetGetControlBranchCount", "calvik"},
        {"ResetGetControlBranchName", "calvik"},
        {"ResetGetStatus", "calvik"},
        {"ResetGetStatusCount", "calvik"},
        {"RomGetInfoStr", "kettar"},
        {"RomGetInfoVal", "kettar"},
        {"RomRead", "kettar"},
        {"SIDGetFieldName", "demo"},
        {"SIDGetFieldValue", "demo"},
        {"SIDGetNoOfFields", "demo"},
        {"SIDGetSerialIDData", "demo"},
        {"SIDGetSerialIdDataSizeInBytes", "demo"},
        {"VIP_RegRead", "lorvik"},
        {"WMLIB_GetNumWMModes", "calvik"},
        {"WMLIB_GetVDDCListEntry", "calvik"},
        {"WMLIB_GetVDDCListSize", "calvik"},
        {"WMLIB_GetWattmodeMode", "calvik"},
        {"WMLIB_GetWattmodeModeFromName", "calvik"},
        {"WMLIB_QueryDPMStatus", "calvik"},
        {"WMLIB_QueryWattmodeMode", "calvik"},
        {"WMLIB_QueryWattmodeSupport", "calvik"},
    };
    return machines;
}

// The machines on which the export reads on a device, by the reach tables.
std::map<std::string, std::set<std::string>> MachinesReading()
{
    std::map<std::string, std::set<std::string>> machines;
    for (const std::string& machine : ShippedMachines()) {
        for (const auto& [key, row] : ReadReachTable(ReachTableFile(machine))) {
            if (row.Reads()) {
                machines[row.exportName].insert(machine);
            }
        }
    }
    return machines;
}

// The reach test calls every read-style export on every device of every shipped machine and
// holds each answer to its table; what the tables say of each export is checked here.
TEST(ReadExports, ReturnOnEveryMachineAndReadWhereListed)
{
    for (const std::string& machine : ShippedMachines()) {
        const auto table = ReadReachTable(ReachTableFile(machine));
        EXPECT_FALSE(table.empty()) << machine << " has its reach table";
        for (const auto& [key, row] : table) {
            EXPECT_TRUE(row.answer != "no return" && row.answer != "crash")
                << machine << ": " << key << " " << row.answer << " (guard in virtual time)";
        }
    }
    const auto reading = MachinesReading();
    for (const ReadCall& read : ReadCalls()) {
        const auto where = reading.find(read.exportName);
        if (const auto listed = FailsOnEveryMachine().find(read.exportName);
            listed != FailsOnEveryMachine().end()) {
            EXPECT_EQ(where, reading.end())
                << read.exportName << " is listed as failing everywhere: " << listed->second
                << "; it reads on " << where->second.size() << " machines";
        } else if (const auto reads = ReadsOn().find(read.exportName); reads != ReadsOn().end()) {
            EXPECT_TRUE(where != reading.end() && where->second.contains(reads->second))
                << read.exportName << " reads on " << reads->second;
        }
    }
}

// Each read-style export of the headers has one call, and the lists name only exports called.
TEST(ReadExports, EveryReadStyleExportHasItsCall)
{
    std::set<std::string> declared;
    for (const auto& [name, pointers] : DeclaredPointerParameters()) {
        if (IsReadStyleName(name)) {
            declared.insert(name);
        }
    }
    std::set<std::string> called;
    for (const ReadCall& read : ReadCalls()) {
        EXPECT_TRUE(called.insert(read.exportName).second) << read.exportName << " twice";
    }
    EXPECT_EQ(called, declared);
    for (const auto& [name, reason] : FailsOnEveryMachine()) {
        EXPECT_TRUE(called.contains(name)) << name;
    }
    const std::vector<std::string> machines = ShippedMachines();
    for (const std::string& name : called) {
        const auto reads = ReadsOn().find(name);
        EXPECT_NE(reads != ReadsOn().end(), FailsOnEveryMachine().contains(name))
            << name << ": either listed as failing everywhere or as reading on a machine";
        if (reads != ReadsOn().end()) {
            EXPECT_THAT(machines, testing::Contains(reads->second)) << name;
        }
    }
    EXPECT_EQ(ReadsOn().size() + FailsOnEveryMachine().size(), called.size())
        << "the lists name only exports called";
}

}  // namespace
}  // namespace pravik::test
