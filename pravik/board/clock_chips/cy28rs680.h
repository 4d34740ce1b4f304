#pragma once

#include <optional>

#include "pravik/board/clock_chips/ics_programmable.h"

// The CY28RS680 clock generator (17 registers, single block transfers): the CPU clock N x FSB
// / M, the ZebG clock N x 240 / D and the SRC clock (register 8 + 256) x 14.31818 / 64, each
// its fixed clock while its enable bit of register 16 is clear. A change steps the code one a
// step with a whole-image write and 5 ms each; targets outside an output's range, or beyond
// what its code reaches, are refused before anything is written.
class CCY28RS680 : public CICSProgrammable {
public:
    static constexpr std::size_t kRegisterCount = 17;

    explicit CCY28RS680(CSMBUS* smbus);

    bool SetFrequency(int output, std::uint32_t mhz, bool restoreDefault) override;
    bool GetFrequency(int output, double* mhz) override;
    bool GetDefaultFrequency(int output, std::uint32_t* mhz) override;
    bool GetMaxFrequency(int output, std::uint32_t* mhz) override;
    bool GetMinFrequency(int output, std::uint32_t* mhz) override;
    bool GetOutputName(int output, const char** name) override;
    int GetOutputCount() override { return kOutputs; }
    bool SyncRegisters(bool write) override;
    // The ZebG PLL and the CPU PLL, stepped as a change of frequency.
    bool SetGfxFrequencyByPercent(bool restoreDefault, double percent) override;
    bool SetHostFrequencyByPercent(bool restoreDefault, double percent) override;
    bool Detect() override;
    double GetGfxFrequency() override;
    double GetHostFrequency() override;

private:
    static constexpr int kOutputs = 3;

    std::uint32_t CpuN() const;
    std::uint32_t CpuM() const;
    std::optional<double> Fsb() const;
    std::uint32_t ZebGN() const;
    std::uint32_t ZebGDivider() const;
    // The CPU PLL's formula, whatever its enable bit says; none without an FSB or with M = 0.
    std::optional<double> CpuPllFrequency() const;
    std::optional<double> CpuFrequency() const;
    double ZebGPllFrequency() const;
    double ZebGFrequency() const;
    double SrcFrequency() const;
    void StoreCpuN(std::uint32_t n);
    void StoreZebGN(std::uint32_t n);
    StepResult SetCpu(const Aim& aim);
    StepResult SetZebG(const Aim& aim);
    StepResult SetSrc(std::uint32_t target, bool restoreDefault);
    // Moves the code one step at a time to the target, each step stored and written.
    template <class Store>
    bool Step(std::uint32_t from, std::uint32_t to, std::uint8_t enableBit, Store store);
    bool WriteImage();
};
