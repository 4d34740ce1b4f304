#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "pravik/board/clock_chips/ics_programmable.h"

// The ICS9LPRS47x clock generators (ICS9LPRS471, 472 and 478 by register 7): four PLLs (HT,
// GFX PCIE, SRC PCIE, SB PCIE), each dividing by its code M and multiplying by its 11-bit code
// N. The HT and SRC PLLs run from 48 MHz, the GFX and SB PLLs from the SRC clock's VCO divided
// by 12. A change steps N one code a step with a whole-image write and 5 ms each; targets
// outside an output's range are refused before anything is written.
class CICS9LPRS472 : public CICSProgrammable {
public:
    static constexpr std::size_t kRegisterCount = 32;

    explicit CICS9LPRS472(CSMBUS* smbus);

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
    double GetPCIESelectedFrequency() override;
    // The GFX PLL and the HT PLL, stepped as a change of frequency.
    bool SetGfxFrequencyByPercent(bool restoreDefault, double percent) override;
    bool SetHostFrequencyByPercent(bool restoreDefault, double percent) override;
    bool Detect() override;
    double GetGfxFrequency() override;
    double GetHostFrequency() override;

private:
    static constexpr int kOutputs = 4;

    // Where a PLL keeps its codes, and its post-dividers.
    struct Pll {
        std::size_t mRegister;       // bits 5:0 M, bits 7:6 N bits 2:1
        std::size_t nRegister;       // N bits 10:3
        std::size_t selectRegister;  // bit 7 N bit 0, bits 3:0 the post-divider select
        std::uint8_t enableBit;      // of register 12
        const std::array<std::uint32_t, 16>* dividers;
    };
    enum PllIndex { kHT, kGFX, kSRC, kSB };
    static const std::array<Pll, 4> kPlls;

    std::uint32_t N(const Pll& pll) const;
    std::uint32_t M(const Pll& pll) const;
    std::uint32_t Divider(const Pll& pll) const;
    void StoreN(const Pll& pll, std::uint32_t n);
    // The PLL's reference: 48 MHz, or the SRC VCO / 12 for the GFX and SB PLLs.
    double Reference(PllIndex index) const;
    // The PLL's formula; none where M is 0.
    std::optional<double> PllFrequency(PllIndex index) const;
    double DefaultOf(PllIndex index);
    StepResult SetPll(PllIndex index, const Aim& aim);
    bool SetPllByPercent(const char* method, PllIndex index, bool restoreDefault, double percent);
    bool WriteImage();
};
