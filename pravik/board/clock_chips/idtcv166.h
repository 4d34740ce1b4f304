#pragma once

#include "pravik/board/clock_chips/ics_programmable.h"

// The IDTCV166 clock generator: the HT clock a 9-bit code in whole MHz (register 16 bit 0 and
// register 17), the GFX PCIE clock an 8-bit code in half MHz (register 18). A change steps the
// code one at a time, 5 ms a step, writing only the registers of the code; targets outside an
// output's range or beyond its code are refused before anything is written.
class CIDTCV166 : public CICSProgrammable {
public:
    static constexpr std::size_t kRegisterCount = 26;

    explicit CIDTCV166(CSMBUS* smbus);

    bool SetFrequency(int output, std::uint32_t mhz, bool restoreDefault) override;
    bool GetFrequency(int output, double* mhz) override;
    bool GetDefaultFrequency(int output, std::uint32_t* mhz) override;
    bool GetMaxFrequency(int output, std::uint32_t* mhz) override;
    bool GetMinFrequency(int output, std::uint32_t* mhz) override;
    bool GetOutputName(int output, const char** name) override;
    int GetOutputCount() override { return kOutputs; }
    bool SyncRegisters(bool write) override;
    double GetGfxSelectedFrequency() override { return 100.0; }
    double GetHostSelectedFrequency() override { return 200.0; }
    // The GFX code and the HT code, each moved to the next whole code at or above the changed
    // one and stepped as a change of frequency.
    bool SetGfxFrequencyByPercent(bool restoreDefault, double percent) override;
    bool SetHostFrequencyByPercent(bool restoreDefault, double percent) override;
    bool Detect() override;
    double GetGfxFrequency() override;
    double GetHostFrequency() override;

private:
    static constexpr int kOutputs = 4;

    std::uint32_t HTCode() const;
    bool EnableProgramming();
    bool StepHT(std::uint32_t target);
    // Refuses a code beyond the register's eight bits before anything is written, with an
    // Error line of the method.
    bool StepGfx(std::uint32_t target, const char* method);
    bool Write(std::uint8_t firstRegister, std::uint8_t count);
};
