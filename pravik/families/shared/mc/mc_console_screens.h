#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "pravik/device/controls/mc_frame_buffer_probe.h"
#include "pravik/families/shared/mc/mc_gddr5_tools.h"
#include "pravik/families/shared/mc/mc_misc_functions.h"
#include "pravik/families/shared/mc/mc_register_catalogue.h"
#include "pravik/families/shared/mc/mc_tool_port.h"
#include "pravik/families/shared/mc/mc_training_logs.h"
#include "pravik/families/shared/mc/mc_tuning_menu.h"

class CGraphicsDevice;

// The tool port of a memory-controller console: besides the registers, the device whose clock
// control the tools read (null for none), where the control keeps the clocks a tool read
// (10 kHz units), video memory, the displays' fetch and the GDDR5 init list.
class CMcConsolePort : public CMcToolPort {
public:
    virtual CGraphicsDevice* ToolDevice() = 0;
    virtual void StoreClocks(std::uint32_t engineClock, std::uint32_t memoryClock) = 0;
    virtual std::uint32_t ReadFB32(std::uint32_t address) = 0;
    virtual void WriteFB32(std::uint32_t address, std::uint32_t value) = 0;
    virtual void SetDisplayFetch(bool enable) = 0;
    // The init list's registers in list order, each entry of the register table it names read
    // in the selection in force.
    virtual std::vector<McListedRegister> ReadGddr5InitList() = 0;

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
    // 0: no strobe mode; 1 LOW, 2 HIGH.
    std::uint32_t strobeMode = 0;
};

// What a family's console screens take from its table.
struct McConsoleLayout {
    using HelpSection = std::span<const char* const>;

    // The control's name in Error lines and logs.
    const char* control;
    // The help's sections after the pad options.
    std::span<const HelpSection> helpSections;
    // The framing register of the YCLK edges' second column; an edge nibble below 9 reads 0,
    // or with edgeWraps (nibble - 9) / 6 unsigned.
    std::uint32_t yclkFramingRegister;
    bool edgeWraps;
    pravik::mc::DramVrefSwitch dramVrefSwitch;
    std::span<const pravik::mc::MiscFieldRead> statusFields;
    bool scramblingNeedsSave;
};

// The screens of the Farvale and Gorvale memory-controller consoles over the family's table and
// hooks: the help, the settings screen, the GDDR5 and miscellaneous functions with the register
// list, the frame-buffer save modes and the display pulse; and the register access, memory type
// and clocks under them. Text goes to standard output.
class CMcConsoleScreens {
public:
    using HelpSection = McConsoleLayout::HelpSection;

    // The pad options, the family's sections and, with internal, the internal options.
    bool Help(bool internal);
    bool DisplaySettings();
    // params[0] is a count for codes 6 to 9; out-buffers of code 17 hold textBytes.
    bool Gddr5Functions(std::uint32_t code, std::uint32_t* out, std::int32_t* params,
                        std::size_t textBytes);
    // Command 6 answers whether scrambling is on, which the settings head shows.
    bool MiscFunctions(std::uint32_t code, std::uint32_t* out, const char* text);
    // 0 save to the save area, 1 write it back, 2 save to "mcl0ad.txt", 3 load from it (a bad
    // file writes nothing), any other value the display pulse.
    bool SaveRestoreFrameBuffer(std::int8_t op);

    void SetTuningMenuSeams(pravik::mc::TuningMenuSeams seams) { m_menuSeams = std::move(seams); }

protected:
    CMcConsoleScreens(CMcConsolePort& port, const McConsoleLayout& layout);
    ~CMcConsoleScreens() = default;

    virtual const McConsoleFacts& Facts() const = 0;

    // The settings head: the microcode's revision (0 for none) and the strobe mode's VREF word,
    // and the line of a GDDR5 board outside strobe mode.
    virtual std::uint32_t UcodeRevision() = 0;
    virtual std::uint32_t StrobeVrefWord() = 0;
    virtual void PrintSpeedModeLine() {}
    // The settings rows' cells and the rows that are the family's own.
    virtual void PrintTerminationCell(std::uint32_t code, std::uint32_t side) = 0;
    virtual void PrintDriveCell(std::uint32_t code, std::uint32_t side) = 0;
    virtual void PrintReadTrainingCell() = 0;
    virtual void PrintStrengths() = 0;
    virtual void PrintVrefs() = 0;

    // The GDDR5 functions that are the family's own.
    virtual bool SetChannelOffsets(std::uint32_t kind, const std::int32_t* params) = 0;
    virtual bool PrintEdcTestSummary(std::uint32_t unit, std::uint32_t selector) = 0;
    virtual bool PrintChannelOffsets() = 0;
    virtual pravik::mc::McLogLayout LogLayout() = 0;
    virtual bool LogDramTemperatures() = 0;
    virtual bool ReportUcodeVersion(std::uint32_t* out, std::int32_t* params,
                                    std::size_t textBytes) = 0;
    virtual bool PrintGddr5Information() = 0;

    // The miscellaneous functions' FA status and configuration field, and the frame buffer's
    // save area.
    virtual bool PrintFaStatus() = 0;
    virtual std::uint32_t ConfigurationField() = 0;
    virtual void SaveFrameBufferArea() = 0;
    virtual void RestoreFrameBufferArea() = 0;

    // With every MCD selected, the offsets and the counts of the EDC summary line appended at
    // the clocks read now; false with the text printed when the counts cannot be read.
    bool AppendEdcSummaryCounts(std::string& text);

    bool IsType(const char* name) const;
    bool IsGddr5() const;
    bool StrobeMode() const;
    std::uint32_t Read(std::uint32_t reg);
    void Write(std::uint32_t reg, std::uint32_t value);
    void WriteBits(std::uint32_t reg, unsigned high, unsigned low, std::uint32_t value);
    // Without a clock control the clocks stay as they were.
    void RefreshClocks();
    FrameBufferAccess FrameBuffer();
    void PulseDisplayControllers();
    const char* Control() const { return m_layout.control; }

    std::uint32_t m_engineClock = 0;
    std::uint32_t m_memoryClock = 0;
    pravik::mc::TuningMenuSeams m_menuSeams = pravik::mc::ConsoleTuningMenuSeams();

private:
    void PrintHeadLines();
    void PrintGddr5HeadLine();
    void PrintPads();
    void PrintYclkEdges();
    int YclkEdge(std::uint32_t word) const;
    void PrintDelays();
    void PrintDramPads();
    void PrintDramVref();
    bool ListGddr5Registers(std::uint32_t* out);
    bool ReportDramTemperature();

    CMcConsolePort& m_port;
    const McConsoleLayout& m_layout;
};
