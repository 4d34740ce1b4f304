#pragma once

#include <cstdint>
#include <memory>

#include "pravik/device/controls/device_control.h"

// Memory-controller and memory-PHY tuning of a device: the PHY fields (a null pointer leaves
// its field out), the memory controller's registers and register groups, configuration items,
// ECC, the memory-PLL spread spectrum and the families' numbered functions. What the fields and
// items mean is the family's. The base refuses what a family does not supply (false, output
// untouched); the order of the operations is fixed.
class CMcControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;

    // A copy of the whole control, of the family's class.
    virtual std::unique_ptr<CMcControl> Clone() = 0;
    // Two characters per channel.
    virtual bool GetChannel(char* text) = 0;
    virtual bool SetChannel(const char* text) = 0;
    virtual bool GetAdj(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d) = 0;
    virtual bool SetAdj(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d) = 0;
    virtual bool GetWdly(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                         std::uint32_t* e, std::uint32_t* f, std::uint32_t* g) = 0;
    virtual bool SetWdly(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                         std::uint32_t* e, std::uint32_t* f, std::uint32_t* g) = 0;
    virtual bool GetTRxoffset(std::uint32_t* tx, std::uint32_t* rx, std::uint32_t* c) = 0;
    virtual bool SetTRxoffset(std::uint32_t* tx, std::uint32_t* rx, std::uint32_t* c) = 0;
    virtual bool GetAutocal(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c,
                            std::uint32_t* enable, std::uint32_t* extra) = 0;
    virtual bool SetAutocal(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                            std::uint32_t* enable, std::uint32_t* extra) = 0;
    virtual bool GetRcvdc(std::uint32_t* a, std::uint32_t* b) = 0;
    virtual bool SetRcvdc(std::uint32_t* a, std::uint32_t* b) = 0;
    virtual bool GetDrvdc(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                          std::uint32_t* e) = 0;
    virtual bool SetDrvdc(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                          std::uint32_t* e) = 0;
    virtual bool GetDrv(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                        std::uint32_t* e) = 0;
    virtual bool SetDrv(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                        std::uint32_t* e) = 0;
    virtual bool GetStr(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                        std::uint32_t* e) = 0;
    virtual bool SetStr(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                        std::uint32_t* e) = 0;
    virtual bool GetTerm(std::uint32_t* a, std::uint32_t* b) = 0;
    virtual bool SetTerm(std::uint32_t* a, std::uint32_t* b) = 0;
    virtual bool DecodeDrv(std::uint32_t code, std::uint32_t* first, std::uint32_t* second) = 0;
    virtual bool DecodeTerm(std::uint32_t code, std::uint32_t* first, std::uint32_t* second) = 0;
    virtual bool ReadReg(std::uint32_t offset, std::uint32_t* value) = 0;
    virtual bool WriteReg(std::uint32_t offset, std::uint32_t value) = 0;
    virtual bool RegOffToName(std::uint32_t offset, std::uint32_t instance, std::uint32_t flag,
                              char* name) = 0;
    virtual bool RegNameToOff(const char* name, std::uint32_t* offset) = 0;
    // Up to *count entries of the register table; *count becomes the number filled.
    virtual bool GetRegList(std::uint32_t* offsets, std::uint32_t* instances,
                            std::uint32_t includeAll, std::uint32_t* count) = 0;
    virtual bool ReadRegList(const std::uint32_t* offsets, const std::uint32_t* instances,
                             std::uint32_t flag, std::uint32_t* values, std::uint32_t* count) = 0;
    virtual bool WriteRegList(const std::uint32_t* offsets, const std::uint32_t* instances,
                              const std::uint32_t* values, std::uint32_t* count) = 0;
    virtual bool ReadRegGroup(std::uint32_t offset, std::uint32_t* offsets,
                              std::uint32_t* instances, std::uint32_t includeAll,
                              std::uint32_t* values, std::uint32_t* count) = 0;
    virtual bool WriteRegGroup(std::uint32_t offset, std::uint32_t value, std::uint32_t* offsets,
                               std::uint32_t* instances, std::uint32_t includeAll,
                               std::uint32_t* count) = 0;
    virtual bool RegOffToGroupName(std::uint32_t offset, std::int32_t flag, char* name) = 0;
    virtual bool RegGroupNameToOff(const char* name, std::uint32_t* offset, std::uint32_t flag) = 0;
    virtual bool GetConfig(std::uint32_t item, std::uint32_t* value) = 0;
    virtual bool SetConfig(std::uint32_t item, std::uint32_t value) = 0;
    virtual std::uint32_t ReadIndirectReg(std::uint32_t index, std::uint32_t reserved) = 0;
    virtual std::uint32_t WriteIndirectReg(std::uint32_t index, std::uint32_t reserved,
                                           std::uint32_t value) = 0;
    virtual std::uint32_t RunMcSequence() = 0;
    virtual bool SyncMclkYclk() = 0;
    virtual bool ResetAsicDll() = 0;
    virtual bool Help(std::uint32_t /*flag*/) { return false; }
    virtual bool DisplaySettings() { return false; }
    virtual bool DisplayAcParams(std::uint32_t /*value*/) { return false; }
    virtual bool GetVrefInt(std::uint32_t* /*dqPercent*/, std::uint32_t* /*dqOffset*/,
                            std::uint32_t* /*qsPercent*/, std::uint32_t* /*qsOffset*/)
    {
        return false;
    }
    virtual bool SetVref(std::uint32_t mode, std::uint32_t* dqPercent, std::int32_t* dqOffset,
                         std::uint32_t* qsPercent, std::int32_t* qsOffset) = 0;
    // Numbered queries and settings whose arguments the families define. Gddr5Functions command
    // 17 writes the microcode version text (32 bytes) into text.
    virtual bool Gddr5Functions(std::uint32_t /*command*/, std::uint32_t* /*value*/, char* /*text*/)
    {
        return false;
    }
    virtual bool MiscFunctions(std::uint32_t /*command*/, std::uint32_t* /*value*/,
                               std::uint32_t* /*extra*/)
    {
        return false;
    }
    virtual bool GetGECC(std::uint32_t* /*state*/) { return false; }
    virtual bool SetGECC(std::uint32_t /*state*/) { return false; }
    virtual bool MemoryCopyDMA(std::uint32_t /*source*/, std::uint32_t /*chunkSize*/,
                               std::uint32_t /*destination*/, std::uint32_t /*byteCount*/)
    {
        return false;
    }
    virtual bool AddressToChannel(std::uint32_t /*address*/, std::uint32_t* /*channel*/)
    {
        return false;
    }
    // The families' own memory operations.
    virtual void SetDisplayHold(std::uint32_t /*enable*/) {}
    virtual void ApplyOffsetChanges() {}
    virtual void ResetMemoryDll() {}
    virtual void RestartReadDll() {}
    virtual bool GetMemoryModuleCode(std::uint32_t* /*code*/) { return false; }
    virtual bool SetDelayCodes(std::int8_t /*d1*/, std::int8_t /*d2*/, std::int8_t /*d3*/,
                               std::int8_t /*d4*/, std::int8_t /*d5*/, char /*direction*/)
    {
        return false;
    }
    virtual std::int8_t GetReadDelayCode() { return 0; }
    virtual bool SetOffset(std::int32_t /*value*/, std::uint8_t /*kind*/) { return false; }
    virtual bool SetVrefInternal(std::uint8_t /*strobe*/, std::uint8_t /*percent*/,
                                 std::int32_t /*offset*/)
    {
        return false;
    }
    virtual bool SetDramVrefCode(std::uint32_t /*code*/) { return false; }
    virtual bool SelectPerfCounterEvent(std::uint32_t /*mode*/) { return false; }
    virtual bool ReadPerfCounters(std::uint32_t /*mode*/, std::uint32_t* /*record*/)
    {
        return false;
    }
    virtual bool SetReplay(std::uint32_t /*enable*/) { return false; }
    virtual bool GetChipName(char* /*text*/) { return false; }
    // 1 when the memory PLL's spread spectrum is on, 2 when off.
    virtual bool GetMCLKPLLSpreadSpectrumStatus(std::uint32_t* /*status*/) { return false; }
    virtual bool SetMCLKPLLSpreadSpectrumStatus(std::uint32_t /*status*/) { return false; }
    virtual bool GetMCLKPLLSpreadSpectrum(std::uint32_t* /*first*/, double* /*second*/)
    {
        return false;
    }
    virtual bool SetMCLKPLLSpreadSpectrum(std::uint32_t /*first*/, double /*second*/)
    {
        return false;
    }
};
