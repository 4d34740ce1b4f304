#pragma once

#include "pravik/device/command_table_hardware.h"

class CGraphicsDevice;

// The command-table interpreter's hardware callbacks on one device: memory-mapped registers
// and delays. Configuration, system I/O, frame-buffer, memory-controller and PLL accesses are
// not provided; they log and read 0. Without a device every access logs and reads 0.
class CHwServDiag final : public CCommandTableHardware {
public:
    explicit CHwServDiag(CGraphicsDevice* device) : m_device(device) {}

    void DelayMilliseconds(std::uint32_t count) override;
    void DelayMicroseconds(std::uint32_t count) override;
    std::uint32_t ReadRegister(std::uint32_t index) override;
    void WriteRegister(std::uint32_t index, std::uint32_t value) override;
    std::uint32_t ReadIndReg32(std::uint32_t index) override;
    void WriteIndReg32(std::uint32_t index, std::uint32_t value) override;
    std::uint32_t ReadPCIReg(std::uint32_t index, unsigned bits) override;
    void WritePCIReg(std::uint32_t index, std::uint32_t value, unsigned bits) override;
    std::uint32_t ReadSysIOReg(std::uint32_t index, unsigned bits) override;
    void WriteSysIOReg(std::uint32_t index, std::uint32_t value, unsigned bits) override;
    std::uint32_t ReadFrameBuffer32(std::uint32_t index) override;
    void WriteFrameBuffer32(std::uint32_t index, std::uint32_t value) override;
    std::uint32_t ReadMC32(std::uint32_t index) override;
    void WriteMC32(std::uint32_t index, std::uint32_t value) override;
    std::uint32_t ReadPLL32(std::uint32_t index) override;
    void WritePLL32(std::uint32_t index, std::uint32_t value) override;

private:
    CGraphicsDevice* CheckDevice();

    CGraphicsDevice* m_device;
};
