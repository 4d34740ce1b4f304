#pragma once

#include <cstdint>

// What the console tools of the memory controllers with up to four MCDs (the "D0" and "D1"
// sub-channels of each) need of their control: its registers by dword index, the IO-debug
// words, the MCD selection and the channel count.
class CMcToolPort {
public:
    virtual std::uint32_t ToolRead(std::uint32_t reg) = 0;
    virtual void ToolWrite(std::uint32_t reg, std::uint32_t value) = 0;
    virtual std::uint32_t ToolReadIoDebug(std::uint32_t index) = 0;
    virtual void ToolWriteIoDebug(std::uint32_t index, std::uint32_t value) = 0;
    // One MCD, or all of them (reads then answer from MCD 0), each read back.
    virtual void ToolSelectMcd(std::uint32_t mcd) = 0;
    virtual void ToolSelectAllMcds() = 0;
    // MC_CONFIG and the tile select, kept by the control.
    virtual void ToolSaveSelection() = 0;
    virtual void ToolRestoreSelection() = 0;
    // 1, 2, 4 or 8.
    virtual std::uint32_t ToolChannelCount() = 0;
    // The device's delay.
    virtual void ToolDelay(std::uint32_t microseconds) = 0;
    // A register of the controller behind the port: the aperture's dword unless the controller
    // keeps its registers elsewhere (a DCT in its PCI function).
    virtual std::uint32_t ToolReadController(std::uint32_t reg) { return ToolRead(reg); }
    virtual void ToolWriteController(std::uint32_t reg, std::uint32_t value)
    {
        ToolWrite(reg, value);
    }
    // MC_IO_PAD_CNTL_D0 (half 0) and _D1 (half 1) of the selected MCD: the registers' dwords
    // 0xA74 and 0xA75 unless the control keeps them elsewhere.
    virtual std::uint32_t ToolReadPadControl(std::uint32_t half) { return ToolRead(0xA74 + half); }
    virtual void ToolWritePadControl(std::uint32_t half, std::uint32_t value)
    {
        ToolWrite(0xA74 + half, value);
    }

protected:
    ~CMcToolPort() = default;
};

namespace pravik::mc {

// Which offset the pad controls' low fields (MC_IO_PAD_CNTL_D1 bits 7:0 and 15:8) hold, the
// IO-debug words' bits 23:16 holding the other: DBI TX on the discrete controllers, DQ RX on the
// DRAM controllers of the APUs.
enum class PadOffset { kDbiTx, kDqRx };

}  // namespace pravik::mc

// Saves the MCD selection and gives it back at the end of its scope.
class CMcToolSelection {
public:
    explicit CMcToolSelection(CMcToolPort& port) : m_port(port) { m_port.ToolSaveSelection(); }
    ~CMcToolSelection() { m_port.ToolRestoreSelection(); }
    CMcToolSelection(const CMcToolSelection&) = delete;
    CMcToolSelection& operator=(const CMcToolSelection&) = delete;

private:
    CMcToolPort& m_port;
};
