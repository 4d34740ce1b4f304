#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CGraphicsDevice;
class CWattmodeTable;

// What names a family's power-management control in the power-level lines, and whether its
// engine-clock request takes the driver's clocks too.
struct ApuPowerLevelTexts {
    const char* className;  // "CCalvikPowerManagementControl"
    const char* modeWord;   // "wattmode": "... is not an operational <word> mode"
    bool driverClocks = true;
};

// Power levels 0 to 100 of an APU: the operating points of the power-state table's operational
// modes, one per VDDNB (rising, the highest SCLK kept), from which a level picks an engine clock
// between the first and the last point's and the VDDNB of the first point that reaches it. The
// list is built by the first SetPowerLevel and never again.
class CApuPowerLevels {
public:
    struct Entry {
        std::uint32_t vid;    // the VDDC index of the table level
        std::uint32_t sclk;   // 10 kHz
        std::uint32_t vddnb;  // mV
    };

    CApuPowerLevels(CGraphicsDevice* device, const ApuPowerLevelTexts& texts);

    // Levels above 100 are refused. The table's VDDC indices all become the level's; the VDDNB
    // is forced for client 1 before the engine clock when it rises, after it otherwise.
    bool SetPowerLevel(std::uint32_t level);
    // The level of the last successful SetPowerLevel.
    bool GetPowerLevel(std::uint32_t* level) const;
    // From the current VDDNB and SCLK against the list's ends, 0 to 100.
    bool GetCurrentPowerLevel(std::uint32_t* level);

private:
    bool BuildPowerLevelList();
    void AddEntry(const Entry& entry);
    bool GetPowerLevelEntry(std::uint32_t level, Entry& entry);
    // The VDDNB the voltage control requests now, in mV.
    std::optional<std::uint32_t> CurrentVddnb();
    bool ApplyClock(const Entry& entry);
    bool ApplyVddnb(const Entry& entry);
    std::string Prefix(const char* operation, const char* separator) const;

    CGraphicsDevice* m_pDevice;
    ApuPowerLevelTexts m_texts;
    std::vector<Entry> m_entries;
    bool m_listBuilt = false;
    std::int32_t m_lastLevel = -1;
};

// A power-management control (Control, built with the device and the arguments after the texts)
// whose power-level operations are the APU's.
template <class Control>
class CApuPowerLevelControl : public Control {
public:
    template <class... Arguments>
    CApuPowerLevelControl(CGraphicsDevice* device, const ApuPowerLevelTexts& texts,
                          const Arguments&... arguments)
        : Control(device, arguments...), m_powerLevels(device, texts)
    {
    }

    bool SetPowerLevel(std::uint32_t level) override { return m_powerLevels.SetPowerLevel(level); }
    bool GetPowerLevel(std::uint32_t* level) override { return m_powerLevels.GetPowerLevel(level); }
    bool GetCurrentPowerLevel(std::uint32_t* level) override
    {
        return m_powerLevels.GetCurrentPowerLevel(level);
    }

private:
    CApuPowerLevels m_powerLevels;
};
