#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CSMBUS;

namespace clock_chips {

// Sleeps on the platform's clock while a PLL or a bus the chip feeds settles.
void Wait(std::uint32_t milliseconds);

}  // namespace clock_chips

// A programmable clock generator on the motherboard's SMBus (address byte 0xD2): its register
// image as last read or about to be written, and the operations its drivers share. Outputs
// count from 0; a failing query stores 0 in its out-value. Frequencies are in MHz.
class CICSProgrammable {
public:
    static constexpr std::uint8_t kAddress = 0xD2;

    virtual ~CICSProgrammable() = default;

    CICSProgrammable(const CICSProgrammable&) = delete;
    CICSProgrammable& operator=(const CICSProgrammable&) = delete;

    // With restoreDefault the output's default replaces the target.
    virtual bool SetFrequency(int output, std::uint32_t mhz, bool restoreDefault);
    virtual bool GetFrequency(int output, double* mhz);
    virtual bool GetDefaultFrequency(int output, std::uint32_t* mhz);
    virtual bool GetMaxFrequency(int output, std::uint32_t* mhz);
    virtual bool GetMinFrequency(int output, std::uint32_t* mhz);
    virtual bool GetOutputName(int output, const char** name);
    virtual int GetOutputCount() { return 0; }
    // Reads the registers into the image (false) or writes the image (true).
    virtual bool SyncRegisters(bool write) = 0;
    virtual double GetGfxSelectedFrequency() { return 0.0; }
    virtual double GetHostSelectedFrequency() { return 0.0; }
    virtual int GetSBMode() { return 0; }
    virtual double GetSBMinFrequency() { return 0.0; }
    virtual double GetSBMaxFrequency() { return 0.0; }
    virtual double GetPCIESelectedFrequency() { return 0.0; }
    virtual void SetSBCode(std::uint8_t /*code*/) {}
    virtual void SetSBMode(int /*mode*/) {}
    // Move the graphics or the host PLL's code by percent of itself, or with restoreDefault to
    // the output's default; false on a chip without such a setter.
    virtual bool SetGfxFrequencyByPercent(bool restoreDefault, double percent);
    virtual bool SetHostFrequencyByPercent(bool restoreDefault, double percent);
    virtual bool Detect() { return false; }
    virtual double GetGfxFrequency() { return 0.0; }
    virtual double GetHostFrequency() { return 0.0; }
    bool IsProgrammable() const { return true; }
    const char* GetName() const { return m_Name.c_str(); }
    // Bit 7 of register 10 of the image.
    void SetProgramEnable(bool enable);
    std::uint8_t GetDeviceId() const { return m_Image[m_DeviceIdRegister]; }
    std::uint8_t GetVendorId() const { return m_Image[m_VendorIdRegister]; }

protected:
    CICSProgrammable(CSMBUS* smbus, std::size_t registers, std::string name);

    // The result of one call of a PLL setter.
    enum class StepResult { kDone, kNotDone, kFailed };
    // The result of a setter that always finishes.
    static StepResult Finished(bool set) { return set ? StepResult::kDone : StepResult::kFailed; }

    // What a PLL setter steps toward: the output's default with restoreDefault, else the
    // current code changed by percent when one is given, else mhz.
    struct Aim {
        std::uint32_t mhz = 0;
        bool restoreDefault = false;
        std::optional<double> percent;
    };

    // The output index is among the outputs.
    bool HasOutput(int output) { return output >= 0 && output < GetOutputCount(); }
    // Whether mhz lies in the output's range; an Error line of the method when it does not.
    bool InRange(int output, double mhz, const char* method = "SetFrequency");
    // Reads the image again; an Error line of the method when the read fails.
    bool RefreshImage(const char* method = "SetFrequency");
    // Calls the setter again as long as it reports not done; done waits 1 ms.
    static bool RunSetter(const std::function<StepResult()>& setter);
    // The percent setter method on the output: the image read again, the PLL's frequency
    // (pllMHz, from the image) changed by percent within the output's range unless
    // restoreDefault, then the setter run.
    bool ChangeByPercent(const char* method, int output, bool restoreDefault, double percent,
                         const std::function<double()>& pllMHz,
                         const std::function<StepResult()>& setter);
    // (n0 + offset) * (1 + percent / 100) - offset, halves rounded up.
    static std::int64_t PercentCode(std::uint32_t n0, std::uint32_t offset, double percent);

    CSMBUS* m_pSMBus;
    std::vector<std::uint8_t> m_Image;
    std::uint32_t m_VendorIdRegister = 6;
    std::uint32_t m_DeviceIdRegister = 7;
    std::string m_Name;
};
