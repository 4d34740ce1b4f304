#pragma once

#include <array>
#include <cstdint>

#include "pravik/board/clock_chips/ics_programmable.h"

// The ICS951461 clock generator: the CPU and GFX PLLs (outputs 0-3: CPU reference and
// interface, GFX PCIE reference and interface) and the SB PCIE clock chosen by a 5-bit code
// (outputs 4 and 5). A change steps the PLL's N one code at a time, 5 ms a step, and a CPU
// change first adjusts the northbridge. Targets outside an output's range are refused before
// anything is written, and the image is read again before every change.
class CICS951461 : public CICSProgrammable {
public:
    static constexpr std::size_t kRegisterCount = 21;
    using Straps = std::array<double, 16>;

    explicit CICS951461(CSMBUS* smbus);

    bool SetFrequency(int output, std::uint32_t mhz, bool restoreDefault) override;
    bool GetFrequency(int output, double* mhz) override;
    bool GetDefaultFrequency(int output, std::uint32_t* mhz) override;
    bool GetMaxFrequency(int output, std::uint32_t* mhz) override;
    bool GetMinFrequency(int output, std::uint32_t* mhz) override;
    bool GetOutputName(int output, const char** name) override;
    int GetOutputCount() override { return kOutputs; }
    bool SyncRegisters(bool write) override;
    double GetGfxSelectedFrequency() override;
    double GetHostSelectedFrequency() override;
    int GetSBMode() override;
    double GetSBMinFrequency() override { return 100.0; }
    double GetSBMaxFrequency() override { return 107.0; }
    double GetPCIESelectedFrequency() override;
    void SetSBCode(std::uint8_t code) override;
    void SetSBMode(int mode) override;
    // The GFX PLL (output 2) and the CPU PLL (output 0), stepped as a change of frequency.
    bool SetGfxFrequencyByPercent(bool restoreDefault, double percent) override;
    bool SetHostFrequencyByPercent(bool restoreDefault, double percent) override;
    bool Detect() override;
    double GetGfxFrequency() override;
    double GetHostFrequency() override;

protected:
    static constexpr int kOutputs = 6;

    // What tells the twin chips of this register map apart.
    struct Variant {
        const char* name;
        std::uint8_t deviceId;  // register 6
        std::array<const char*, kOutputs> outputNames;
        std::array<std::uint32_t, kOutputs> defaults;
        std::array<std::uint32_t, kOutputs> maxima;
        std::array<std::uint32_t, kOutputs> minima;
        // The host PLL's strap table (register 0 bits 3:0).
        Straps hostStraps;
        // Output 1 runs at this multiple of the host PLL.
        std::uint32_t hostInterfaceFactor;
        bool adjustsNorthbridge;
        // Every change first sets bit 7 of register 6 and writes that register alone.
        bool announcesChanges;
    };

    CICS951461(CSMBUS* smbus, const Variant& variant);

private:
    static const Variant kICS951461;

    // Where a PLL keeps its codes in the image.
    struct Pll {
        std::size_t mRegister;
        std::size_t nRegister;
        const std::array<std::uint32_t, 16>* dividers;
        unsigned selectShift;
    };
    static const Pll kCpuPll;
    static const Pll kGfxPll;

    std::uint32_t N(const Pll& pll) const;
    std::uint32_t M(const Pll& pll) const;
    double Frequency(const Pll& pll) const;
    void StoreN(const Pll& pll, std::uint32_t n);
    void StoreM(const Pll& pll, std::uint32_t m);
    std::uint32_t SBCode() const;
    double CpuDefault() const;
    double GfxDefault() const;
    StepResult SetPll(const Pll& pll, const Aim& aim);
    bool SetPllByPercent(const char* method, int output, const Pll& pll, bool restoreDefault,
                         double percent);
    bool AnnounceChange();
    // Writes the whole image; an Error line when the transfer fails.
    bool WriteImage();

    const Variant& m_Variant;
};
