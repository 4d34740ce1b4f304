#pragma once

#include <cstdint>

// The hardware a command table acts on: one operation per kind of access the byte code
// makes. Register indices are dword indices. Slots a table of operations leaves alone read 0
// and do nothing.
class CCommandTableHardware {
public:
    CCommandTableHardware() = default;
    CCommandTableHardware(const CCommandTableHardware&) = delete;
    CCommandTableHardware& operator=(const CCommandTableHardware&) = delete;
    virtual ~CCommandTableHardware() = default;

    virtual void DelayMilliseconds(std::uint32_t /*count*/) {}
    virtual void DelayMicroseconds(std::uint32_t /*count*/) {}
    virtual std::uint32_t ReadRegister(std::uint32_t /*index*/) { return 0; }
    virtual void WriteRegister(std::uint32_t /*index*/, std::uint32_t /*value*/) {}
    // Register access of the indirect I/O programs.
    virtual std::uint32_t ReadIndReg32(std::uint32_t /*index*/) { return 0; }
    virtual void WriteIndReg32(std::uint32_t /*index*/, std::uint32_t /*value*/) {}
    virtual void PostCode(std::uint8_t /*code*/) {}
    virtual void DebugCode(std::uint8_t /*code*/) {}
    // Configuration and system I/O space, 8, 16 or 32 bits wide.
    virtual std::uint32_t ReadPCIReg(std::uint32_t /*index*/, unsigned /*bits*/) { return 0; }
    virtual void WritePCIReg(std::uint32_t /*index*/, std::uint32_t /*value*/, unsigned /*bits*/) {}
    virtual std::uint32_t ReadSysIOReg(std::uint32_t /*index*/, unsigned /*bits*/) { return 0; }
    virtual void WriteSysIOReg(std::uint32_t /*index*/, std::uint32_t /*value*/, unsigned /*bits*/)
    {
    }
    virtual std::uint32_t ReadFrameBuffer32(std::uint32_t /*index*/) { return 0; }
    virtual void WriteFrameBuffer32(std::uint32_t /*index*/, std::uint32_t /*value*/) {}
    virtual std::uint32_t ReadMC32(std::uint32_t /*index*/) { return 0; }
    virtual void WriteMC32(std::uint32_t /*index*/, std::uint32_t /*value*/) {}
    virtual std::uint32_t ReadPLL32(std::uint32_t /*index*/) { return 0; }
    virtual void WritePLL32(std::uint32_t /*index*/, std::uint32_t /*value*/) {}
};
