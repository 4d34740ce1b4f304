#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "pravik/families/shared/mc/mc_tool_port.h"
#include "pravik/families/shared/mc/mc_tuning_menu.h"

class CGraphicsDevice;

// The tool port of a memory-controller console: besides the registers, the device whose clock
// control the tools read (null for none) and where the control keeps the clocks a tool read
// (10 kHz units).
class CMcConsolePort : public CMcToolPort {
public:
    virtual CGraphicsDevice* ToolDevice() = 0;
    virtual void StoreClocks(std::uint32_t engineClock, std::uint32_t memoryClock) = 0;

protected:
    ~CMcConsolePort() = default;
};

// What every console reads of the control's identification.
struct McConsoleFacts {
    std::string typeName;
    std::string chipName;
    std::uint32_t modeRegister1 = 0;
    std::uint32_t rankBit = 0;
    std::uint32_t bankBits = 0;
    // The power-state byte the settings head shows (127 and above as a signed byte: no DPM).
    std::uint8_t powerState = 0;
};

// The screens the Farvale and Gorvale memory-controller consoles share over the family's rows:
// the help over its sections, the settings screen (its head, then the rows the family prints)
// and the counts of the EDC test's summary line; and the register access, memory type and
// clocks under them. Text goes to standard output.
class CMcConsoleScreens {
public:
    using HelpSection = std::span<const char* const>;

    // The pad options, the family's sections and, with internal, the internal options.
    bool Help(bool internal);
    bool DisplaySettings();
    // Command 6 answers whether scrambling is on, which the settings head shows.
    virtual bool MiscFunctions(std::uint32_t command, std::uint32_t* value, const char* text) = 0;

    void SetTuningMenuSeams(pravik::mc::TuningMenuSeams seams) { m_menuSeams = std::move(seams); }

protected:
    CMcConsoleScreens(CMcConsolePort& port, std::span<const HelpSection> helpSections);
    ~CMcConsoleScreens() = default;

    virtual const McConsoleFacts& Facts() const = 0;
    // The settings head's line of a GDDR5 board, and the screen's rows after the head.
    virtual void PrintGddr5HeadLine() = 0;
    virtual void PrintPads() = 0;
    virtual void PrintYclkEdges() = 0;
    virtual void PrintDelays() = 0;
    virtual void PrintStrengths() = 0;
    virtual void PrintVrefs() = 0;
    virtual void PrintDramPads() = 0;
    virtual void PrintDramVref() = 0;

    // With every MCD selected, the offsets and the counts of the EDC summary line appended at
    // the clocks read now; false with the text printed when the counts cannot be read.
    bool AppendEdcSummaryCounts(std::string& text);

    bool IsType(const char* name) const;
    bool IsGddr5() const;
    std::uint32_t Read(std::uint32_t reg);
    void Write(std::uint32_t reg, std::uint32_t value);
    void WriteBits(std::uint32_t reg, unsigned high, unsigned low, std::uint32_t value);
    // Without a clock control the clocks stay as they were.
    void RefreshClocks();

    std::uint32_t m_engineClock = 0;
    std::uint32_t m_memoryClock = 0;
    pravik::mc::TuningMenuSeams m_menuSeams = pravik::mc::ConsoleTuningMenuSeams();

private:
    void PrintHeadLines();

    CMcConsolePort& m_port;
    std::span<const HelpSection> m_helpSections;
};
