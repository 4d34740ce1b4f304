#pragma once

#include <vector>

#include "pravik/board/clock_chips/ics_programmable.h"

// The SLG8LP622 clock generator, reached register by register (byte data, command = register
// | 0x80): each output is a 5-bit code into a fixed table of frequencies, the HT clock in
// register 3, the PCIE clocks in register 4 (table A) or register 6 (table B), as register 18
// chooses for each. A change takes the highest table frequency below the target; the
// defaults are the codes the chip held when it was found.
class CSLG8LP622 : public CICSProgrammable {
public:
    static constexpr std::size_t kRegisterCount = 29;

    explicit CSLG8LP622(CSMBUS* smbus);

    bool SetFrequency(int output, std::uint32_t mhz, bool restoreDefault) override;
    bool GetFrequency(int output, double* mhz) override;
    bool GetDefaultFrequency(int output, std::uint32_t* mhz) override;
    bool GetMaxFrequency(int output, std::uint32_t* mhz) override;
    bool GetMinFrequency(int output, std::uint32_t* mhz) override;
    bool GetOutputName(int output, const char** name) override;
    int GetOutputCount() override { return kOutputs; }
    bool SyncRegisters(bool write) override;
    bool Detect() override;
    double GetGfxFrequency() override;
    double GetHostFrequency() override;

private:
    static constexpr int kOutputs = 4;

    // The code register and the table of an output.
    struct Selection {
        std::size_t reg;
        const double* table;
    };
    Selection SelectionOf(int output) const;
    double FrequencyOf(int output) const;

    std::vector<std::uint8_t> m_Snapshot;
};
