// Every export called as a hostile caller would: each pointer argument NULL, before and after
// initialisation, and numbers outside their ranges that would otherwise reach another register
// or device, or report a failure as success.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "pravik/frame/pravik.h"
#include "tests/support/export_list.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/scripted_memory_controls.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

constexpr std::uint32_t kUntouchedArgumentValue = 0xCAFEF00D;
constexpr double kUntouchedArgumentVolts = -7.0;
constexpr char kUntouchedText[] = "untouched";

// What the calls may write to: every out-value and buffer that is not the NULL one.
struct Storage {
    std::uint32_t word = kUntouchedArgumentValue;
    std::uint32_t second = kUntouchedArgumentValue;
    std::uint16_t half = 0xCAFE;
    std::uint8_t byte = 0xCA;
    std::uint8_t bytes[8] = {0xA0, 0x00};
    char text[64] = "untouched";
    double volts = kUntouchedArgumentVolts;
    std::uint64_t wide = kUntouchedArgumentValue;
    float single = -1.0f;

    bool Untouched() const
    {
        return word == kUntouchedArgumentValue && second == kUntouchedArgumentValue &&
               half == 0xCAFE && byte == 0xCA && bytes[0] == 0xA0 &&
               std::strcmp(text, kUntouchedText) == 0 && volts == kUntouchedArgumentVolts &&
               wide == kUntouchedArgumentValue && single == -1.0f;
    }
};

// One NULL pointer argument of an export. The call gets the handle of a device (or a handle
// that names none, before initialisation) and storage for the other arguments.
struct NullCase {
    const char* exportName;
    const char* argument;
    std::function<ExportResult(DeviceHandle, Storage&)> call;
    // The export whose line reports it (a legacy name forwards), none when it logs nothing.
    const char* loggedBy = "";
    // The NULL has a meaning of its own (the export does without the argument): the call only
    // writes nothing it may not.
    bool meansNone = false;
};

std::vector<NullCase> NullCases()
{
    using S = Storage;
    return {
        {"PRAVIK_GetVersion", "buffer",
         [](DeviceHandle, S&) { return PRAVIK_GetVersion(nullptr, 16); }},
        {"PRAVIK_SetLogFilePath", "directory",
         [](DeviceHandle, S&) { return PRAVIK_SetLogFilePath(nullptr); }, nullptr},
        {"PRAVIK_SetDriverPath", "directory",
         [](DeviceHandle, S&) { return PRAVIK_SetDriverPath(nullptr); }},
        {"PRAVIK_SetVBIOSImageFilename", "fileName",
         [](DeviceHandle, S&) { return PRAVIK_SetVBIOSImageFilename(nullptr); }},
        {"PRAVIK_OverrideBoardID", "boardId",
         [](DeviceHandle, S&) { return PRAVIK_OverrideBoardID(nullptr); }},
        {"PRAVIK_GetLastErrorMessage", "buffer",
         [](DeviceHandle, S&) { return PRAVIK_GetLastErrorMessage(nullptr, 64); }},
        {"PRAVIK_SetupRegistryOutput", "fileName",
         [](DeviceHandle, S&) { return PRAVIK_SetupRegistryOutput(1, nullptr); }},
        {"PRAVIK_GetReadROMFailedList", "handles",
         [](DeviceHandle, S& s) { return PRAVIK_GetReadROMFailedList(nullptr, &s.word); }},
        {"PRAVIK_GetReadROMFailedList", "count",
         [](DeviceHandle, S& s) { return PRAVIK_GetReadROMFailedList(&s.word, nullptr); }},
        {"PRAVIK_GetULPSEnabledList", "indices",
         [](DeviceHandle, S& s) { return PRAVIK_GetULPSEnabledList(nullptr, &s.word); }},
        {"PRAVIK_GetULPSEnabledList", "count",
         [](DeviceHandle, S& s) { return PRAVIK_GetULPSEnabledList(&s.word, nullptr); }},
        {"PRAVIK_SYSTEM_GetInfo", "buffer",
         [](DeviceHandle, S&) { return PRAVIK_SYSTEM_GetInfo(1, nullptr, 64); }},
        {"PRAVIK_Initialize", "errorText",
         [](DeviceHandle, S&) { return PRAVIK_Initialize(nullptr); }},
        {"InitializePravik", "errorText",
         [](DeviceHandle, S&) { return InitializePravik(nullptr); }, "PRAVIK_Initialize"},
        {"PRAVIK_EnumerateDevices", "handle",
         [](DeviceHandle, S&) { return PRAVIK_EnumerateDevices(nullptr); }},
        {"PRAVIK_GetDevice", "handle",
         [](DeviceHandle, S&) { return PRAVIK_GetDevice(0, nullptr); }},
        {"PRAVIK_GetDeviceCount", "count",
         [](DeviceHandle, S&) { return PRAVIK_GetDeviceCount(nullptr); }},
        {"PRAVIK_FindDevice", "handle",
         [](DeviceHandle, S&) { return PRAVIK_FindDevice(1, 0, 0, nullptr); }},
        {"PRAVIK_DEVICE_GetStatus", "value",
         [](DeviceHandle h, S&) { return PRAVIK_DEVICE_GetStatus(h, 1, nullptr); }},
        {"PRAVIK_I2C_SetData", "bytes",
         [](DeviceHandle h, S& s) { return PRAVIK_I2C_SetData(h, 2, nullptr, 0, &s.word); }},
        {"PRAVIK_I2C_SetData", "status",
         [](DeviceHandle h, S& s) { return PRAVIK_I2C_SetData(h, 2, s.bytes, 0, nullptr); }},
        {"PRAVIK_I2C_GetData", "buffer",
         [](DeviceHandle h, S& s) { return PRAVIK_I2C_GetData(h, 0xA1, 1, nullptr, 0, &s.word); }},
        {"PRAVIK_I2C_GetData", "status",
         [](DeviceHandle h, S& s) { return PRAVIK_I2C_GetData(h, 0xA1, 1, &s.byte, 0, nullptr); }},
        {"DCI2C_SetData", "bytes",
         [](DeviceHandle h, S& s) { return DCI2C_SetData(h, 2, nullptr, 0, &s.word); },
         "PRAVIK_I2C_SetData"},
        {"DCI2C_SetData", "status",
         [](DeviceHandle h, S& s) { return DCI2C_SetData(h, 2, s.bytes, 0, nullptr); },
         "PRAVIK_I2C_SetData"},
        {"DCI2C_GetData", "buffer",
         [](DeviceHandle h, S& s) { return DCI2C_GetData(h, 0xA1, 1, nullptr, 0, &s.word); },
         "PRAVIK_I2C_GetData"},
        {"DCI2C_GetData", "status",
         [](DeviceHandle h, S& s) { return DCI2C_GetData(h, 0xA1, 1, &s.byte, 0, nullptr); },
         "PRAVIK_I2C_GetData"},
        {"PRAVIK_I2C_SetI2CClock", "clockInEffect",
         [](DeviceHandle h, S&) { return PRAVIK_I2C_SetI2CClock(h, 100, nullptr); }},
        {"PRAVIK_I2C_GetI2CClock", "clock",
         [](DeviceHandle h, S&) { return PRAVIK_I2C_GetI2CClock(h, nullptr); }},
        {"PRAVIK_I2C_GetNumOEMI2CLines", "count",
         [](DeviceHandle h, S&) { return PRAVIK_I2C_GetNumOEMI2CLines(h, nullptr); }},
        {"PRAVIK_I2C_GetOEMI2CLine", "line",
         [](DeviceHandle h, S&) { return PRAVIK_I2C_GetOEMI2CLine(h, 0, nullptr); }},
        {"PRAVIK_ReadPCIConfigReg32", "value",
         [](DeviceHandle, S&) { return PRAVIK_ReadPCIConfigReg32(1, 0, 0, 0, nullptr); }},
        {"PRAVIK_ReadPCIConfigReg16", "value",
         [](DeviceHandle, S&) { return PRAVIK_ReadPCIConfigReg16(1, 0, 0, 0, nullptr); }},
        {"PRAVIK_ReadPCIConfigReg8", "value",
         [](DeviceHandle, S&) { return PRAVIK_ReadPCIConfigReg8(1, 0, 0, 0, nullptr); }},
        {"PRAVIK_MMRegRead32", "value",
         [](DeviceHandle h, S&) { return PRAVIK_MMRegRead32(h, 0, nullptr); }},
        {"PRAVIK_PCIConfigRegRead32", "value",
         [](DeviceHandle h, S&) { return PRAVIK_PCIConfigRegRead32(h, 0, nullptr); }},
        {"PRAVIK_GPU_MemRead", "buffer",
         [](DeviceHandle h, S&) { return PRAVIK_GPU_MemRead(h, 0, 0, nullptr, 4, 0); }},
        {"PRAVIK_GPU_MemWrite", "buffer",
         [](DeviceHandle h, S&) { return PRAVIK_GPU_MemWrite(h, 0, 0, nullptr, 4, 0); }},
        {"PRAVIK_SMUINDRead32", "value",
         [](DeviceHandle h, S&) { return PRAVIK_SMUINDRead32(h, 0, nullptr); }},
        {"PRAVIK_RCUINDRead32", "value",
         [](DeviceHandle h, S&) { return PRAVIK_RCUINDRead32(h, 0, nullptr); }},
        {"PRAVIK_NBMISCRead32", "value",
         [](DeviceHandle h, S&) { return PRAVIK_NBMISCRead32(h, 0, nullptr); }},
        {"PRAVIK_TCCRead32", "value",
         [](DeviceHandle h, S&) { return PRAVIK_TCCRead32(h, 0, nullptr); }},
        {"PRAVIK_GetISRNumber", "numberLow",
         [](DeviceHandle h, S& s) { return PRAVIK_GetISRNumber(h, nullptr, &s.word); }},
        {"PRAVIK_GetISRNumber", "numberHigh",
         [](DeviceHandle h, S& s) { return PRAVIK_GetISRNumber(h, &s.word, nullptr); }},
        {"PRAVIK_GetHWInfo", "value",
         [](DeviceHandle h, S&) { return PRAVIK_GetHWInfo(h, 1, nullptr); }},
        {"PRAVIK_EvaluateRegisterExpression", "expression",
         [](DeviceHandle h, S& s) {
             return PRAVIK_EvaluateRegisterExpression(h, nullptr, &s.word, &s.word, &s.word, s.text,
                                                      64);
         }},
        {"PRAVIK_EvaluateRegisterExpression", "offset",
         [](DeviceHandle h, S& s) {
             return PRAVIK_EvaluateRegisterExpression(h, "REG", nullptr, &s.word, &s.word, s.text,
                                                      64);
         }},
        {"PRAVIK_EvaluateRegisterExpression", "value",
         [](DeviceHandle h, S& s) {
             return PRAVIK_EvaluateRegisterExpression(h, "REG", &s.word, nullptr, &s.word, s.text,
                                                      64);
         }},
        {"PRAVIK_EvaluateRegisterExpression", "isRead",
         [](DeviceHandle h, S& s) {
             return PRAVIK_EvaluateRegisterExpression(h, "REG", &s.word, &s.word, nullptr, s.text,
                                                      64);
         }},
        {"PRAVIK_EvaluateRegisterExpression", "valueName",
         [](DeviceHandle h, S& s) {
             return PRAVIK_EvaluateRegisterExpression(h, "REG", &s.word, &s.word, &s.word, nullptr,
                                                      0);
         }},
        {"PRAVIK_RetrieveRegisterDetails", "expression",
         [](DeviceHandle h, S& s) {
             return PRAVIK_RetrieveRegisterDetails(h, nullptr, &s.word, &s.word, &s.word, &s.word);
         }},
        {"PRAVIK_RetrieveRegisterDetails", "space",
         [](DeviceHandle h, S& s) {
             return PRAVIK_RetrieveRegisterDetails(h, "REG", nullptr, &s.word, &s.word, &s.word);
         }},
        {"PRAVIK_RetrieveRegisterDetails", "offset",
         [](DeviceHandle h, S& s) {
             return PRAVIK_RetrieveRegisterDetails(h, "REG", &s.word, nullptr, &s.word, &s.word);
         }},
        {"PRAVIK_RetrieveRegisterDetails", "fieldStart",
         [](DeviceHandle h, S& s) {
             return PRAVIK_RetrieveRegisterDetails(h, "REG", &s.word, &s.word, nullptr, &s.word);
         }},
        {"PRAVIK_RetrieveRegisterDetails", "fieldEnd",
         [](DeviceHandle h, S& s) {
             return PRAVIK_RetrieveRegisterDetails(h, "REG", &s.word, &s.word, &s.word, nullptr);
         }},
        {"PRAVIK_DumpVBIOSImage", "fileName",
         [](DeviceHandle h, S&) { return PRAVIK_DumpVBIOSImage(h, nullptr, 64); }},
        {"PRAVIK_RetrieveVBIOSImage", "buffer",
         [](DeviceHandle h, S& s) {
             return PRAVIK_RetrieveVBIOSImage(h, nullptr, 0x10000, &s.word, 0);
         }},
        {"PRAVIK_RetrieveVBIOSImage", "written",
         [](DeviceHandle h, S& s) {
             return PRAVIK_RetrieveVBIOSImage(h, s.bytes, 0x10000, nullptr, 0);
         }},
        {"PRAVIK_GetDeviceInitializationStatus", "status",
         [](DeviceHandle h, S&) { return PRAVIK_GetDeviceInitializationStatus(h, nullptr); }},
        {"PRAVIK_GetDeviceInfo", "value",
         [](DeviceHandle h, S&) { return PRAVIK_GetDeviceInfo(h, 1, nullptr); }},
        {"PRAVIK_QueryRegistryEntry", "valueName",
         [](DeviceHandle h, S& s) { return PRAVIK_QueryRegistryEntry(h, nullptr, &s.word); }},
        {"PRAVIK_QueryRegistryEntry", "value",
         [](DeviceHandle h, S&) { return PRAVIK_QueryRegistryEntry(h, "EnableUlps", nullptr); }},
        {"PRAVIK_QueryRegistryPath", "buffer",
         [](DeviceHandle h, S&) { return PRAVIK_QueryRegistryPath(h, nullptr, 64); }},
        {"PRAVIK_GetBoardID", "boardId",
         [](DeviceHandle h, S&) { return PRAVIK_GetBoardID(h, nullptr); }},
        {"PRAVIK_GetASICType", "asicType",
         [](DeviceHandle h, S&) { return PRAVIK_GetASICType(h, nullptr); }},
        {"PRAVIK_GetProductName", "productName",
         [](DeviceHandle h, S&) { return PRAVIK_GetProductName(h, nullptr); }},
        {"PRAVIK_GetDeviceIDString", "buffer",
         [](DeviceHandle h, S&) { return PRAVIK_GetDeviceIDString(h, nullptr, 64); }},
        {"PRAVIK_GetDeviceID", "deviceId",
         [](DeviceHandle h, S&) { return PRAVIK_GetDeviceID(h, nullptr); }},
        {"PRAVIK_GetASICRevisionId", "revision",
         [](DeviceHandle h, S&) { return PRAVIK_GetASICRevisionId(h, nullptr); }},
        {"PRAVIK_LoadSDMAUcode", "versionText",
         [](DeviceHandle h, S&) { return PRAVIK_LoadSDMAUcode(h, nullptr); }},
        {"PRAVIK_CLOCK_SetClocks", "engineClockOut",
         [](DeviceHandle h, S& s) { return PRAVIK_CLOCK_SetClocks(h, 1, nullptr, 1, &s.word, 0); }},
        {"PRAVIK_CLOCK_SetClocks", "memoryClockOut",
         [](DeviceHandle h, S& s) { return PRAVIK_CLOCK_SetClocks(h, 1, &s.word, 1, nullptr, 0); }},
        {"PRAVIK_CLOCK_GetClocks", "engineClock",
         [](DeviceHandle h, S& s) { return PRAVIK_CLOCK_GetClocks(h, nullptr, &s.word, 0); }},
        {"PRAVIK_CLOCK_GetClocks", "memoryClock",
         [](DeviceHandle h, S& s) { return PRAVIK_CLOCK_GetClocks(h, &s.word, nullptr, 0); }},
        {"PRAVIK_CLOCK_GetDefaultClocks", "engineClock",
         [](DeviceHandle h, S& s) { return PRAVIK_CLOCK_GetDefaultClocks(h, nullptr, &s.word); }},
        {"PRAVIK_CLOCK_GetDefaultClocks", "memoryClock",
         [](DeviceHandle h, S& s) { return PRAVIK_CLOCK_GetDefaultClocks(h, &s.word, nullptr); }},
        {"PRAVIK_CLOCK_QueryClock", "capabilities",
         [](DeviceHandle h, S&) { return PRAVIK_CLOCK_QueryClock(h, 0, nullptr); }},
        {"PRAVIK_CLOCK_GetClock", "clock",
         [](DeviceHandle h, S&) { return PRAVIK_CLOCK_GetClock(h, 0, nullptr); }},
        {"PRAVIK_CLOCK_GetClockDivider", "dividerCode",
         [](DeviceHandle h, S& s) {
             return PRAVIK_CLOCK_GetClockDivider(h, 0, nullptr, &s.volts);
         }},
        {"PRAVIK_CLOCK_GetClockDivider", "divider",
         [](DeviceHandle h, S& s) { return PRAVIK_CLOCK_GetClockDivider(h, 0, &s.word, nullptr); }},
        {"PRAVIK_CLOCK_GetClockStatus", "value",
         [](DeviceHandle h, S&) { return PRAVIK_CLOCK_GetClockStatus(h, 0, 0, nullptr); }},
        {"PRAVIK_CLOCK_GetClockInfo", "value",
         [](DeviceHandle h, S&) { return PRAVIK_CLOCK_GetClockInfo(h, 0, nullptr, 0, 0); }},
        {"PRAVIK_CLOCK_GetCGOutputClockDescription", "description",
         [](DeviceHandle h, S&) {
             return PRAVIK_CLOCK_GetCGOutputClockDescription(h, 0, 0, nullptr);
         }},
        {"PRAVIK_CLOCK_GetRealTimeClockInfo", "firstClock",
         [](DeviceHandle h, S& s) {
             return PRAVIK_CLOCK_GetRealTimeClockInfo(h, nullptr, &s.word, 0);
         }},
        {"PRAVIK_CLOCK_GetRealTimeClockInfo", "secondClock",
         [](DeviceHandle h, S& s) {
             return PRAVIK_CLOCK_GetRealTimeClockInfo(h, &s.word, nullptr, 0);
         }},
        {"PRAVIK_CLOCK_GetClockCounter", "name",
         [](DeviceHandle h, S& s) { return PRAVIK_CLOCK_GetClockCounter(h, nullptr, 0, &s.word); }},
        {"PRAVIK_CLOCK_GetClockCounter", "clock",
         [](DeviceHandle h, S& s) { return PRAVIK_CLOCK_GetClockCounter(h, s.text, 0, nullptr); }},
        {"PRAVIK_VCTF_GetVoltageLegacy", "volts",
         [](DeviceHandle h, S&) { return PRAVIK_VCTF_GetVoltageLegacy(h, nullptr, 0x200000); }},
        {"PRAVIK_VCTF_QueryVoltageCap", "capabilities",
         [](DeviceHandle h, S&) { return PRAVIK_VCTF_QueryVoltageCap(h, 0, 0, nullptr); }},
        {"PRAVIK_VCTF_GetVoltage", "volts",
         [](DeviceHandle h, S& s) { return PRAVIK_VCTF_GetVoltage(h, nullptr, 0, 0, &s.word); }},
        {"PRAVIK_VCTF_GetVoltage", "methodUsed",
         [](DeviceHandle h, S& s) { return PRAVIK_VCTF_GetVoltage(h, &s.volts, 0, 0, nullptr); }},
        {"PRAVIK_VCTF_SetVoltage", "methodUsed",
         [](DeviceHandle h, S&) { return PRAVIK_VCTF_SetVoltage(h, 1.0, 0, 0, nullptr); }},
        {"PRAVIK_VCTF_GetVoltageList", "list",
         [](DeviceHandle h, S& s) {
             return PRAVIK_VCTF_GetVoltageList(h, nullptr, &s.word, 0, 0);
         }},
        {"PRAVIK_VCTF_GetVoltageList", "count",
         [](DeviceHandle h, S& s) {
             return PRAVIK_VCTF_GetVoltageList(h, &s.second, nullptr, 0, 0);
         }},
        {"PRAVIK_VCTF_GetVoltageTable", "text",
         [](DeviceHandle h, S&) { return PRAVIK_VCTF_GetVoltageTable(h, nullptr, 64, 0); }},
        {"PRAVIK_VCTF_LoadMVDDLookupTable", "fileName",
         [](DeviceHandle h, S&) { return PRAVIK_VCTF_LoadMVDDLookupTable(h, nullptr); }},
        {"PRAVIK_ROM_GetInfoStr", "text",
         [](DeviceHandle h, S&) { return PRAVIK_ROM_GetInfoStr(h, 1001, nullptr); }},
        {"PRAVIK_ROM_GetInfoVal", "value",
         [](DeviceHandle h, S&) { return PRAVIK_ROM_GetInfoVal(h, 1003, nullptr); }},
        {"PRAVIK_ROM_Read", "length",
         [](DeviceHandle h, S& s) { return PRAVIK_ROM_Read(h, 0, nullptr, s.bytes); }},
        {"PRAVIK_ROM_Read", "buffer",
         [](DeviceHandle h, S& s) { return PRAVIK_ROM_Read(h, 0, &s.word, nullptr); }},
        {"PRAVIK_ROM_Erase", "length",
         [](DeviceHandle h, S&) { return PRAVIK_ROM_Erase(h, 0, nullptr); }},
        {"PRAVIK_ROM_Write", "length",
         [](DeviceHandle h, S& s) { return PRAVIK_ROM_Write(h, 0, nullptr, s.bytes); }},
        {"PRAVIK_ROM_Write", "buffer",
         [](DeviceHandle h, S& s) { return PRAVIK_ROM_Write(h, 0, &s.word, nullptr); }},
        {"PRAVIK_ROM_RompointerRead", "path",
         [](DeviceHandle h, S&) { return PRAVIK_ROM_RompointerRead(h, nullptr); }},
        {"PRAVIK_ROM_GenericI2CFlash", "inputPath",
         [](DeviceHandle h, S&) { return PRAVIK_ROM_GenericI2CFlash(h, 0, 0xA0, 0, nullptr, 0); }},
        {"PRAVIK_ROM_GenericI2CRead", "outputPath",
         [](DeviceHandle h, S&) {
             return PRAVIK_ROM_GenericI2CRead(h, 0, 0xA0, 0, nullptr, 1, 0);
         }},
        {"PRAVIK_ReadEfuseByFile", "path",
         [](DeviceHandle h, S&) { return PRAVIK_ReadEfuseByFile(h, nullptr, false); }},
        {"PRAVIK_ReadEfuseByIndexFile", "path",
         [](DeviceHandle h, S&) { return PRAVIK_ReadEfuseByIndexFile(h, nullptr, false, false); }},
        {"PRAVIK_ReadEfuseByIndex", "value",
         [](DeviceHandle h, S&) { return PRAVIK_ReadEfuseByIndex(h, 0, 7, nullptr); }},
        {"PRAVIK_GetBiosPN", "text",
         [](DeviceHandle h, S&) { return PRAVIK_GetBiosPN(h, nullptr, 64); }},
        {"PRAVIK_GetROMInfo", "buffer",
         [](DeviceHandle h, S& s) { return PRAVIK_GetROMInfo(h, nullptr, 8, &s.half, &s.half); }},
        {"PRAVIK_GetROMInfo", "vendorId",
         [](DeviceHandle h, S& s) { return PRAVIK_GetROMInfo(h, s.bytes, 8, nullptr, &s.half); }},
        {"PRAVIK_GetROMInfo", "deviceId",
         [](DeviceHandle h, S& s) { return PRAVIK_GetROMInfo(h, s.bytes, 8, &s.half, nullptr); }},
        {"PRAVIK_GetShaderConfig", "text",
         [](DeviceHandle h, S&) { return PRAVIK_GetShaderConfig(h, nullptr, 64); }},
        {"PRAVIK_GetSIMDConfig", "text",
         [](DeviceHandle h, S&) { return PRAVIK_GetSIMDConfig(h, nullptr, 64); }},
        {"PRAVIK_GetCUConfig", "text",
         [](DeviceHandle h, S&) { return PRAVIK_GetCUConfig(h, nullptr, 64); }},
        {"PRAVIK_GetLeakageID", "leakageId",
         [](DeviceHandle h, S&) {
             float current = -1.0f;
             return PRAVIK_GetLeakageID(h, nullptr, &current);
         }},
        {"PRAVIK_GetLeakageID", "leakageCurrent",
         [](DeviceHandle h, S& s) { return PRAVIK_GetLeakageID(h, &s.word, nullptr); }},
        {"RomGetInfoStr", "text",
         [](DeviceHandle h, S&) { return RomGetInfoStr(h, 1001, nullptr); },
         "PRAVIK_ROM_GetInfoStr"},
        {"RomGetInfoVal", "value",
         [](DeviceHandle h, S&) { return RomGetInfoVal(h, 1003, nullptr); },
         "PRAVIK_ROM_GetInfoVal"},
        {"RomRead", "length",
         [](DeviceHandle h, S& s) { return RomRead(h, 0, nullptr, s.bytes); },
         "PRAVIK_ROM_Read"},
        {"RomRead", "buffer",
         [](DeviceHandle h, S& s) { return RomRead(h, 0, &s.word, nullptr); },
         "PRAVIK_ROM_Read"},
        {"RomErase", "length",
         [](DeviceHandle h, S&) { return RomErase(h, 0, nullptr); },
         "PRAVIK_ROM_Erase"},
        {"RomWrite", "length",
         [](DeviceHandle h, S& s) { return RomWrite(h, 0, nullptr, s.bytes); },
         "PRAVIK_ROM_Write"},
        {"RomWrite", "buffer",
         [](DeviceHandle h, S& s) { return RomWrite(h, 0, &s.word, nullptr); },
         "PRAVIK_ROM_Write"},
        {"ReadEfuseByFile", "path",
         [](DeviceHandle h, S&) { return ReadEfuseByFile(h, nullptr, false); },
         "PRAVIK_ReadEfuseByFile"},
        {"ReadEfuseByIndexFile", "path",
         [](DeviceHandle h, S&) { return ReadEfuseByIndexFile(h, nullptr, false, false); },
         "PRAVIK_ReadEfuseByIndexFile"},
        {"ReadEfuseByIndex", "value",
         [](DeviceHandle h, S&) { return ReadEfuseByIndex(h, 0, 7, nullptr); },
         "PRAVIK_ReadEfuseByIndex"},
        {"GetBiosPN", "text",
         [](DeviceHandle h, S&) { return GetBiosPN(h, nullptr, 64); },
         "PRAVIK_GetBiosPN"},
        {"GetROMInfo", "buffer",
         [](DeviceHandle h, S& s) { return GetROMInfo(h, nullptr, 8, &s.half, &s.half); },
         "PRAVIK_GetROMInfo"},
        {"GetROMInfo", "vendorId",
         [](DeviceHandle h, S& s) { return GetROMInfo(h, s.bytes, 8, nullptr, &s.half); },
         "PRAVIK_GetROMInfo"},
        {"GetROMInfo", "deviceId",
         [](DeviceHandle h, S& s) { return GetROMInfo(h, s.bytes, 8, &s.half, nullptr); },
         "PRAVIK_GetROMInfo"},
        {"GetShaderConfig", "text",
         [](DeviceHandle h, S&) { return GetShaderConfig(h, nullptr, 64); },
         "PRAVIK_GetShaderConfig"},
        {"GetSIMDConfig", "text",
         [](DeviceHandle h, S&) { return GetSIMDConfig(h, nullptr, 64); },
         "PRAVIK_GetSIMDConfig"},
        {"GetLeakageID", "leakageId",
         [](DeviceHandle h, S&) {
             float current = -1.0f;
             return GetLeakageID(h, nullptr, &current);
         },
         "PRAVIK_GetLeakageID"},
        {"GetLeakageID", "leakageCurrent",
         [](DeviceHandle h, S& s) { return GetLeakageID(h, &s.word, nullptr); },
         "PRAVIK_GetLeakageID"},
        {"PRAVIK_DISPLAY_GetDebugStatus", "value",
         [](DeviceHandle h, S&) { return PRAVIK_DISPLAY_GetDebugStatus(h, 0, nullptr); }},
        {"PRAVIK_VIP_RegRead", "value",
         [](DeviceHandle h, S&) { return PRAVIK_VIP_RegRead(h, 0, 0, nullptr); }},
        {"PRAVIK_RESET_GetControlBranchCount", "count",
         [](DeviceHandle h, S&) { return PRAVIK_RESET_GetControlBranchCount(h, 1, nullptr); }},
        {"PRAVIK_RESET_GetControlBranchName", "name",
         [](DeviceHandle h, S&) { return PRAVIK_RESET_GetControlBranchName(h, 1, 0, nullptr); }},
        {"PRAVIK_RESET_GetStatusCount", "count",
         [](DeviceHandle h, S&) { return PRAVIK_RESET_GetStatusCount(h, 1, nullptr); }},
        {"PRAVIK_RESET_GetStatus", "name",
         [](DeviceHandle h, S& s) { return PRAVIK_RESET_GetStatus(h, 1, 0, nullptr, &s.word); }},
        {"PRAVIK_RESET_GetStatus", "value",
         [](DeviceHandle h, S& s) { return PRAVIK_RESET_GetStatus(h, 1, 0, s.text, nullptr); }},
        {"PRAVIK_BACO_Status", "state",
         [](DeviceHandle h, S&) { return PRAVIK_BACO_Status(h, nullptr); }},
        {"PRAVIK_BACO_GetTimeElaspedAfterFREnON", "elapsed",
         [](DeviceHandle h, S&) { return PRAVIK_BACO_GetTimeElaspedAfterFREnON(h, nullptr); }},
        {"PRAVIK_PCIE_GetDebugStatus", "value",
         [](DeviceHandle h, S&) { return PRAVIK_PCIE_GetDebugStatus(h, 0, nullptr); }},
        {"PRAVIK_SID_GetNoOfFields", "count",
         [](DeviceHandle h, S&) { return PRAVIK_SID_GetNoOfFields(h, nullptr); }},
        {"PRAVIK_SID_GetFieldName", "text",
         [](DeviceHandle h, S&) { return PRAVIK_SID_GetFieldName(h, 0, nullptr, 16); }},
        {"PRAVIK_SID_GetFieldValue", "text",
         [](DeviceHandle h, S&) { return PRAVIK_SID_GetFieldValue(h, 0, nullptr, 16); }},
        {"PRAVIK_SID_GetSerialIdDataSizeInBytes", "size",
         [](DeviceHandle h, S&) { return PRAVIK_SID_GetSerialIdDataSizeInBytes(h, nullptr); }},
        {"PRAVIK_SID_GetSerialIDData", "value",
         [](DeviceHandle h, S&) { return PRAVIK_SID_GetSerialIDData(h, 0, nullptr); }},
        {"PRAVIK_VCTF_VTMM_GetItemValue", "value",
         [](DeviceHandle h, S&) { return PRAVIK_VCTF_VTMM_GetItemValue(h, 0, nullptr); }},
        {"PRAVIK_DC_GetNoOfControllers", "count",
         [](DeviceHandle h, S&) { return PRAVIK_DC_GetNoOfControllers(h, nullptr); }},
        {"PRAVIK_DC_GetNoOfCounters", "count",
         [](DeviceHandle h, S&) { return PRAVIK_DC_GetNoOfCounters(h, nullptr); }},
        {"PRAVIK_DC_GetCounterName", "text",
         [](DeviceHandle h, S&) { return PRAVIK_DC_GetCounterName(h, 0, nullptr, 8); }},
        {"PRAVIK_DC_ReadCounter", "value",
         [](DeviceHandle h, S&) { return PRAVIK_DC_ReadCounter(h, 0, 0, nullptr); }},
        {"PRAVIK_DC_GetCounterStatus", "state",
         [](DeviceHandle h, S&) { return PRAVIK_DC_GetCounterStatus(h, 0, nullptr); }},
        {"PRAVIK_DC_GetNoOfCommonCounters", "count",
         [](DeviceHandle h, S&) { return PRAVIK_DC_GetNoOfCommonCounters(h, nullptr); }},
        {"PRAVIK_DC_GetCommonCounterName", "text",
         [](DeviceHandle h, S&) { return PRAVIK_DC_GetCommonCounterName(h, 0, nullptr, 8); }},
        {"PRAVIK_DC_ReadCommonCounter", "value",
         [](DeviceHandle h, S&) { return PRAVIK_DC_ReadCommonCounter(h, 0, nullptr); }},
        {"PRAVIK_DC_GetCommonCounterStatus", "state",
         [](DeviceHandle h, S&) { return PRAVIK_DC_GetCommonCounterStatus(h, nullptr); }},
        {"PRAVIK_DC_GetCommonCounterSourceSelSupport", "state",
         [](DeviceHandle h, S&) { return PRAVIK_DC_GetCommonCounterSourceSelSupport(h, nullptr); }},
        {"PRAVIK_DC_GetCommonCounterUrgentOnly", "state",
         [](DeviceHandle h, S&) { return PRAVIK_DC_GetCommonCounterUrgentOnly(h, nullptr); }},
        {"PRAVIK_DC_GetSWCounterStatus", "state",
         [](DeviceHandle h, S&) { return PRAVIK_DC_GetSWCounterStatus(h, nullptr); }},
        {"PRAVIK_SMBUS_BlockWrite", "data",
         [](DeviceHandle, S&) { return PRAVIK_SMBUS_BlockWrite(0, 0x52, 0, nullptr, 1); }},
        {"PRAVIK_SMBUS_BlockRead", "data",
         [](DeviceHandle, S&) { return PRAVIK_SMBUS_BlockRead(0, 0x52, 0, nullptr, 1); }},
        {"PRAVIK_SMBUS_ByteRead", "data",
         [](DeviceHandle, S&) { return PRAVIK_SMBUS_ByteRead(0, 0x52, nullptr); }},
        {"PRAVIK_SMBUS_ByteDataRead", "data",
         [](DeviceHandle, S&) { return PRAVIK_SMBUS_ByteDataRead(0, 0x52, 0, nullptr); }},
        {"PRAVIK_SMBUS_MMRegRead32", "value",
         [](DeviceHandle, S&) { return PRAVIK_SMBUS_MMRegRead32(0x80, 0, nullptr); }},
        {"PRAVIK_SYSCLOCK_QuerySupport", "support",
         [](DeviceHandle, S&) { return PRAVIK_SYSCLOCK_QuerySupport(0, nullptr); }},
        {"PRAVIK_SYSCLOCK_GetClock", "megahertz",
         [](DeviceHandle, S&) { return PRAVIK_SYSCLOCK_GetClock(0, nullptr); }},
        {"PRAVIK_PM_QueryClockGatingIpBlockName", "name",
         [](DeviceHandle h, S&) { return PRAVIK_PM_QueryClockGatingIpBlockName(h, 0, nullptr); }},
        {"PRAVIK_PM_QueryPowerGatingIpBlockName", "name",
         [](DeviceHandle h, S&) { return PRAVIK_PM_QueryPowerGatingIpBlockName(h, 0, nullptr); }},
        {"PRAVIK_PM_QueryClockGating", "capabilities",
         [](DeviceHandle h, S&) { return PRAVIK_PM_QueryClockGating(h, 0, nullptr); }},
        {"PRAVIK_PM_GetClockGatingStatus", "status",
         [](DeviceHandle h, S&) { return PRAVIK_PM_GetClockGatingStatus(h, 0, nullptr); }},
        {"PRAVIK_PM_QueryPowerGating", "capabilities",
         [](DeviceHandle h, S&) { return PRAVIK_PM_QueryPowerGating(h, 0, nullptr); }},
        {"PRAVIK_PM_GetPowerGatingStatus", "status",
         [](DeviceHandle h, S&) { return PRAVIK_PM_GetPowerGatingStatus(h, 0, nullptr); }},
        {"PRAVIK_PM_GetPowerGatingState", "state",
         [](DeviceHandle h, S&) { return PRAVIK_PM_GetPowerGatingState(h, 0, nullptr); }},
        {"PRAVIK_PM_GetPowerGatingCount", "count",
         [](DeviceHandle h, S&) { return PRAVIK_PM_GetPowerGatingCount(h, 0, nullptr); }},
        {"PRAVIK_PM_GetPowerNumber", "value",
         [](DeviceHandle h, S&) { return PRAVIK_PM_GetPowerNumber(h, 0, nullptr); }},
        {"PRAVIK_PM_GetBAPMParameter", "value",
         [](DeviceHandle h, S&) { return PRAVIK_PM_GetBAPMParameter(h, 0, 0, nullptr); }},
        {"PRAVIK_PMM_GetRegCount", "count",
         [](DeviceHandle h, S&) { return PRAVIK_PMM_GetRegCount(h, nullptr); }},
        {"PRAVIK_PMM_GetRegName", "text",
         [](DeviceHandle h, S&) { return PRAVIK_PMM_GetRegName(h, 0, nullptr, 8); }},
        {"PRAVIK_PMM_GetRegFieldCount", "count",
         [](DeviceHandle h, S&) { return PRAVIK_PMM_GetRegFieldCount(h, 0, nullptr); }},
        {"PRAVIK_PMM_GetRegFieldInfo", "text",
         [](DeviceHandle h, S&) { return PRAVIK_PMM_GetRegFieldInfo(h, 0, 0, nullptr, 8); }},
        {"PRAVIK_PMM_GetRegFieldVal", "value",
         [](DeviceHandle h, S&) { return PRAVIK_PMM_GetRegFieldVal(h, 0, 0, nullptr); }},
        {"PRAVIK_RegCaptureLoadInputFile", "path",
         [](DeviceHandle h, S&) { return PRAVIK_RegCaptureLoadInputFile(h, nullptr, 0); }},
        {"PRAVIK_RegCaptureOutput", "logPath",
         [](DeviceHandle h, S&) { return PRAVIK_RegCaptureOutput(h, nullptr); }},
        {"PRAVIK_RegCaptureDumpLogFile", "logPath",
         [](DeviceHandle h, S&) { return PRAVIK_RegCaptureDumpLogFile(h, nullptr, "x.txt"); }},
        {"PRAVIK_RegCaptureDumpLogFile", "textPath",
         [](DeviceHandle h, S&) { return PRAVIK_RegCaptureDumpLogFile(h, "x.zlog", nullptr); }},
        {"PRAVIK_RegCaptureLoadGoldenFile", "path",
         [](DeviceHandle h, S&) { return PRAVIK_RegCaptureLoadGoldenFile(h, nullptr); }},
        {"PRAVIK_RegCaptureGenerateReport", "logPath",
         [](DeviceHandle h, S&) { return PRAVIK_RegCaptureGenerateReport(h, nullptr, "x.csv"); }},
        {"PRAVIK_RegCaptureGenerateReport", "reportPath",
         [](DeviceHandle h, S&) { return PRAVIK_RegCaptureGenerateReport(h, "x.zlog", nullptr); }},
        {"PRAVIK_RegCaptureSetConfig", "text",
         [](DeviceHandle h, S&) { return PRAVIK_RegCaptureSetConfig(h, 1, nullptr); }},
        {"PRAVIK_RO_SetOutputDirectory", "directory",
         [](DeviceHandle h, S&) { return PRAVIK_RO_SetOutputDirectory(h, nullptr); }},
        {"PRAVIK_RO_GetROSTypeCount", "count",
         [](DeviceHandle h, S&) { return PRAVIK_RO_GetROSTypeCount(h, nullptr); }},
        {"PRAVIK_RO_GetROSTypeInfo", "typeId",
         [](DeviceHandle h, S& s) { return PRAVIK_RO_GetROSTypeInfo(h, 0, nullptr, s.text, 8); }},
        {"PRAVIK_RO_GetROSTypeInfo", "name",
         [](DeviceHandle h, S& s) { return PRAVIK_RO_GetROSTypeInfo(h, 0, &s.word, nullptr, 8); }},
        {"PRAVIK_RO_GetROSTypeConfigCount", "count",
         [](DeviceHandle h, S&) { return PRAVIK_RO_GetROSTypeConfigCount(h, 0, nullptr); }},
        {"PRAVIK_RO_GetROSTypeConfigName", "name",
         [](DeviceHandle h, S&) { return PRAVIK_RO_GetROSTypeConfigName(h, 0, 0, nullptr, 8); }},
        {"PRAVIK_RO_GetROSTypeConfig", "configId",
         [](DeviceHandle h, S& s) { return PRAVIK_RO_GetROSTypeConfig(h, 0, nullptr, &s.word); }},
        {"PRAVIK_RO_GetROSTypeConfig", "value",
         [](DeviceHandle h, S& s) { return PRAVIK_RO_GetROSTypeConfig(h, 0, &s.word, nullptr); }},
        {"PRAVIK_RO_GetROSTypeEnableCount", "enableCount",
         [](DeviceHandle h, S& s) { return PRAVIK_RO_GetROSTypeEnableCount(h, 0, nullptr, &s.word, &s.second); }},
        {"PRAVIK_RO_GetROSTypeEnableCount", "minimum",
         [](DeviceHandle h, S& s) { return PRAVIK_RO_GetROSTypeEnableCount(h, 0, &s.word, nullptr, &s.second); }},
        {"PRAVIK_RO_GetROSTypeEnableCount", "maximum",
         [](DeviceHandle h, S& s) { return PRAVIK_RO_GetROSTypeEnableCount(h, 0, &s.word, &s.second, nullptr); }},
        {"PRAVIK_RO_GetROSInstanceCount", "count",
         [](DeviceHandle h, S&) { return PRAVIK_RO_GetROSInstanceCount(h, nullptr); }},
        {"PRAVIK_RO_GetROSInstanceInfo", "id",
         [](DeviceHandle h, S& s) { return PRAVIK_RO_GetROSInstanceInfo(h, 0, nullptr, s.text, 8, &s.volts, &s.volts); }},
        {"PRAVIK_RO_GetROSInstanceInfo", "name",
         [](DeviceHandle h, S& s) { return PRAVIK_RO_GetROSInstanceInfo(h, 0, &s.word, nullptr, 8, &s.volts, &s.volts); }},
        {"PRAVIK_RO_GetROSInstanceInfo", "x",
         [](DeviceHandle h, S& s) { return PRAVIK_RO_GetROSInstanceInfo(h, 0, &s.word, s.text, 8, nullptr, &s.volts); }},
        {"PRAVIK_RO_GetROSInstanceInfo", "y",
         [](DeviceHandle h, S& s) { return PRAVIK_RO_GetROSInstanceInfo(h, 0, &s.word, s.text, 8, &s.volts, nullptr); }},
        {"PRAVIK_RO_GetROSInstanceData", "value",
         [](DeviceHandle h, S&) { return PRAVIK_RO_GetROSInstanceData(h, 0, 0, nullptr); }},
        {"PRAVIK_RO_CaptureControl", "text",
         [](DeviceHandle h, S&) { return PRAVIK_RO_CaptureControl(h, 3, nullptr); }},
        {"PRAVIK_MC_GetChannel", "text",
         [](DeviceHandle h, S&) { return PRAVIK_MC_GetChannel(h, nullptr); }},
        {"PRAVIK_MC_SetChannel", "text",
         [](DeviceHandle h, S&) { return PRAVIK_MC_SetChannel(h, nullptr); }},
        {"PRAVIK_MC_DecodeDrv", "first",
         [](DeviceHandle h, S& s) { return PRAVIK_MC_DecodeDrv(h, 0, nullptr, &s.word); }},
        {"PRAVIK_MC_DecodeDrv", "second",
         [](DeviceHandle h, S& s) { return PRAVIK_MC_DecodeDrv(h, 0, &s.word, nullptr); }},
        {"PRAVIK_MC_DecodeTerm", "first",
         [](DeviceHandle h, S& s) { return PRAVIK_MC_DecodeTerm(h, 0, nullptr, &s.word); }},
        {"PRAVIK_MC_DecodeTerm", "second",
         [](DeviceHandle h, S& s) { return PRAVIK_MC_DecodeTerm(h, 0, &s.word, nullptr); }},
        {"PRAVIK_MC_ReadReg", "value",
         [](DeviceHandle h, S&) { return PRAVIK_MC_ReadReg(h, 0, nullptr); }},
        {"PRAVIK_MC_RegOffToName", "name",
         [](DeviceHandle h, S&) { return PRAVIK_MC_RegOffToName(h, 0, 0, 0, nullptr); }},
        {"PRAVIK_MC_RegNameToOff", "name",
         [](DeviceHandle h, S& s) { return PRAVIK_MC_RegNameToOff(h, nullptr, &s.word); }},
        {"PRAVIK_MC_RegNameToOff", "offset",
         [](DeviceHandle h, S&) { return PRAVIK_MC_RegNameToOff(h, "x", nullptr); }},
        {"PRAVIK_MC_GetRegList", "offsets",
         [](DeviceHandle h, S& s) {
             return PRAVIK_MC_GetRegList(h, nullptr, &s.word, 0, &s.word);
         }},
        {"PRAVIK_MC_GetRegList", "instances",
         [](DeviceHandle h, S& s) {
             return PRAVIK_MC_GetRegList(h, &s.word, nullptr, 0, &s.word);
         }},
        {"PRAVIK_MC_GetRegList", "count",
         [](DeviceHandle h, S& s) {
             return PRAVIK_MC_GetRegList(h, &s.word, &s.word, 0, nullptr);
         }},
        {"PRAVIK_MC_ReadRegList", "offsets",
         [](DeviceHandle h, S& s) {
             return PRAVIK_MC_ReadRegList(h, nullptr, &s.word, 0, &s.word, &s.word);
         }},
        {"PRAVIK_MC_ReadRegList", "instances",
         [](DeviceHandle h, S& s) {
             return PRAVIK_MC_ReadRegList(h, &s.word, nullptr, 0, &s.word, &s.word);
         }},
        {"PRAVIK_MC_ReadRegList", "values",
         [](DeviceHandle h, S& s) {
             return PRAVIK_MC_ReadRegList(h, &s.word, &s.word, 0, nullptr, &s.word);
         }},
        {"PRAVIK_MC_ReadRegList", "count",
         [](DeviceHandle h, S& s) {
             return PRAVIK_MC_ReadRegList(h, &s.word, &s.word, 0, &s.word, nullptr);
         }},
        {"PRAVIK_MC_WriteRegList", "offsets",
         [](DeviceHandle h, S& s) {
             return PRAVIK_MC_WriteRegList(h, nullptr, &s.word, &s.word, &s.word);
         }},
        {"PRAVIK_MC_WriteRegList", "instances",
         [](DeviceHandle h, S& s) {
             return PRAVIK_MC_WriteRegList(h, &s.word, nullptr, &s.word, &s.word);
         }},
        {"PRAVIK_MC_WriteRegList", "values",
         [](DeviceHandle h, S& s) {
             return PRAVIK_MC_WriteRegList(h, &s.word, &s.word, nullptr, &s.word);
         }},
        {"PRAVIK_MC_WriteRegList", "count",
         [](DeviceHandle h, S& s) {
             return PRAVIK_MC_WriteRegList(h, &s.word, &s.word, &s.word, nullptr);
         }},
        {"PRAVIK_MC_ReadRegGroup", "offsets",
         [](DeviceHandle h, S& s) {
             return PRAVIK_MC_ReadRegGroup(h, 0, nullptr, &s.word, 0, &s.word, &s.word);
         }},
        {"PRAVIK_MC_ReadRegGroup", "instances",
         [](DeviceHandle h, S& s) {
             return PRAVIK_MC_ReadRegGroup(h, 0, &s.word, nullptr, 0, &s.word, &s.word);
         }},
        {"PRAVIK_MC_ReadRegGroup", "values",
         [](DeviceHandle h, S& s) {
             return PRAVIK_MC_ReadRegGroup(h, 0, &s.word, &s.word, 0, nullptr, &s.word);
         }},
        {"PRAVIK_MC_ReadRegGroup", "count",
         [](DeviceHandle h, S& s) {
             return PRAVIK_MC_ReadRegGroup(h, 0, &s.word, &s.word, 0, &s.word, nullptr);
         }},
        {"PRAVIK_MC_WriteRegGroup", "offsets",
         [](DeviceHandle h, S& s) {
             return PRAVIK_MC_WriteRegGroup(h, 0, 0, nullptr, &s.word, 0, &s.word);
         }},
        {"PRAVIK_MC_WriteRegGroup", "instances",
         [](DeviceHandle h, S& s) {
             return PRAVIK_MC_WriteRegGroup(h, 0, 0, &s.word, nullptr, 0, &s.word);
         }},
        {"PRAVIK_MC_WriteRegGroup", "count",
         [](DeviceHandle h, S& s) {
             return PRAVIK_MC_WriteRegGroup(h, 0, 0, &s.word, &s.word, 0, nullptr);
         }},
        {"PRAVIK_MC_RegOffToGroupName", "name",
         [](DeviceHandle h, S&) { return PRAVIK_MC_RegOffToGroupName(h, 0, 0, nullptr); }},
        {"PRAVIK_MC_RegGroupNameToOff", "name",
         [](DeviceHandle h, S& s) { return PRAVIK_MC_RegGroupNameToOff(h, nullptr, &s.word, 0); }},
        {"PRAVIK_MC_RegGroupNameToOff", "offset",
         [](DeviceHandle h, S&) { return PRAVIK_MC_RegGroupNameToOff(h, "x", nullptr, 0); }},
        {"PRAVIK_MC_GetConfig", "value",
         [](DeviceHandle h, S&) { return PRAVIK_MC_GetConfig(h, 1, nullptr); }},
        {"McGetChannel", "text",
         [](DeviceHandle h, S&) { return McGetChannel(h, nullptr); },
         "PRAVIK_MC_GetChannel"},
        {"McSetChannel", "text",
         [](DeviceHandle h, S&) { return McSetChannel(h, nullptr); },
         "PRAVIK_MC_SetChannel"},
        {"McDecodeDrv", "first",
         [](DeviceHandle h, S& s) { return McDecodeDrv(h, 0, nullptr, &s.word); },
         "PRAVIK_MC_DecodeDrv"},
        {"McDecodeDrv", "second",
         [](DeviceHandle h, S& s) { return McDecodeDrv(h, 0, &s.word, nullptr); },
         "PRAVIK_MC_DecodeDrv"},
        {"McDecodeTerm", "first",
         [](DeviceHandle h, S& s) { return McDecodeTerm(h, 0, nullptr, &s.word); },
         "PRAVIK_MC_DecodeTerm"},
        {"McDecodeTerm", "second",
         [](DeviceHandle h, S& s) { return McDecodeTerm(h, 0, &s.word, nullptr); },
         "PRAVIK_MC_DecodeTerm"},
        {"McReadReg", "value",
         [](DeviceHandle h, S&) { return McReadReg(h, 0, nullptr); },
         "PRAVIK_MC_ReadReg"},
        {"McRegOffToName", "name",
         [](DeviceHandle h, S&) { return McRegOffToName(h, 0, 0, 0, nullptr); },
         "PRAVIK_MC_RegOffToName"},
        {"McRegNameToOff", "name",
         [](DeviceHandle h, S& s) { return McRegNameToOff(h, nullptr, &s.word); },
         "PRAVIK_MC_RegNameToOff"},
        {"McRegNameToOff", "offset",
         [](DeviceHandle h, S&) { return McRegNameToOff(h, "x", nullptr); },
         "PRAVIK_MC_RegNameToOff"},
        {"McGetRegList", "offsets",
         [](DeviceHandle h, S& s) {
             return McGetRegList(h, nullptr, &s.word, 0, &s.word);
         },
         "PRAVIK_MC_GetRegList"},
        {"McGetRegList", "instances",
         [](DeviceHandle h, S& s) {
             return McGetRegList(h, &s.word, nullptr, 0, &s.word);
         },
         "PRAVIK_MC_GetRegList"},
        {"McGetRegList", "count",
         [](DeviceHandle h, S& s) {
             return McGetRegList(h, &s.word, &s.word, 0, nullptr);
         },
         "PRAVIK_MC_GetRegList"},
        {"McReadRegList", "offsets",
         [](DeviceHandle h, S& s) {
             return McReadRegList(h, nullptr, &s.word, 0, &s.word, &s.word);
         },
         "PRAVIK_MC_ReadRegList"},
        {"McReadRegList", "instances",
         [](DeviceHandle h, S& s) {
             return McReadRegList(h, &s.word, nullptr, 0, &s.word, &s.word);
         },
         "PRAVIK_MC_ReadRegList"},
        {"McReadRegList", "values",
         [](DeviceHandle h, S& s) {
             return McReadRegList(h, &s.word, &s.word, 0, nullptr, &s.word);
         },
         "PRAVIK_MC_ReadRegList"},
        {"McReadRegList", "count",
         [](DeviceHandle h, S& s) {
             return McReadRegList(h, &s.word, &s.word, 0, &s.word, nullptr);
         },
         "PRAVIK_MC_ReadRegList"},
        {"McWriteRegList", "offsets",
         [](DeviceHandle h, S& s) {
             return McWriteRegList(h, nullptr, &s.word, &s.word, &s.word);
         },
         "PRAVIK_MC_WriteRegList"},
        {"McWriteRegList", "instances",
         [](DeviceHandle h, S& s) {
             return McWriteRegList(h, &s.word, nullptr, &s.word, &s.word);
         },
         "PRAVIK_MC_WriteRegList"},
        {"McWriteRegList", "values",
         [](DeviceHandle h, S& s) {
             return McWriteRegList(h, &s.word, &s.word, nullptr, &s.word);
         },
         "PRAVIK_MC_WriteRegList"},
        {"McWriteRegList", "count",
         [](DeviceHandle h, S& s) {
             return McWriteRegList(h, &s.word, &s.word, &s.word, nullptr);
         },
         "PRAVIK_MC_WriteRegList"},
        {"McReadRegGroup", "offsets",
         [](DeviceHandle h, S& s) {
             return McReadRegGroup(h, 0, nullptr, &s.word, 0, &s.word, &s.word);
         },
         "PRAVIK_MC_ReadRegGroup"},
        {"McReadRegGroup", "instances",
         [](DeviceHandle h, S& s) {
             return McReadRegGroup(h, 0, &s.word, nullptr, 0, &s.word, &s.word);
         },
         "PRAVIK_MC_ReadRegGroup"},
        {"McReadRegGroup", "values",
         [](DeviceHandle h, S& s) {
             return McReadRegGroup(h, 0, &s.word, &s.word, 0, nullptr, &s.word);
         },
         "PRAVIK_MC_ReadRegGroup"},
        {"McReadRegGroup", "count",
         [](DeviceHandle h, S& s) {
             return McReadRegGroup(h, 0, &s.word, &s.word, 0, &s.word, nullptr);
         },
         "PRAVIK_MC_ReadRegGroup"},
        {"McWriteRegGroup", "offsets",
         [](DeviceHandle h, S& s) {
             return McWriteRegGroup(h, 0, 0, nullptr, &s.word, 0, &s.word);
         },
         "PRAVIK_MC_WriteRegGroup"},
        {"McWriteRegGroup", "instances",
         [](DeviceHandle h, S& s) {
             return McWriteRegGroup(h, 0, 0, &s.word, nullptr, 0, &s.word);
         },
         "PRAVIK_MC_WriteRegGroup"},
        {"McWriteRegGroup", "count",
         [](DeviceHandle h, S& s) {
             return McWriteRegGroup(h, 0, 0, &s.word, &s.word, 0, nullptr);
         },
         "PRAVIK_MC_WriteRegGroup"},
        {"McRegOffToGroupName", "name",
         [](DeviceHandle h, S&) { return McRegOffToGroupName(h, 0, 0, nullptr); },
         "PRAVIK_MC_RegOffToGroupName"},
        {"McRegGroupNameToOff", "name",
         [](DeviceHandle h, S& s) { return McRegGroupNameToOff(h, nullptr, &s.word, 0); },
         "PRAVIK_MC_RegGroupNameToOff"},
        {"McRegGroupNameToOff", "offset",
         [](DeviceHandle h, S&) { return McRegGroupNameToOff(h, "x", nullptr, 0); },
         "PRAVIK_MC_RegGroupNameToOff"},
        {"McGetConfig", "value",
         [](DeviceHandle h, S&) { return McGetConfig(h, 1, nullptr); },
         "PRAVIK_MC_GetConfig"},
        {"PRAVIK_MC_GetGECC", "state",
         [](DeviceHandle h, S&) { return PRAVIK_MC_GetGECC(h, nullptr); }},
        {"PRAVIK_MC_GetMCLKPLLSpreadSpectrumStatus", "status",
         [](DeviceHandle h, S&) { return PRAVIK_MC_GetMCLKPLLSpreadSpectrumStatus(h, nullptr); }},
        {"PRAVIK_MC_GetMCLKPLLSpreadSpectrum", "first",
         [](DeviceHandle h, S& s) {
             return PRAVIK_MC_GetMCLKPLLSpreadSpectrum(h, nullptr, &s.volts);
         }},
        {"PRAVIK_MC_GetMCLKPLLSpreadSpectrum", "second",
         [](DeviceHandle h, S& s) {
             return PRAVIK_MC_GetMCLKPLLSpreadSpectrum(h, &s.word, nullptr);
         }},
        {"PRAVIK_MC_GetMaxTrainigTime", "maximum",
         [](DeviceHandle h, S& s) { return PRAVIK_MC_GetMaxTrainigTime(h, nullptr, &s.word); }},
        {"PRAVIK_MC_GetMaxTrainigTime", "unit",
         [](DeviceHandle h, S& s) { return PRAVIK_MC_GetMaxTrainigTime(h, &s.word, nullptr); }},
        {"PRAVIK_MC_GetChannels", "count",
         [](DeviceHandle h, S&) { return PRAVIK_MC_GetChannels(h, nullptr); }},
        {"PRAVIK_MC_GetChannelName", "text",
         [](DeviceHandle h, S&) { return PRAVIK_MC_GetChannelName(h, 0, nullptr, 16); }},
        {"PRAVIK_MC_GetSubChannels", "count",
         [](DeviceHandle h, S&) { return PRAVIK_MC_GetSubChannels(h, nullptr); }},
        {"PRAVIK_MC_GetSubChannelName", "text",
         [](DeviceHandle h, S&) { return PRAVIK_MC_GetSubChannelName(h, 0, nullptr, 16); }},
        {"PRAVIK_MC_GetQualityCheckControl", "value",
         [](DeviceHandle h, S&) { return PRAVIK_MC_GetQualityCheckControl(h, 1, 0, nullptr); }},
        {"PRAVIK_MC_GetTrainingCount", "count",
         [](DeviceHandle h, S&) { return PRAVIK_MC_GetTrainingCount(h, 0, 1, nullptr); }},
        {"PRAVIK_MC_GetQualityCheckCounter", "value",
         [](DeviceHandle h, S&) { return PRAVIK_MC_GetQualityCheckCounter(h, 0, 1, nullptr); }},
        {"PRAVIK_MC_GetEDCReadErrorInjection", "setting",
         [](DeviceHandle h, S& s) {
             return PRAVIK_MC_GetEDCReadErrorInjection(h, 0, nullptr, &s.word);
         }},
        {"PRAVIK_MC_GetEDCReadErrorInjection", "enable",
         [](DeviceHandle h, S& s) {
             return PRAVIK_MC_GetEDCReadErrorInjection(h, 0, &s.word, nullptr);
         }},
        {"PRAVIK_MC_GetEDCWriteErrorInjection", "setting",
         [](DeviceHandle h, S& s) {
             return PRAVIK_MC_GetEDCWriteErrorInjection(h, 0, nullptr, &s.word);
         }},
        {"PRAVIK_MC_GetEDCWriteErrorInjection", "enable",
         [](DeviceHandle h, S& s) {
             return PRAVIK_MC_GetEDCWriteErrorInjection(h, 0, &s.word, nullptr);
         }},
        {"PRAVIK_MC_OutlierInit", "fileName",
         [](DeviceHandle h, S&) { return PRAVIK_MC_OutlierInit(h, 0, nullptr, 0); }},
        {"PRAVIK_EDC_GetMCTiles", "tiles",
         [](DeviceHandle h, S&) { return PRAVIK_EDC_GetMCTiles(h, nullptr); }},
        {"PRAVIK_EDC_GetNoOfCounters", "counters",
         [](DeviceHandle h, S& s) {
             return PRAVIK_EDC_GetNoOfCounters(h, nullptr, &s.word, &s.word);
         }},
        {"PRAVIK_EDC_GetNoOfCounters", "errorRateFields",
         [](DeviceHandle h, S& s) {
             return PRAVIK_EDC_GetNoOfCounters(h, &s.word, nullptr, &s.word);
         }},
        {"PRAVIK_EDC_GetNoOfCounters", "events",
         [](DeviceHandle h, S& s) {
             return PRAVIK_EDC_GetNoOfCounters(h, &s.word, &s.word, nullptr);
         }},
        {"PRAVIK_EDC_GetMCTileName", "text",
         [](DeviceHandle h, S&) { return PRAVIK_EDC_GetMCTileName(h, 0, nullptr, 16); }},
        {"PRAVIK_EDC_GetCounterProperty", "properties",
         [](DeviceHandle h, S&) { return PRAVIK_EDC_GetCounterProperty(h, 0, 0, nullptr); }},
        {"PRAVIK_EDC_GetCounterName", "text",
         [](DeviceHandle h, S&) { return PRAVIK_EDC_GetCounterName(h, 0, 0, nullptr, 16); }},
        {"PRAVIK_EDC_GetCounterEventName", "text",
         [](DeviceHandle h, S&) { return PRAVIK_EDC_GetCounterEventName(h, 0, 0, nullptr, 16); }},
        {"PRAVIK_EDC_GetErrorRateFieldName", "text",
         [](DeviceHandle h, S&) { return PRAVIK_EDC_GetErrorRateFieldName(h, 0, 0, nullptr, 16); }},
        {"PRAVIK_EDC_GetEventID", "event",
         [](DeviceHandle h, S&) { return PRAVIK_EDC_GetEventID(h, 0, 0, nullptr); }},
        {"PRAVIK_EDC_ReadCounter", "value",
         [](DeviceHandle h, S&) { return PRAVIK_EDC_ReadCounter(h, 0, 0, nullptr); }},
        {"PRAVIK_EDC_ReadErrorRateField", "value",
         [](DeviceHandle h, S&) { return PRAVIK_EDC_ReadErrorRateField(h, 0, 0, nullptr); }},
        {"PRAVIK_EDC_HasEDCHardwareCountBug", "flag",
         [](DeviceHandle h, S&) { return PRAVIK_EDC_HasEDCHardwareCountBug(h, nullptr); }},
        {"PRAVIK_QVX_GetUPLLVCO", "vco",
         [](DeviceHandle h, S&) { return PRAVIK_QVX_GetUPLLVCO(h, nullptr); }},
        {"PRAVIK_QVN_GetQVNPLLVCO", "vco",
         [](DeviceHandle h, S&) { return PRAVIK_QVN_GetQVNPLLVCO(h, nullptr); }},
        {"PRAVIK_QVX_SetQVXCLK", "clock1Set",
         [](DeviceHandle h, S& s) { return PRAVIK_QVX_SetQVXCLK(h, 0, nullptr, 0, &s.word, 0); }},
        {"PRAVIK_QVX_SetQVXCLK", "clock2Set",
         [](DeviceHandle h, S& s) { return PRAVIK_QVX_SetQVXCLK(h, 0, &s.word, 0, nullptr, 0); }},
        {"PRAVIK_QVN_SetQVNCLK", "clock1Set",
         [](DeviceHandle h, S& s) { return PRAVIK_QVN_SetQVNCLK(h, 0, nullptr, 0, &s.word, 0); }},
        {"PRAVIK_QVN_SetQVNCLK", "clock2Set",
         [](DeviceHandle h, S& s) { return PRAVIK_QVN_SetQVNCLK(h, 0, &s.word, 0, nullptr, 0); }},
        {"PRAVIK_QVX_GetQVXCLK", "clock1",
         [](DeviceHandle h, S& s) { return PRAVIK_QVX_GetQVXCLK(h, nullptr, &s.word); }},
        {"PRAVIK_QVX_GetQVXCLK", "clock2",
         [](DeviceHandle h, S& s) { return PRAVIK_QVX_GetQVXCLK(h, &s.word, nullptr); }},
        {"PRAVIK_QVN_GetQVNCLK", "clock1",
         [](DeviceHandle h, S& s) { return PRAVIK_QVN_GetQVNCLK(h, nullptr, &s.word); }},
        {"PRAVIK_QVN_GetQVNCLK", "clock2",
         [](DeviceHandle h, S& s) { return PRAVIK_QVN_GetQVNCLK(h, &s.word, nullptr); }},
        {"PRAVIK_QVX_GetUPLLMaxVCO", "maxVco",
         [](DeviceHandle h, S&) { return PRAVIK_QVX_GetUPLLMaxVCO(h, nullptr); }},
        {"PRAVIK_QVN_GetQVNPLLMaxVCO", "maxVco",
         [](DeviceHandle h, S&) { return PRAVIK_QVN_GetQVNPLLMaxVCO(h, nullptr); }},
        {"PRAVIK_QVX_GetUPLLSpreadSpectrumStatus", "status",
         [](DeviceHandle h, S&) { return PRAVIK_QVX_GetUPLLSpreadSpectrumStatus(h, nullptr); }},
        {"PRAVIK_QVN_GetQVNPLLSpreadSpectrumStatus", "status",
         [](DeviceHandle h, S&) { return PRAVIK_QVN_GetQVNPLLSpreadSpectrumStatus(h, nullptr); }},
        {"PRAVIK_QVX_GetUPLLSpreadSpectrum", "modulationKHz",
         [](DeviceHandle h, S& s) {
             return PRAVIK_QVX_GetUPLLSpreadSpectrum(h, nullptr, &s.volts);
         }},
        {"PRAVIK_QVX_GetUPLLSpreadSpectrum", "depthPercent",
         [](DeviceHandle h, S& s) {
             return PRAVIK_QVX_GetUPLLSpreadSpectrum(h, &s.word, nullptr);
         }},
        {"PRAVIK_QVN_GetQVNPLLSpreadSpectrum", "modulationKHz",
         [](DeviceHandle h, S& s) {
             return PRAVIK_QVN_GetQVNPLLSpreadSpectrum(h, nullptr, &s.volts);
         }},
        {"PRAVIK_QVN_GetQVNPLLSpreadSpectrum", "depthPercent",
         [](DeviceHandle h, S& s) {
             return PRAVIK_QVN_GetQVNPLLSpreadSpectrum(h, &s.word, nullptr);
         }},
        {"PRAVIK_QVX_GetQVXClockGating", "gatingFlags",
         [](DeviceHandle h, S&) { return PRAVIK_QVX_GetQVXClockGating(h, nullptr); }},
        {"PRAVIK_QVX_GetCounter", "count",
         [](DeviceHandle h, S&) { return PRAVIK_QVX_GetCounter(h, 0, nullptr); }},
        {"PRAVIK_QVX_GetQVXStatus", "status",
         [](DeviceHandle h, S&) { return PRAVIK_QVX_GetQVXStatus(h, 0, nullptr); }},
        {"DCGetNoOfControllers", "count",
         [](DeviceHandle h, S&) { return DCGetNoOfControllers(h, nullptr); },
         "PRAVIK_DC_GetNoOfControllers"},
        {"DCGetNoOfCounters", "count",
         [](DeviceHandle h, S&) { return DCGetNoOfCounters(h, nullptr); },
         "PRAVIK_DC_GetNoOfCounters"},
        {"DCGetCounterName", "text",
         [](DeviceHandle h, S&) { return DCGetCounterName(h, 0, nullptr, 8); },
         "PRAVIK_DC_GetCounterName"},
        {"DCReadCounter", "value",
         [](DeviceHandle h, S&) { return DCReadCounter(h, 0, 0, nullptr); },
         "PRAVIK_DC_ReadCounter"},
        {"DCGetCounterStatus", "state",
         [](DeviceHandle h, S&) { return DCGetCounterStatus(h, 0, nullptr); },
         "PRAVIK_DC_GetCounterStatus"},
        {"DCGetNoOfCommonCounters", "count",
         [](DeviceHandle h, S&) { return DCGetNoOfCommonCounters(h, nullptr); },
         "PRAVIK_DC_GetNoOfCommonCounters"},
        {"DCGetCommonCounterName", "text",
         [](DeviceHandle h, S&) { return DCGetCommonCounterName(h, 0, nullptr, 8); },
         "PRAVIK_DC_GetCommonCounterName"},
        {"DCReadCommonCounter", "value",
         [](DeviceHandle h, S&) { return DCReadCommonCounter(h, 0, nullptr); },
         "PRAVIK_DC_ReadCommonCounter"},
        {"DCGetCommonCounterStatus", "state",
         [](DeviceHandle h, S&) { return DCGetCommonCounterStatus(h, nullptr); },
         "PRAVIK_DC_GetCommonCounterStatus"},
        {"DCGetSWCounterStatus", "state",
         [](DeviceHandle h, S&) { return DCGetSWCounterStatus(h, nullptr); },
         "PRAVIK_DC_GetSWCounterStatus"},
        {"DCGetCommonCounterSourceSelSupport", "state",
         [](DeviceHandle h, S&) { return DCGetCommonCounterSourceSelSupport(h, nullptr); },
         "PRAVIK_DC_GetCommonCounterSourceSelSupport"},
        {"DCGetCommonCounterUrgentOnly", "state",
         [](DeviceHandle h, S&) { return DCGetCommonCounterUrgentOnly(h, nullptr); },
         "PRAVIK_DC_GetCommonCounterUrgentOnly"},
        {"SetClocks", "engineClockOut",
         [](DeviceHandle h, S& s) { return SetClocks(h, 1, nullptr, 1, &s.word, 0); },
         "PRAVIK_CLOCK_SetClocks"},
        {"SetClocks", "memoryClockOut",
         [](DeviceHandle h, S& s) { return SetClocks(h, 1, &s.word, 1, nullptr, 0); },
         "PRAVIK_CLOCK_SetClocks"},
        {"GetClocks", "engineClock",
         [](DeviceHandle h, S& s) { return GetClocks(h, nullptr, &s.word, 0); },
         "PRAVIK_CLOCK_GetClocks"},
        {"GetClocks", "memoryClock",
         [](DeviceHandle h, S& s) { return GetClocks(h, &s.word, nullptr, 0); },
         "PRAVIK_CLOCK_GetClocks"},
        {"GetDefaultClocks", "engineClock",
         [](DeviceHandle h, S& s) { return GetDefaultClocks(h, nullptr, &s.word); },
         "PRAVIK_CLOCK_GetDefaultClocks"},
        {"GetDefaultClocks", "memoryClock",
         [](DeviceHandle h, S& s) { return GetDefaultClocks(h, &s.word, nullptr); },
         "PRAVIK_CLOCK_GetDefaultClocks"},
        {"GetRealTimeClockInfo", "firstClock",
         [](DeviceHandle h, S& s) {
             return GetRealTimeClockInfo(h, nullptr, &s.word, 0);
         },
         "PRAVIK_CLOCK_GetRealTimeClockInfo"},
        {"GetRealTimeClockInfo", "secondClock",
         [](DeviceHandle h, S& s) {
             return GetRealTimeClockInfo(h, &s.word, nullptr, 0);
         },
         "PRAVIK_CLOCK_GetRealTimeClockInfo"},
        {"GetCGOutputClockDescription", "description",
         [](DeviceHandle h, S&) {
             return GetCGOutputClockDescription(h, 0, 0, nullptr);
         },
         "PRAVIK_CLOCK_GetCGOutputClockDescription"},
        {"GetClockCounter", "name",
         [](DeviceHandle h, S& s) { return GetClockCounter(h, nullptr, 0, &s.word); },
         "PRAVIK_CLOCK_GetClockCounter"},
        {"GetClockCounter", "clock",
         [](DeviceHandle h, S& s) { return GetClockCounter(h, s.text, 0, nullptr); },
         "PRAVIK_CLOCK_GetClockCounter"},
        {"GetUPLLVCO", "vco",
         [](DeviceHandle h, S&) { return GetUPLLVCO(h, nullptr); },
         "PRAVIK_QVX_GetUPLLVCO"},
        {"SetQVXCLK", "clock1Set",
         [](DeviceHandle h, S& s) { return SetQVXCLK(h, 0, nullptr, 0, &s.word, 0); },
         "PRAVIK_QVX_SetQVXCLK"},
        {"SetQVXCLK", "clock2Set",
         [](DeviceHandle h, S& s) { return SetQVXCLK(h, 0, &s.word, 0, nullptr, 0); },
         "PRAVIK_QVX_SetQVXCLK"},
        {"GetUPLLMaxVCO", "maxVco",
         [](DeviceHandle h, S&) { return GetUPLLMaxVCO(h, nullptr); },
         "PRAVIK_QVX_GetUPLLMaxVCO"},
        {"GetQVXCLK", "clock1",
         [](DeviceHandle h, S& s) { return GetQVXCLK(h, nullptr, &s.word); },
         "PRAVIK_QVX_GetQVXCLK"},
        {"GetQVXCLK", "clock2",
         [](DeviceHandle h, S& s) { return GetQVXCLK(h, &s.word, nullptr); },
         "PRAVIK_QVX_GetQVXCLK"},
        {"GetQVXClockGating", "gatingFlags",
         [](DeviceHandle h, S&) { return GetQVXClockGating(h, nullptr); },
         "PRAVIK_QVX_GetQVXClockGating"},
        {"GetUPLLSpreadSpectrumStatus", "status",
         [](DeviceHandle h, S&) { return GetUPLLSpreadSpectrumStatus(h, nullptr); },
         "PRAVIK_QVX_GetUPLLSpreadSpectrumStatus"},
        {"GetUPLLSpreadSpectrum", "modulationKHz",
         [](DeviceHandle h, S& s) {
             return GetUPLLSpreadSpectrum(h, nullptr, &s.volts);
         },
         "PRAVIK_QVX_GetUPLLSpreadSpectrum"},
        {"GetUPLLSpreadSpectrum", "depthPercent",
         [](DeviceHandle h, S& s) {
             return GetUPLLSpreadSpectrum(h, &s.word, nullptr);
         },
         "PRAVIK_QVX_GetUPLLSpreadSpectrum"},
        {"WMLIB_GetVDDCListEntry", "value",
         [](DeviceHandle h, S&) { return WMLIB_GetVDDCListEntry(h, 0, nullptr); },
         "PRAVIK_WM_GetVDDCListEntry"},
        {"WMLIB_GetVDDCListSize", "size",
         [](DeviceHandle h, S&) { return WMLIB_GetVDDCListSize(h, nullptr); },
         "PRAVIK_WM_GetVDDCListSize"},
        {"WMLIB_GetWattmodeMode", "mode",
         [](DeviceHandle h, S&) { return WMLIB_GetWattmodeMode(h, nullptr); },
         "PRAVIK_WM_GetWattmodeMode"},
        {"WMLIB_QueryWattmodeMode", "text",
         [](DeviceHandle h, S&) { return WMLIB_QueryWattmodeMode(h, nullptr, 16, 0, 0); },
         "PRAVIK_WM_QueryWattmodeMode"},
        {"WMLIB_GetWattmodeModeFromName", "mode",
         [](DeviceHandle h, S&) { return WMLIB_GetWattmodeModeFromName(h, nullptr, "PERF"); },
         "PRAVIK_WM_GetWattmodeModeFromName"},
        {"WMLIB_GetWattmodeModeFromName", "name",
         [](DeviceHandle h, S& s) { return WMLIB_GetWattmodeModeFromName(h, &s.word, nullptr); },
         "PRAVIK_WM_GetWattmodeModeFromName"},
        {"WMLIB_DumpWMTableToBinFile", "fileName",
         [](DeviceHandle h, S&) { return WMLIB_DumpWMTableToBinFile(h, nullptr); },
         "PRAVIK_WM_DumpWMTableToBinFile"},
        {"WMLIB_OverrideWMTableFromBinFile", "fileName",
         [](DeviceHandle h, S&) { return WMLIB_OverrideWMTableFromBinFile(h, nullptr); },
         "PRAVIK_WM_OverrideWMTableFromBinFile"},
        {"WMLIB_GetNumWMModes", "count",
         [](DeviceHandle h, S&) { return WMLIB_GetNumWMModes(h, nullptr); },
         "PRAVIK_WM_GetNumWMModes"},
        {"WMLIB_QueryDPMStatus", "report",
         [](DeviceHandle h, S&) { return WMLIB_QueryDPMStatus(h, nullptr, 16); },
         "PRAVIK_WM_QueryDPMStatusReport"},
        {"Display_GetDebugStatus", "value",
         [](DeviceHandle h, S&) { return Display_GetDebugStatus(h, 0, nullptr); },
         "PRAVIK_DISPLAY_GetDebugStatus"},
        {"PCIE_GetDebugStatus", "value",
         [](DeviceHandle h, S&) { return PCIE_GetDebugStatus(h, 0, nullptr); },
         "PRAVIK_PCIE_GetDebugStatus"},
        {"VIP_RegRead", "value",
         [](DeviceHandle h, S&) { return VIP_RegRead(h, 0, 0, nullptr); },
         "PRAVIK_VIP_RegRead"},
        {"ResetGetControlBranchCount", "count",
         [](DeviceHandle h, S&) { return ResetGetControlBranchCount(h, 1, nullptr); },
         "PRAVIK_RESET_GetControlBranchCount"},
        {"ResetGetControlBranchName", "name",
         [](DeviceHandle h, S&) { return ResetGetControlBranchName(h, 1, 0, nullptr); },
         "PRAVIK_RESET_GetControlBranchName"},
        {"ResetGetStatusCount", "count",
         [](DeviceHandle h, S&) { return ResetGetStatusCount(h, 1, nullptr); },
         "PRAVIK_RESET_GetStatusCount"},
        {"ResetGetStatus", "name",
         [](DeviceHandle h, S& s) { return ResetGetStatus(h, 1, 0, nullptr, &s.word); },
         "PRAVIK_RESET_GetStatus"},
        {"ResetGetStatus", "value",
         [](DeviceHandle h, S& s) { return ResetGetStatus(h, 1, 0, s.text, nullptr); },
         "PRAVIK_RESET_GetStatus"},
        {"SIDGetNoOfFields", "count",
         [](DeviceHandle h, S&) { return SIDGetNoOfFields(h, nullptr); },
         "PRAVIK_SID_GetNoOfFields"},
        {"SIDGetFieldName", "text",
         [](DeviceHandle h, S&) { return SIDGetFieldName(h, 0, nullptr, 16); },
         "PRAVIK_SID_GetFieldName"},
        {"SIDGetFieldValue", "text",
         [](DeviceHandle h, S&) { return SIDGetFieldValue(h, 0, nullptr, 16); },
         "PRAVIK_SID_GetFieldValue"},
        {"SIDGetSerialIdDataSizeInBytes", "size",
         [](DeviceHandle h, S&) { return SIDGetSerialIdDataSizeInBytes(h, nullptr); },
         "PRAVIK_SID_GetSerialIdDataSizeInBytes"},
        {"SIDGetSerialIDData", "value",
         [](DeviceHandle h, S&) { return SIDGetSerialIDData(h, 0, nullptr); },
         "PRAVIK_SID_GetSerialIDData"},
        {"GetBoardID", "boardId", [](DeviceHandle h, S&) { return GetBoardID(h, nullptr); },
         "PRAVIK_GetBoardID"},
        {"GetDeviceInfo", "value", [](DeviceHandle h, S&) { return GetDeviceInfo(h, 1, nullptr); },
         "PRAVIK_GetDeviceInfo"},
        {"OverrideBoardID", "boardId", [](DeviceHandle, S&) { return OverrideBoardID(nullptr); },
         "PRAVIK_OverrideBoardID"},
        {"ReadPCIConfigReg32", "value",
         [](DeviceHandle, S&) { return ReadPCIConfigReg32(1, 0, 0, 0, nullptr); },
         "PRAVIK_ReadPCIConfigReg32"},
        {"GetPravikVersion", "buffer", [](DeviceHandle, S&) { return GetPravikVersion(nullptr); },
         "PRAVIK_GetVersion"},
        {"GetReadROMFailedList", "handles",
         [](DeviceHandle, S& s) { return GetReadROMFailedList(nullptr, &s.word); }},
        {"GetReadROMFailedList", "count",
         [](DeviceHandle, S&) {
             std::uint32_t handles[4] = {};
             return GetReadROMFailedList(handles, nullptr);
         }},
        {"GetROMReadFromFile", "handles",
         [](DeviceHandle, S& s) { return GetROMReadFromFile(nullptr, &s.word); }},
        {"GetROMReadFromFile", "count",
         [](DeviceHandle, S&) {
             std::uint32_t handles[4] = {};
             return GetROMReadFromFile(handles, nullptr);
         }},
        {"GetVoltage", "volts", [](DeviceHandle h, S&) { return GetVoltage(h, nullptr, 0x20); },
         "PRAVIK_VCTF_GetVoltage"},
        {"SetVoltage", "readBack",
         [](DeviceHandle h, S&) { return SetVoltage(h, 1.0, nullptr, 0x20); }},
        {"GetQVXStatus", "status", [](DeviceHandle h, S&) { return GetQVXStatus(h, nullptr); },
         "PRAVIK_QVX_GetQVXStatus"},
        {"PRAVIK_QVN_GetQVNStatus", "status",
         [](DeviceHandle h, S&) { return PRAVIK_QVN_GetQVNStatus(h, 0, nullptr); }},
        {"PRAVIK_ACP_GetACPStatus", "status",
         [](DeviceHandle h, S&) { return PRAVIK_ACP_GetACPStatus(h, 0, nullptr); }},
        {"PRAVIK_VCTF_GetThermalInfo", "name",
         [](DeviceHandle h, S& s) { return PRAVIK_VCTF_GetThermalInfo(h, 0, nullptr, 8, s.text, 8); }},
        {"PRAVIK_VCTF_GetThermalInfo", "value",
         [](DeviceHandle h, S& s) { return PRAVIK_VCTF_GetThermalInfo(h, 0, s.text, 8, nullptr, 8); }},
        {"PRAVIK_VCTF_GetTempMinMax", "minimum",
         [](DeviceHandle h, S& s) { return PRAVIK_VCTF_GetTempMinMax(h, nullptr, &s.volts); }},
        {"PRAVIK_VCTF_GetTempMinMax", "maximum",
         [](DeviceHandle h, S& s) { return PRAVIK_VCTF_GetTempMinMax(h, &s.volts, nullptr); }},
        {"PRAVIK_VCTF_QueryTempSensor", "answer",
         [](DeviceHandle h, S&) { return PRAVIK_VCTF_QueryTempSensor(h, 0, 0, nullptr); }},
        {"PRAVIK_VCTF_GetTemperature", "degrees",
         [](DeviceHandle h, S&) { return PRAVIK_VCTF_GetTemperature(h, 0, nullptr); }},
        {"PRAVIK_VCTF_GetRemoteTemperature", "degrees",
         [](DeviceHandle h, S&) { return PRAVIK_VCTF_GetRemoteTemperature(h, nullptr); }},
        {"PRAVIK_VCTF_GetSensorLocation", "x",
         [](DeviceHandle h, S& s) { return PRAVIK_VCTF_GetSensorLocation(h, 0, nullptr, &s.volts); }},
        {"PRAVIK_VCTF_GetSensorLocation", "y",
         [](DeviceHandle h, S& s) { return PRAVIK_VCTF_GetSensorLocation(h, 0, &s.volts, nullptr); }},
        {"PRAVIK_VCTF_QueryChipDimension", "xMin",
         [](DeviceHandle h, S& s) {
             return PRAVIK_VCTF_QueryChipDimension(h, nullptr, &s.volts, &s.volts, &s.volts);
         }},
        {"PRAVIK_VCTF_QueryChipDimension", "yMin",
         [](DeviceHandle h, S& s) {
             return PRAVIK_VCTF_QueryChipDimension(h, &s.volts, nullptr, &s.volts, &s.volts);
         }},
        {"PRAVIK_VCTF_QueryChipDimension", "xMax",
         [](DeviceHandle h, S& s) {
             return PRAVIK_VCTF_QueryChipDimension(h, &s.volts, &s.volts, nullptr, &s.volts);
         }},
        {"PRAVIK_VCTF_QueryChipDimension", "yMax",
         [](DeviceHandle h, S& s) {
             return PRAVIK_VCTF_QueryChipDimension(h, &s.volts, &s.volts, &s.volts, nullptr);
         }},
        {"PRAVIK_VCTF_GetThermalBAPMParameter", "value",
         [](DeviceHandle h, S&) { return PRAVIK_VCTF_GetThermalBAPMParameter(h, 0, 0, nullptr); }},
        {"PRAVIK_VCTF_GetManualFanSpeedControl", "manual",
         [](DeviceHandle h, S&) { return PRAVIK_VCTF_GetManualFanSpeedControl(h, nullptr); }},
        {"PRAVIK_VCTF_GetFanSpeed", "speed",
         [](DeviceHandle h, S&) { return PRAVIK_VCTF_GetFanSpeed(h, nullptr); }},
        {"PRAVIK_VCTF_GetFanRPM", "rpm",
         [](DeviceHandle h, S&) { return PRAVIK_VCTF_GetFanRPM(h, nullptr); }},
        {"PRAVIK_VCTF_GetFanEdgePerRevolution", "edges",
         [](DeviceHandle h, S&) { return PRAVIK_VCTF_GetFanEdgePerRevolution(h, nullptr); }},
        {"PRAVIK_VCTF_GetCurrent", "amperes",
         [](DeviceHandle h, S&) { return PRAVIK_VCTF_GetCurrent(h, nullptr, 0); }},
        {"PRAVIK_VCTF_GetFirmwareVersion", "text",
         [](DeviceHandle h, S&) { return PRAVIK_VCTF_GetFirmwareVersion(h, nullptr); }},
        {"PRAVIK_VCTF_GetLeakageID", "leakageId",
         [](DeviceHandle h, S&) { return PRAVIK_VCTF_GetLeakageID(h, nullptr); }},
        {"PRAVIK_VCTF_GetLeakageCurrentValue", "value",
         [](DeviceHandle h, S&) { return PRAVIK_VCTF_GetLeakageCurrentValue(h, nullptr); }},
        {"PRAVIK_VCTF_GetGNBVoltageRequest", "volts",
         [](DeviceHandle h, S& s) {
             return PRAVIK_VCTF_GetGNBVoltageRequest(h, 0, nullptr, &s.word, &s.second);
         }},
        {"PRAVIK_VCTF_GetGNBVoltageRequest", "vid",
         [](DeviceHandle h, S& s) {
             return PRAVIK_VCTF_GetGNBVoltageRequest(h, 0, &s.volts, nullptr, &s.second);
         }},
        {"PRAVIK_VCTF_GetGNBVoltageRequest", "flags",
         [](DeviceHandle h, S& s) {
             return PRAVIK_VCTF_GetGNBVoltageRequest(h, 0, &s.volts, &s.word, nullptr);
         }},
        {"PRAVIK_VCTF_GetGNBVoltageLevel", "volts",
         [](DeviceHandle h, S&) { return PRAVIK_VCTF_GetGNBVoltageLevel(h, 0, nullptr); }},
        {"PRAVIK_VCTF_GetCNBVoltage", "volts",
         [](DeviceHandle h, S&) { return PRAVIK_VCTF_GetCNBVoltage(h, nullptr); }},
        {"PRAVIK_VCTF_GetGNBVoltageIDMax", "maxId",
         [](DeviceHandle h, S&) { return PRAVIK_VCTF_GetGNBVoltageIDMax(h, nullptr); }},
        {"PRAVIK_VCTF_GetGNBVoltageFromID", "volts",
         [](DeviceHandle h, S&) { return PRAVIK_VCTF_GetGNBVoltageFromID(h, 0, nullptr); }},
        {"PRAVIK_SMC_GetCACMonitorLog", "fileName",
         [](DeviceHandle h, S&) { return PRAVIK_SMC_GetCACMonitorLog(h, nullptr, 0); }},
        {"PRAVIK_SMC_GetDPMMonitorLog", "fileName",
         [](DeviceHandle h, S&) { return PRAVIK_SMC_GetDPMMonitorLog(h, nullptr); }},
        {"PRAVIK_SMC_UpdateDPMCACHistory", "overflow",
         [](DeviceHandle h, S&) { return PRAVIK_SMC_UpdateDPMCACHistory(h, nullptr, 0); }},
        {"PRAVIK_SMC_GetCACHistoryNumEntries", "count",
         [](DeviceHandle h, S&) { return PRAVIK_SMC_GetCACHistoryNumEntries(h, nullptr); }},
        {"PRAVIK_SMC_GetDPMHistoryNumEntries", "count",
         [](DeviceHandle h, S&) { return PRAVIK_SMC_GetDPMHistoryNumEntries(h, nullptr); }},
        {"PRAVIK_SMC_GetCACVDDCPowerConsumption", "power",
         [](DeviceHandle h, S&) { return PRAVIK_SMC_GetCACVDDCPowerConsumption(h, nullptr); }},
        {"PRAVIK_SMC_SendMsg", "argument",
         [](DeviceHandle h, S& s) { return PRAVIK_SMC_SendMsg(h, 1, nullptr, &s.word); }, "",
         true},
        {"PRAVIK_SMC_SendMsg", "response",
         [](DeviceHandle h, S& s) { return PRAVIK_SMC_SendMsg(h, 1, &s.second, nullptr); }, "",
         true},
        {"PRAVIK_SMC_IsCACSMCEnabled", "enabled",
         [](DeviceHandle h, S&) { return PRAVIK_SMC_IsCACSMCEnabled(h, nullptr); }},
        {"PRAVIK_SMC_GetPPMStatus", "status",
         [](DeviceHandle h, S&) { return PRAVIK_SMC_GetPPMStatus(h, nullptr); }},
        {"PRAVIK_SMC_GetTdpLimit", "limit",
         [](DeviceHandle h, S&) { return PRAVIK_SMC_GetTdpLimit(h, nullptr); }},
        {"PRAVIK_SMC_GetNearTdpLimit", "limit",
         [](DeviceHandle h, S&) { return PRAVIK_SMC_GetNearTdpLimit(h, nullptr); }},
        {"PRAVIK_SMC_GetUcodeVersion", "text",
         [](DeviceHandle h, S&) { return PRAVIK_SMC_GetUcodeVersion(h, nullptr, 16); }},
        {"PRAVIK_WM_GetWattmodeMode", "mode",
         [](DeviceHandle h, S&) { return PRAVIK_WM_GetWattmodeMode(h, nullptr); }},
        {"PRAVIK_WM_QueryWattmodeMode", "text",
         [](DeviceHandle h, S&) { return PRAVIK_WM_QueryWattmodeMode(h, nullptr, 16, 0, 0); }},
        {"PRAVIK_WM_QueryDPMStatusReport", "report",
         [](DeviceHandle h, S&) { return PRAVIK_WM_QueryDPMStatusReport(h, nullptr, 16); }},
        {"PRAVIK_WM_GetVDDCListSize", "size",
         [](DeviceHandle h, S&) { return PRAVIK_WM_GetVDDCListSize(h, nullptr); }},
        {"PRAVIK_WM_OverrideSMCUcode", "fileName",
         [](DeviceHandle h, S&) { return PRAVIK_WM_OverrideSMCUcode(h, nullptr, 0); }},
        {"PRAVIK_WM_OverrideMCUcode", "fileName",
         [](DeviceHandle h, S&) { return PRAVIK_WM_OverrideMCUcode(h, nullptr); }},
        {"PRAVIK_WM_OverrideParam", "value",
         [](DeviceHandle h, S&) { return PRAVIK_WM_OverrideParam(h, 1, nullptr); }},
        {"PRAVIK_WM_ApplyStateUniqueAdjustRules", "first",
         [](DeviceHandle h, S& s) {
             return PRAVIK_WM_ApplyStateUniqueAdjustRules(h, 1, nullptr, &s.word, &s.second);
         }},
        {"PRAVIK_WM_ApplyStateUniqueAdjustRules", "second",
         [](DeviceHandle h, S& s) {
             return PRAVIK_WM_ApplyStateUniqueAdjustRules(h, 1, &s.word, nullptr, &s.second);
         }},
        {"PRAVIK_WM_ApplyStateUniqueAdjustRules", "third",
         [](DeviceHandle h, S& s) {
             return PRAVIK_WM_ApplyStateUniqueAdjustRules(h, 1, &s.word, &s.second, nullptr);
         }},
        {"PRAVIK_WM_GetWattmodeModeFromName", "mode",
         [](DeviceHandle h, S&) { return PRAVIK_WM_GetWattmodeModeFromName(h, nullptr, "PERF"); }},
        {"PRAVIK_WM_GetWattmodeModeFromName", "name",
         [](DeviceHandle h, S& s) { return PRAVIK_WM_GetWattmodeModeFromName(h, &s.word, nullptr); }},
        {"PRAVIK_WM_GetNumWMModes", "count",
         [](DeviceHandle h, S&) { return PRAVIK_WM_GetNumWMModes(h, nullptr); }},
        {"PRAVIK_WM_GetVDDCListEntry", "value",
         [](DeviceHandle h, S&) { return PRAVIK_WM_GetVDDCListEntry(h, 0, nullptr); }},
        {"PRAVIK_WM_DumpWMTableToBinFile", "fileName",
         [](DeviceHandle h, S&) { return PRAVIK_WM_DumpWMTableToBinFile(h, nullptr); }},
        {"PRAVIK_WM_OverrideWMTableFromBinFile", "fileName",
         [](DeviceHandle h, S&) { return PRAVIK_WM_OverrideWMTableFromBinFile(h, nullptr); }},
        {"PRAVIK_WM_GetDpmInfo", "value",
         [](DeviceHandle h, S&) { return PRAVIK_WM_GetDpmInfo(h, 1, 0, nullptr); }},
        {"PRAVIK_WM_SetClocksVoltages", "engineClockSet",
         [](DeviceHandle h, S& s) {
             return PRAVIK_WM_SetClocksVoltages(h, 1, nullptr, 1, &s.word, 1.0, &s.volts, 1.0,
                                                &s.volts, 0, 0, 0);
         }},
        {"PRAVIK_WM_SetClocksVoltages", "memoryClockSet",
         [](DeviceHandle h, S& s) {
             return PRAVIK_WM_SetClocksVoltages(h, 1, &s.word, 1, nullptr, 1.0, &s.volts, 1.0,
                                                &s.volts, 0, 0, 0);
         }},
        {"PRAVIK_WM_SetClocksVoltages", "vddcRead",
         [](DeviceHandle h, S& s) {
             return PRAVIK_WM_SetClocksVoltages(h, 1, &s.word, 1, &s.second, 1.0, nullptr, 1.0,
                                                &s.volts, 0, 0, 0);
         }},
        {"PRAVIK_WM_SetClocksVoltages", "vddciRead",
         [](DeviceHandle h, S& s) {
             return PRAVIK_WM_SetClocksVoltages(h, 1, &s.word, 1, &s.second, 1.0, &s.volts, 1.0,
                                                nullptr, 0, 0, 0);
         }},
        {"PRAVIK_WM_GetPowerLevel", "level",
         [](DeviceHandle h, S&) { return PRAVIK_WM_GetPowerLevel(h, nullptr, 0); }},
        {"PRAVIK_CLOCK_GetDPMStatus", "status",
         [](DeviceHandle h, S&) { return PRAVIK_CLOCK_GetDPMStatus(h, 0x80, 0, nullptr); }},
        {"PRAVIK_CLOCK_GetDPMStateInfo", "text",
         [](DeviceHandle h, S&) { return PRAVIK_CLOCK_GetDPMStateInfo(h, 0x80, 5, 0, nullptr, 16); }},
        {"PRAVIK_CLOCK_GetDPMStateStatus", "active",
         [](DeviceHandle h, S&) { return PRAVIK_CLOCK_GetDPMStateStatus(h, 0x80, 6, 0, nullptr); }},
        {"PRAVIK_CLOCK_GetLCLKDPMStateInfo", "value",
         [](DeviceHandle h, S&) { return PRAVIK_CLOCK_GetLCLKDPMStateInfo(h, 0, 0, nullptr); }},
        {"PRAVIK_CLOCK_GetLCLKDPMPCIEStateInfo", "value",
         [](DeviceHandle h, S&) { return PRAVIK_CLOCK_GetLCLKDPMPCIEStateInfo(h, 0, 1, nullptr); }},
        {"PRAVIK_CLOCK_GetLCLKDPMAMSetting", "value",
         [](DeviceHandle h, S&) { return PRAVIK_CLOCK_GetLCLKDPMAMSetting(h, 0, 14, nullptr); }},
        {"PRAVIK_CLOCK_LCLKDPMLoadSettingsFromFile", "path",
         [](DeviceHandle h, S&) { return PRAVIK_CLOCK_LCLKDPMLoadSettingsFromFile(h, nullptr); }},
        {"PRAVIK_CLOCK_LCLKDPMSaveSettingsToFile", "path",
         [](DeviceHandle h, S&) { return PRAVIK_CLOCK_LCLKDPMSaveSettingsToFile(h, nullptr); }},
        {"PRAVIK_CLOCK_GetDPMResidencyInfo", "value",
         [](DeviceHandle h, S&) { return PRAVIK_CLOCK_GetDPMResidencyInfo(h, 0, nullptr, 0); }},
    };
}

// The pointer arguments a control leaves out when they are NULL (the tuning fields of the
// memory controller, the family's function arguments): the export hands a NULL one on.
struct Fields {
    std::uint32_t words[7] = {};
    std::int32_t offsets[7] = {};
    char text[64] = "";

    std::uint32_t* U(std::size_t index, std::size_t nullAt)
    {
        return index == nullAt ? nullptr : &words[index];
    }
    std::int32_t* I(std::size_t index, std::size_t nullAt)
    {
        return index == nullAt ? nullptr : &offsets[index];
    }
};

struct OptionalCase {
    const char* exportName;
    std::vector<const char*> arguments;
    // Calls the export with argument nullAt NULL and the others set.
    std::function<ExportResult(DeviceHandle, std::size_t nullAt, Fields&)> call;
};

// One export's case, or the same case also of the plain name that forwards to it: call(e, ...)
// calls the export e.
template <class Export, class Call>
std::vector<OptionalCase> Alone(const char* exportName, Export* e,
                                std::vector<const char*> arguments, Call call)
{
    return {{exportName, std::move(arguments),
             [=](DeviceHandle h, std::size_t n, Fields& f) { return call(e, h, n, f); }}};
}

template <class Export, class Call>
std::vector<OptionalCase> WithForwarder(const char* exportName, Export* e,
                                        const char* forwarderName, Export* forwarder,
                                        const std::vector<const char*>& arguments, Call call)
{
    std::vector<OptionalCase> cases = Alone(exportName, e, arguments, call);
    cases.push_back(Alone(forwarderName, forwarder, arguments, call).front());
    return cases;
}

std::vector<OptionalCase> OptionalCases()
{
    const std::vector<std::vector<OptionalCase>> groups = {
        WithForwarder("PRAVIK_MC_GetAdj", PRAVIK_MC_GetAdj, "McGetAdj", McGetAdj,
                      {"adj0", "adj1", "adj2", "adj3"},
                      [](auto e, DeviceHandle h, std::size_t n, Fields& f) {
                          return e(h, f.U(0, n), f.U(1, n), f.U(2, n), f.U(3, n));
                      }),
        WithForwarder("PRAVIK_MC_SetAdj", PRAVIK_MC_SetAdj, "McSetAdj", McSetAdj,
                      {"adj0", "adj1", "adj2", "adj3"},
                      [](auto e, DeviceHandle h, std::size_t n, Fields& f) {
                          return e(h, f.U(0, n), f.U(1, n), f.U(2, n), f.U(3, n));
                      }),
        WithForwarder("PRAVIK_MC_GetWdly", PRAVIK_MC_GetWdly, "McGetWdly", McGetWdly,
                      {"wdly0", "wdly1", "wdly2", "wdly3", "wdly4", "wdly5", "wdly6"},
                      [](auto e, DeviceHandle h, std::size_t n, Fields& f) {
                          return e(h, f.U(0, n), f.U(1, n), f.U(2, n), f.U(3, n), f.U(4, n),
                                   f.U(5, n), f.U(6, n));
                      }),
        WithForwarder("PRAVIK_MC_SetWdly", PRAVIK_MC_SetWdly, "McSetWdly", McSetWdly,
                      {"wdly0", "wdly1", "wdly2", "wdly3", "wdly4", "wdly5", "wdly6"},
                      [](auto e, DeviceHandle h, std::size_t n, Fields& f) {
                          return e(h, f.U(0, n), f.U(1, n), f.U(2, n), f.U(3, n), f.U(4, n),
                                   f.U(5, n), f.U(6, n));
                      }),
        WithForwarder("PRAVIK_MC_GetTRxoffset", PRAVIK_MC_GetTRxoffset, "McGetTRxoffset",
                      McGetTRxoffset, {"txOffset", "rxOffset", "offset2"},
                      [](auto e, DeviceHandle h, std::size_t n, Fields& f) {
                          return e(h, f.U(0, n), f.U(1, n), f.U(2, n));
                      }),
        WithForwarder("PRAVIK_MC_SetTRxoffset", PRAVIK_MC_SetTRxoffset, "McSetTRxoffset",
                      McSetTRxoffset, {"txOffset", "rxOffset", "offset2"},
                      [](auto e, DeviceHandle h, std::size_t n, Fields& f) {
                          return e(h, f.U(0, n), f.U(1, n), f.U(2, n));
                      }),
        WithForwarder("PRAVIK_MC_GetAutocal", PRAVIK_MC_GetAutocal, "McGetAutocal", McGetAutocal,
                      {"autocal0", "autocal1", "autocal2", "enable", "extra"},
                      [](auto e, DeviceHandle h, std::size_t n, Fields& f) {
                          return e(h, f.U(0, n), f.U(1, n), f.U(2, n), f.U(3, n), f.U(4, n));
                      }),
        WithForwarder("PRAVIK_MC_SetAutocal", PRAVIK_MC_SetAutocal, "McSetAutocal", McSetAutocal,
                      {"enable", "extra"},
                      [](auto e, DeviceHandle h, std::size_t n, Fields& f) {
                          return e(h, 1, 2, 3, f.U(0, n), f.U(1, n));
                      }),
        WithForwarder("PRAVIK_MC_GetRcvdc", PRAVIK_MC_GetRcvdc, "McGetRcvdc", McGetRcvdc,
                      {"rcvdc0", "rcvdc1"},
                      [](auto e, DeviceHandle h, std::size_t n, Fields& f) {
                          return e(h, f.U(0, n), f.U(1, n));
                      }),
        WithForwarder("PRAVIK_MC_SetRcvdc", PRAVIK_MC_SetRcvdc, "McSetRcvdc", McSetRcvdc,
                      {"rcvdc0", "rcvdc1"},
                      [](auto e, DeviceHandle h, std::size_t n, Fields& f) {
                          return e(h, f.U(0, n), f.U(1, n));
                      }),
        WithForwarder("PRAVIK_MC_GetDrvdc", PRAVIK_MC_GetDrvdc, "McGetDrvdc", McGetDrvdc,
                      {"drvdc0", "drvdc1", "drvdc2", "drvdc3", "drvdc4"},
                      [](auto e, DeviceHandle h, std::size_t n, Fields& f) {
                          return e(h, f.U(0, n), f.U(1, n), f.U(2, n), f.U(3, n), f.U(4, n));
                      }),
        WithForwarder("PRAVIK_MC_SetDrvdc", PRAVIK_MC_SetDrvdc, "McSetDrvdc", McSetDrvdc,
                      {"drvdc0", "drvdc1", "drvdc2", "drvdc3", "drvdc4"},
                      [](auto e, DeviceHandle h, std::size_t n, Fields& f) {
                          return e(h, f.U(0, n), f.U(1, n), f.U(2, n), f.U(3, n), f.U(4, n));
                      }),
        WithForwarder("PRAVIK_MC_GetDrv", PRAVIK_MC_GetDrv, "McGetDrv", McGetDrv,
                      {"drv0", "drv1", "drv2", "drv3", "drv4"},
                      [](auto e, DeviceHandle h, std::size_t n, Fields& f) {
                          return e(h, f.U(0, n), f.U(1, n), f.U(2, n), f.U(3, n), f.U(4, n));
                      }),
        WithForwarder("PRAVIK_MC_SetDrv", PRAVIK_MC_SetDrv, "McSetDrv", McSetDrv,
                      {"drv0", "drv1", "drv2", "drv3", "drv4"},
                      [](auto e, DeviceHandle h, std::size_t n, Fields& f) {
                          return e(h, f.U(0, n), f.U(1, n), f.U(2, n), f.U(3, n), f.U(4, n));
                      }),
        WithForwarder("PRAVIK_MC_GetStr", PRAVIK_MC_GetStr, "McGetStr", McGetStr,
                      {"str0", "str1", "str2", "str3", "str4"},
                      [](auto e, DeviceHandle h, std::size_t n, Fields& f) {
                          return e(h, f.U(0, n), f.U(1, n), f.U(2, n), f.U(3, n), f.U(4, n));
                      }),
        WithForwarder("PRAVIK_MC_SetStr", PRAVIK_MC_SetStr, "McSetStr", McSetStr,
                      {"str0", "str1", "str2", "str3", "str4"},
                      [](auto e, DeviceHandle h, std::size_t n, Fields& f) {
                          return e(h, f.U(0, n), f.U(1, n), f.U(2, n), f.U(3, n), f.U(4, n));
                      }),
        WithForwarder("PRAVIK_MC_GetTerm", PRAVIK_MC_GetTerm, "McGetTerm", McGetTerm,
                      {"dataTerm", "strobeTerm"},
                      [](auto e, DeviceHandle h, std::size_t n, Fields& f) {
                          return e(h, f.U(0, n), f.U(1, n));
                      }),
        WithForwarder("PRAVIK_MC_SetTerm", PRAVIK_MC_SetTerm, "McSetTerm", McSetTerm,
                      {"dataTerm", "strobeTerm"},
                      [](auto e, DeviceHandle h, std::size_t n, Fields& f) {
                          return e(h, f.U(0, n), f.U(1, n));
                      }),
        Alone("PRAVIK_MC_GetVrefInt", PRAVIK_MC_GetVrefInt,
              {"dqPercent", "dqOffset", "qsPercent", "qsOffset"},
              [](auto e, DeviceHandle h, std::size_t n, Fields& f) {
                  return e(h, f.U(0, n), f.U(1, n), f.U(2, n), f.U(3, n));
              }),
        WithForwarder("PRAVIK_MC_SetVref", PRAVIK_MC_SetVref, "McSetVref", McSetVref,
                      {"dqPercent", "dqOffset", "qsPercent", "qsOffset"},
                      [](auto e, DeviceHandle h, std::size_t n, Fields& f) {
                          return e(h, 1, f.U(0, n), f.I(1, n), f.U(2, n), f.I(3, n));
                      }),
        WithForwarder("PRAVIK_MC_Gddr5Functions", PRAVIK_MC_Gddr5Functions, "McGddr5Functions",
                      McGddr5Functions, {"value", "text"},
                      [](auto e, DeviceHandle h, std::size_t n, Fields& f) {
                          return e(h, 17, f.U(0, n), n == 1 ? nullptr : f.text);
                      }),
        WithForwarder("PRAVIK_MC_MiscFunctions", PRAVIK_MC_MiscFunctions, "McMiscFunctions",
                      McMiscFunctions, {"value", "extra"},
                      [](auto e, DeviceHandle h, std::size_t n, Fields& f) {
                          return e(h, 1, f.U(0, n), f.U(1, n));
                      }),
    };
    std::vector<OptionalCase> cases;
    for (const std::vector<OptionalCase>& group : groups) {
        cases.insert(cases.end(), group.begin(), group.end());
    }
    return cases;
}

// Runs every case and checks result 1, the line, and that nothing was written.
void RunNullCases(DeviceHandle handle)
{
    for (const NullCase& c : NullCases()) {
        const std::string name = std::string(c.exportName) + "(" + c.argument + " NULL)";
        const std::size_t linesBefore = LogLines().size();
        Storage storage;
        const ExportResult result = c.call(handle, storage);
        EXPECT_TRUE(storage.Untouched()) << name;
        if (c.meansNone) {
            continue;
        }
        EXPECT_EQ(result, PRAVIK_RESULT_FAILED) << name;
        std::vector<std::string> added = LogLines();
        added.erase(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(linesBefore));
        if (c.loggedBy == nullptr) {
            EXPECT_THAT(added, IsEmpty()) << name;
            continue;
        }
        const std::string reporter = *c.loggedBy != '\0' ? c.loggedBy : c.exportName;
        EXPECT_THAT(added, ElementsAre("(Error) PRAVIK_ERROR : " + reporter + "() - " + c.argument +
                                       " is NULL"))
            << name;
    }
}

// Each (export, argument) pair the public headers declare for the listed exports.
std::set<std::pair<std::string, std::string>> ListedArguments(
    const std::map<std::string, std::vector<std::string>>& declared)
{
    std::set<std::pair<std::string, std::string>> listed;
    for (const std::string& name : ListedExports()) {
        const auto found = declared.find(name);
        if (found == declared.end()) {
            ADD_FAILURE() << name << " is not declared in a public header";
            continue;
        }
        for (const std::string& argument : found->second) {
            listed.emplace(name, argument);
        }
    }
    return listed;
}

// The table names every pointer argument of every listed export, and nothing else.
TEST(NullPointers, TheTableCoversEveryPointerOfEveryExport)
{
    const std::set<std::pair<std::string, std::string>> expected =
        ListedArguments(DeclaredPointerParameters());
    std::set<std::pair<std::string, std::string>> covered;
    for (const NullCase& c : NullCases()) {
        EXPECT_TRUE(covered.emplace(c.exportName, c.argument).second)
            << c.exportName << " " << c.argument;
    }
    for (const OptionalCase& c : OptionalCases()) {
        for (const char* argument : c.arguments) {
            EXPECT_TRUE(covered.emplace(c.exportName, argument).second)
                << c.exportName << " " << argument;
        }
    }
    EXPECT_EQ(covered, expected);
    EXPECT_GT(expected.size(), 50u);
}

TEST(NullPointers, AreRefusedBeforeInitialisation)
{
    InstallTestMachine(nlohmann::json::object());
    RunNullCases(0x1234);
    DeviceHandle handle = kUntouchedArgumentValue;
    EXPECT_EQ(PRAVIK_EnumerateDevices(&handle), PRAVIK_RESULT_FAILED) << "nothing was initialised";
}

TEST(NullPointers, AreRefusedWithADevice)
{
    StartWithGpu();
    const std::size_t events = TraceLines().size();
    RunNullCases(HandleAt());
    EXPECT_EQ(TraceLines().size(), events) << "no hardware was reached";
}

// Each optional pointer NULL in turn reaches the control as the one NULL argument.
TEST(NullPointers, OptionalOnesReachTheControlAsNull)
{
    FamilyScript().makeMcControl = [](CGraphicsDevice* device) {
        return std::make_unique<CScriptedMcControl>(device);
    };
    StartWithGpu();
    auto& control = static_cast<CScriptedMcControl&>(*DeviceAt().GetMCControl());
    for (const OptionalCase& c : OptionalCases()) {
        for (std::size_t nullAt = 0; nullAt < c.arguments.size(); ++nullAt) {
            const std::string name =
                std::string(c.exportName) + "(" + c.arguments[nullAt] + " NULL)";
            control.calls.clear();
            Fields fields;
            EXPECT_EQ(c.call(HandleAt(), nullAt, fields), PRAVIK_RESULT_OK) << name;
            ASSERT_EQ(control.calls.size(), 1u) << name;
            const std::string& call = control.calls.front();
            EXPECT_EQ(call.find("null"), call.rfind("null")) << name << ": " << call;
            EXPECT_NE(call.find("null"), std::string::npos) << name << ": " << call;
        }
    }
    EXPECT_THAT(LogLines("is NULL"), IsEmpty());
}

// Numbers that would reach a plainly wrong register or device, or report a failure as success.
struct RangeCase {
    const char* name;
    std::function<ExportResult(DeviceHandle, Storage&)> call;
    std::string line;
};

std::string NoLocation(const char* exportName, const char* location)
{
    return std::string("(Error) PRAVIK_ERROR : ") + exportName + "() - " + location +
           " is no PCI location (bus 0 to 255, device 0 to 31, function 0 to 7)";
}

TEST(OutOfRangeNumbers, AreRefusedAndReachNothing)
{
    StartWithGpu();
    const DeviceHandle handle = HandleAt();
    ASSERT_EQ(PRAVIK_MMRegWrite32(handle, 0x400, 0x1111), PRAVIK_RESULT_OK);
    using S = Storage;
    const std::string pastRegisters =
        "(Error) PRAVIK_ERROR : PRAVIK_MMRegWrite32() - register index ";
    const std::vector<RangeCase> cases = {
        {"register index whose byte offset wraps to 0x1000",
         [](DeviceHandle h, S&) { return PRAVIK_MMRegWrite32(h, 0x40000400, 0x2222); },
         pastRegisters + "0x40000400 lies past the 4 GB register space (indices up to 0x3FFFFFFF)"},
        {"register index read",
         [](DeviceHandle h, S& s) { return PRAVIK_MMRegRead32(h, 0x40000000, &s.word); },
         "(Error) PRAVIK_ERROR : PRAVIK_MMRegRead32() - register index 0x40000000 lies past the 4 "
         "GB register "
         "space (indices up to 0x3FFFFFFF)"},
        {"bus 257", [](DeviceHandle, S& s) { return PRAVIK_FindDevice(257, 0, 0, &s.word); },
         NoLocation("PRAVIK_FindDevice", "bus 257, device 0, function 0")},
        {"device 32", [](DeviceHandle, S& s) { return PRAVIK_FindDevice(1, 32, 0, &s.word); },
         NoLocation("PRAVIK_FindDevice", "bus 1, device 32, function 0")},
        {"function 256", [](DeviceHandle, S& s) { return PRAVIK_FindDevice(1, 0, 256, &s.word); },
         NoLocation("PRAVIK_FindDevice", "bus 1, device 0, function 256")},
        {"ULPS of function 8", [](DeviceHandle, S&) { return PRAVIK_EnableULPS(1, 0, 8, 1); },
         NoLocation("PRAVIK_EnableULPS", "bus 1, device 0, function 8")},
        {"configuration of bus 256",
         [](DeviceHandle, S& s) { return PRAVIK_ReadPCIConfigReg32(256, 0, 0, 0, &s.word); },
         NoLocation("PRAVIK_ReadPCIConfigReg32", "bus 256, device 0, function 0")},
        {"I2C address 0x1E1",
         [](DeviceHandle h, S& s) { return PRAVIK_I2C_GetData(h, 0x1E1, 1, &s.byte, 0, &s.word); },
         "(Error) PRAVIK_ERROR : PRAVIK_I2C_GetData() - address 0x1E1 is no 8-bit address byte"},
        {"configuration register 4096 read",
         [](DeviceHandle h, S& s) { return PRAVIK_PCIConfigRegRead32(h, 4096, &s.word); },
         "(Error) PRAVIK_ERROR : PRAVIK_PCIConfigRegRead32() - register 0x1000 of 4 bytes ends "
         "past the 4096 "
         "bytes of configuration space"},
        {"configuration register 0xFFD written",
         [](DeviceHandle h, S&) { return PRAVIK_PCIConfigRegWrite32(h, 0xFFD, 1); },
         "(Error) PRAVIK_ERROR : PRAVIK_PCIConfigRegWrite32() - register 0xFFD of 4 bytes ends "
         "past the 4096 "
         "bytes of configuration space"},
        {"configuration word at 0xFFF by location",
         [](DeviceHandle, S& s) { return PRAVIK_ReadPCIConfigReg16(1, 0, 0, 0xFFF, &s.half); },
         "(Error) PRAVIK_ERROR : PRAVIK_ReadPCIConfigReg16() - register 0xFFF of 2 bytes ends past "
         "the 4096 "
         "bytes of configuration space"},
        {"system text into size 0",
         [](DeviceHandle, S& s) { return PRAVIK_SYSTEM_GetInfo(1, s.text, 0); },
         "(Error) PRAVIK_ERROR : PRAVIK_SYSTEM_GetInfo() - a buffer of size 0 holds no text"},
        {"bus end 300", [](DeviceHandle, S&) { return PRAVIK_SetPCIBusEnd(300); },
         "(Error) CTool::SetEndOfBusNo() - bus_no = 300 out of range"},
        {"voltage that is no number",
         [](DeviceHandle h, S& s) { return PRAVIK_VCTF_SetVoltage(h, std::nan(""), 0, 0, &s.word); },
         "(Error) PRAVIK_ERROR : PRAVIK_VCTF_SetVoltage() - volts nan is no voltage from 0 to "
         "65.535 V"},
        {"negative voltage",
         [](DeviceHandle h, S& s) { return PRAVIK_VCTF_SetVoltage(h, -1.0, 1, 1, &s.word); },
         "(Error) PRAVIK_ERROR : PRAVIK_VCTF_SetVoltage() - volts -1 is no voltage from 0 to "
         "65.535 V"},
        {"divider above 512",
         [](DeviceHandle h, S&) { return PRAVIK_CLOCK_SetClockDivider(h, 0, 600.0, 0); },
         "(Error) PRAVIK_ERROR : PRAVIK_CLOCK_SetClockDivider() - divider 600 is no divider from "
         "0 to 512"},
        {"voltage table into size 0",
         [](DeviceHandle h, S& s) { return PRAVIK_VCTF_GetVoltageTable(h, s.text, 0, 0); },
         "(Error) PRAVIK_ERROR : PRAVIK_VCTF_GetVoltageTable() - a buffer of size 0 holds no text"},
        {"registry key into size 0",
         [](DeviceHandle h, S& s) { return PRAVIK_QueryRegistryPath(h, s.text, 0); },
         "(Error) PRAVIK_ERROR : PRAVIK_QueryRegistryPath() - a buffer of size 0 holds no text"},
        {"microcode text into size 0",
         [](DeviceHandle h, S& s) { return PRAVIK_SMC_GetUcodeVersion(h, s.text, 0); },
         "(Error) PRAVIK_ERROR : PRAVIK_SMC_GetUcodeVersion() - a buffer of size 0 holds no text"},
        {"north-bridge voltage that is no number",
         [](DeviceHandle h, S&) { return PRAVIK_VCTF_SetCNBVoltage(h, std::nan("")); },
         "(Error) PRAVIK_ERROR : PRAVIK_VCTF_SetCNBVoltage() - volts nan is no voltage from 0 to "
         "65.535 V"},
        {"mode text into size 0",
         [](DeviceHandle h, S& s) { return PRAVIK_WM_QueryWattmodeMode(h, s.text, 0, 0, 0); },
         "(Error) PRAVIK_ERROR : PRAVIK_WM_QueryWattmodeMode() - a buffer of size 0 holds no text"},
        {"DPM component 0x81 forced",
         [](DeviceHandle h, S&) { return PRAVIK_WM_ForceDPMState(h, 0x81, 1); },
         "(Error) PRAVIK_ERROR : PRAVIK_WM_ForceDPMState() - component 0x81 is no DPM component "
         "(0x80, 0x82 to 0x89)"},
        {"table voltage that is no number",
         [](DeviceHandle h, S& s) {
             return PRAVIK_WM_SetClocksVoltages(h, 1, &s.word, 1, &s.second, std::nan(""),
                                                &s.volts, 1.0, &s.volts, 0, 0, 0x4);
         },
         "(Error) PRAVIK_ERROR : PRAVIK_WM_SetClocksVoltages() - volts nan is no voltage from 0 "
         "to 65.535 V"},
        {"identification text into size 0",
         [](DeviceHandle h, S& s) { return PRAVIK_GetDeviceIDString(h, s.text, 0); },
         "(Error) PRAVIK_ERROR : PRAVIK_GetDeviceIDString() - a buffer of size 0 holds no text"},
    };
    for (const RangeCase& c : cases) {
        const std::size_t events = TraceLines().size();
        const std::size_t linesBefore = LogLines().size();
        Storage storage;
        EXPECT_EQ(c.call(handle, storage), PRAVIK_RESULT_FAILED) << c.name;
        EXPECT_TRUE(storage.Untouched()) << c.name;
        EXPECT_EQ(TraceLines().size(), events) << c.name << ": hardware was reached";
        std::vector<std::string> added = LogLines();
        added.erase(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(linesBefore));
        EXPECT_THAT(added, ElementsAre(c.line)) << c.name;
    }
    EXPECT_EQ(GpuOn().Peek(0x1000), 0x1111u);
}

// Every floating-point number an export takes, NaN or infinite: refused with one line of the
// export (or the one it forwards to) that names it, before anything is reached.
struct FloatingCase {
    const char* exportName;
    const char* argument;
    std::function<ExportResult(DeviceHandle, double, Storage&)> call;
};

std::vector<FloatingCase> FloatingCases()
{
    using S = Storage;
    return {
        {"PRAVIK_CLOCK_SetClockDivider", "divider",
         [](DeviceHandle h, double v, S&) { return PRAVIK_CLOCK_SetClockDivider(h, 0, v, 0); }},
        {"PRAVIK_VCTF_SetGNBVoltageLevel", "volts",
         [](DeviceHandle h, double v, S&) { return PRAVIK_VCTF_SetGNBVoltageLevel(h, 0, v); }},
        {"PRAVIK_VCTF_SetCNBVoltage", "volts",
         [](DeviceHandle h, double v, S&) { return PRAVIK_VCTF_SetCNBVoltage(h, v); }},
        {"SetVoltage", "volts",
         [](DeviceHandle h, double v, S& s) {
             return SetVoltage(h, v, &s.volts, PRAVIK_LEGACY_VOLTAGE_VDDC);
         }},
        {"SetUPLLSpreadSpectrum", "depthPercent",
         [](DeviceHandle h, double v, S&) { return SetUPLLSpreadSpectrum(h, 0, v); }},
        {"PRAVIK_MC_SetMCLKPLLSpreadSpectrum", "second",
         [](DeviceHandle h, double v, S&) { return PRAVIK_MC_SetMCLKPLLSpreadSpectrum(h, 0, v); }},
        {"PRAVIK_SYSCLOCK_SetClock", "megahertz",
         [](DeviceHandle, double v, S&) { return PRAVIK_SYSCLOCK_SetClock(0, v); }},
        {"PRAVIK_QVX_SetUPLLSpreadSpectrum", "depthPercent",
         [](DeviceHandle h, double v, S&) { return PRAVIK_QVX_SetUPLLSpreadSpectrum(h, 0, v); }},
        {"PRAVIK_QVN_SetQVNPLLSpreadSpectrum", "depthPercent",
         [](DeviceHandle h, double v, S&) { return PRAVIK_QVN_SetQVNPLLSpreadSpectrum(h, 0, v); }},
        {"PRAVIK_VCTF_SetVoltage", "volts",
         [](DeviceHandle h, double v, S& s) {
             return PRAVIK_VCTF_SetVoltage(h, v, 0, 0, &s.word);
         }},
        {"PRAVIK_WM_SetClocksVoltages", "vddc",
         [](DeviceHandle h, double v, S& s) {
             return PRAVIK_WM_SetClocksVoltages(h, 1, &s.word, 1, &s.second, v, &s.volts, 1.0,
                                                &s.volts, 0, 0, 0);
         }},
        {"PRAVIK_WM_SetClocksVoltages", "vddci",
         [](DeviceHandle h, double v, S& s) {
             return PRAVIK_WM_SetClocksVoltages(h, 1, &s.word, 1, &s.second, 1.0, &s.volts, v,
                                                &s.volts, 0, 0, 0);
         }},
    };
}

TEST(NonFiniteNumbers, TheTableCoversEveryFloatingArgumentOfEveryExport)
{
    const std::set<std::pair<std::string, std::string>> expected =
        ListedArguments(DeclaredFloatingParameters());
    std::set<std::pair<std::string, std::string>> covered;
    for (const FloatingCase& c : FloatingCases()) {
        EXPECT_TRUE(covered.emplace(c.exportName, c.argument).second)
            << c.exportName << " " << c.argument;
    }
    EXPECT_EQ(covered, expected);
}

TEST(NonFiniteNumbers, AreRefusedAndReachNothing)
{
    StartWithGpu();
    const double numbers[] = {std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    for (const FloatingCase& c : FloatingCases()) {
        for (const double number : numbers) {
            std::ostringstream text;
            text << c.argument << " " << number;
            const std::string name = std::string(c.exportName) + "(" + text.str() + ")";
            const std::size_t events = TraceLines().size();
            const std::size_t linesBefore = LogLines().size();
            Storage storage;
            EXPECT_EQ(c.call(HandleAt(), number, storage), PRAVIK_RESULT_FAILED) << name;
            EXPECT_TRUE(storage.Untouched()) << name;
            EXPECT_EQ(TraceLines().size(), events) << name << ": hardware was reached";
            std::vector<std::string> added = LogLines();
            added.erase(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(linesBefore));
            EXPECT_THAT(added, ElementsAre(AllOf(StartsWith("(Error) PRAVIK_ERROR : "),
                                                 HasSubstr(text.str()))))
                << name;
        }
    }
}

}  // namespace
