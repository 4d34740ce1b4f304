#pragma once

#include <cstdint>
#include <vector>

#include "pravik/device/controls/device_control.h"

// How one engine transaction begins and ends.
enum I2CTransferMode : std::uint32_t {
    kI2CWholeTransaction = 1,    // START, bytes, STOP
    kI2COpenTransaction = 2,     // START, bytes, no STOP: a repeated START may follow
    kI2CClosingTransaction = 4,  // no START, bytes, STOP
};

// Status bits of an engine transaction; 0 is success.
using I2CResult = std::uint32_t;
inline constexpr I2CResult kI2CResultNak = 1;
inline constexpr I2CResult kI2CResultTimeout = 2;
inline constexpr I2CResult kI2CResultSoftwareTimeout = 4;
inline constexpr I2CResult kI2CResultNoLine = 8;

// The display I2C engine of a device, with the lines it may select. Line codes are 1 to 9;
// which pins a code stands for is the family engine's business.
class CI2CControl : public CDeviceControl {
public:
    static constexpr std::uint32_t kInitialLine = 3;

    // Null line lists give the normal lines {1, 2, 3} and no debug lines.
    CI2CControl(CGraphicsDevice* device, const std::vector<std::uint32_t>* pI2Clines,
                const std::vector<std::uint32_t>* pAllI2Clines);

    // Clocks in kHz; SetI2CClock returns the clock now in force.
    virtual std::uint32_t SetI2CClock(std::uint32_t clock) = 0;
    virtual std::uint32_t GetI2CClock() = 0;
    // Writes {address, reg} without STOP, then reads count bytes from address | 1.
    virtual bool ReadRegister(std::uint8_t address, std::uint8_t reg, std::uint8_t* buffer,
                              std::uint32_t count, std::uint32_t ignored, I2CResult* result);
    virtual bool ResetEngine() = 0;
    virtual bool FreeBus(I2CResult* result) = 0;
    // data[0] is the 8-bit device address; true when result is 0.
    virtual bool SetData(std::uint32_t count, std::uint8_t* data, I2CTransferMode mode,
                         I2CResult* result) = 0;
    // address is the 8-bit address byte with the read bit set; true when result is 0.
    virtual bool GetData(std::uint32_t address, std::uint32_t count, std::uint8_t* buffer,
                         I2CTransferMode mode, I2CResult* result) = 0;
    virtual bool TestDDCLine(std::uint32_t line);
    // Selects a line of the normal list; false (selection kept) for any other line.
    virtual bool SetDDCLine(std::uint32_t line);
    // Selects a line of the debug list; false (selection kept) for any other line.
    virtual bool SetLine_Debug(std::uint32_t line);
    virtual I2CResult ReadI2CData(std::uint32_t address, std::uint8_t* buffer,
                                  std::uint32_t count, I2CTransferMode mode) = 0;
    virtual I2CResult WriteI2CData(std::uint8_t* data, std::uint32_t count,
                                   I2CTransferMode mode) = 0;

    // The line selected now: the constructor's or that of the last selection.
    std::uint32_t GetSelectedLine() const { return m_nLine; }
    // The normal lines, in the order the board-chip probes try them.
    const std::vector<std::uint32_t>& GetI2CLines() const { return m_vI2CLines; }
    // The board maker's line at index; false when there is none.
    bool GetOEMI2CLine(std::uint32_t index, std::uint32_t* line) const;
    std::uint32_t GetNumOEMI2CLines() const
    {
        return static_cast<std::uint32_t>(m_vOEMI2CLines.size());
    }

protected:
    std::uint32_t m_nLine = kInitialLine;
    std::vector<std::uint32_t> m_vI2CLines;
    // Filled by the family engines from the video BIOS.
    std::vector<std::uint32_t> m_vOEMI2CLines;
    std::vector<std::uint32_t> m_vAllI2CLines;

private:
    bool SelectFrom(const std::vector<std::uint32_t>& lines, std::uint32_t line);
};

// Keeps a caller's line selection across transfers of its owner on other lines: at its end it
// selects the line that was selected at its start again, through the normal list, else the
// debug list.
class CI2CLineSelectionKeeper {
public:
    explicit CI2CLineSelectionKeeper(CI2CControl& control)
        : m_control(control), m_line(control.GetSelectedLine())
    {
    }
    ~CI2CLineSelectionKeeper()
    {
        if (!m_control.SetDDCLine(m_line)) {
            m_control.SetLine_Debug(m_line);
        }
    }

    CI2CLineSelectionKeeper(const CI2CLineSelectionKeeper&) = delete;
    CI2CLineSelectionKeeper& operator=(const CI2CLineSelectionKeeper&) = delete;

private:
    CI2CControl& m_control;
    std::uint32_t m_line;
};
