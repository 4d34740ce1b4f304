#pragma once

#include <cstdint>

#include "pravik/device/controls/mc_control.h"

// The memory-controller operations of a family that has none of them: each refuses (false, 0,
// nothing written). The families derive it and supply what they have, and Clone.
class CRefusingMcControl : public CMcControl {
public:
    using CMcControl::CMcControl;

    bool GetChannel(char*) override { return false; }
    bool SetChannel(const char*) override { return false; }
    bool GetAdj(std::uint32_t*, std::uint32_t*, std::uint32_t*, std::uint32_t*) override
    {
        return false;
    }
    bool SetAdj(std::uint32_t*, std::uint32_t*, std::uint32_t*, std::uint32_t*) override
    {
        return false;
    }
    bool GetWdly(std::uint32_t*, std::uint32_t*, std::uint32_t*, std::uint32_t*, std::uint32_t*,
                 std::uint32_t*, std::uint32_t*) override
    {
        return false;
    }
    bool SetWdly(std::uint32_t*, std::uint32_t*, std::uint32_t*, std::uint32_t*, std::uint32_t*,
                 std::uint32_t*, std::uint32_t*) override
    {
        return false;
    }
    bool GetTRxoffset(std::uint32_t*, std::uint32_t*, std::uint32_t*) override { return false; }
    bool SetTRxoffset(std::uint32_t*, std::uint32_t*, std::uint32_t*) override { return false; }
    bool GetAutocal(std::uint32_t*, std::uint32_t*, std::uint32_t*, std::uint32_t*,
                    std::uint32_t*) override
    {
        return false;
    }
    bool SetAutocal(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t*,
                    std::uint32_t*) override
    {
        return false;
    }
    bool GetRcvdc(std::uint32_t*, std::uint32_t*) override { return false; }
    bool SetRcvdc(std::uint32_t*, std::uint32_t*) override { return false; }
    bool GetDrvdc(std::uint32_t*, std::uint32_t*, std::uint32_t*, std::uint32_t*,
                  std::uint32_t*) override
    {
        return false;
    }
    bool SetDrvdc(std::uint32_t*, std::uint32_t*, std::uint32_t*, std::uint32_t*,
                  std::uint32_t*) override
    {
        return false;
    }
    bool GetDrv(std::uint32_t*, std::uint32_t*, std::uint32_t*, std::uint32_t*,
                std::uint32_t*) override
    {
        return false;
    }
    bool SetDrv(std::uint32_t*, std::uint32_t*, std::uint32_t*, std::uint32_t*,
                std::uint32_t*) override
    {
        return false;
    }
    bool GetStr(std::uint32_t*, std::uint32_t*, std::uint32_t*, std::uint32_t*,
                std::uint32_t*) override
    {
        return false;
    }
    bool SetStr(std::uint32_t*, std::uint32_t*, std::uint32_t*, std::uint32_t*,
                std::uint32_t*) override
    {
        return false;
    }
    bool GetTerm(std::uint32_t*, std::uint32_t*) override { return false; }
    bool SetTerm(std::uint32_t*, std::uint32_t*) override { return false; }
    bool DecodeDrv(std::uint32_t, std::uint32_t*, std::uint32_t*) override { return false; }
    bool DecodeTerm(std::uint32_t, std::uint32_t*, std::uint32_t*) override { return false; }
    bool ReadReg(std::uint32_t, std::uint32_t*) override { return false; }
    bool WriteReg(std::uint32_t, std::uint32_t) override { return false; }
    bool RegOffToName(std::uint32_t, std::uint32_t, std::uint32_t, char*) override { return false; }
    bool RegNameToOff(const char*, std::uint32_t*) override { return false; }
    bool GetRegList(std::uint32_t*, std::uint32_t*, std::uint32_t, std::uint32_t*) override
    {
        return false;
    }
    bool ReadRegList(const std::uint32_t*, const std::uint32_t*, std::uint32_t, std::uint32_t*,
                     std::uint32_t*) override
    {
        return false;
    }
    bool WriteRegList(const std::uint32_t*, const std::uint32_t*, const std::uint32_t*,
                      std::uint32_t*) override
    {
        return false;
    }
    bool ReadRegGroup(std::uint32_t, std::uint32_t*, std::uint32_t*, std::uint32_t, std::uint32_t*,
                      std::uint32_t*) override
    {
        return false;
    }
    bool WriteRegGroup(std::uint32_t, std::uint32_t, std::uint32_t*, std::uint32_t*, std::uint32_t,
                       std::uint32_t*) override
    {
        return false;
    }
    bool RegOffToGroupName(std::uint32_t, std::int32_t, char*) override { return false; }
    bool RegGroupNameToOff(const char*, std::uint32_t*, std::uint32_t) override { return false; }
    bool GetConfig(std::uint32_t, std::uint32_t*) override { return false; }
    bool SetConfig(std::uint32_t, std::uint32_t) override { return false; }
    std::uint32_t ReadIndirectReg(std::uint32_t, std::uint32_t) override { return 0; }
    std::uint32_t WriteIndirectReg(std::uint32_t, std::uint32_t, std::uint32_t) override
    {
        return 0;
    }
    std::uint32_t RunMcSequence() override { return 0; }
    bool SyncMclkYclk() override { return false; }
    bool ResetAsicDll() override { return false; }
    bool SetVref(std::uint32_t, std::uint32_t*, std::int32_t*, std::uint32_t*,
                 std::int32_t*) override
    {
        return false;
    }
};
