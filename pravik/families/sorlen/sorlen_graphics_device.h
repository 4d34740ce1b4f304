#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/shared/ravo_generation_device.h"
#include "pravik/families/shared/sorlen_device_services.h"

// The device object of a Sorlen-family GPU (device ids 0x9440-0x9470, 0x9480-0x94BF and
// 0x9540-0x955F: the Jostra, Kelmo, Hemro, Ilvar and Gorlo parts). Initialize tests the
// register aperture, refuses a device in the ultra-low-power state, reads the video BIOS,
// fixes the reference clock and builds every control of the device in a fixed order, each in
// its own guarded step. Delays run on the GPU's own 64-bit timestamp.
class CSorlenGraphicsDevice : public CRavoGenerationDevice {
public:
    static constexpr std::uint32_t kScratchRegister = 7943;
    static constexpr std::uint32_t kClockCount = pravik::sorlen::kClockCounterCount;
    static constexpr std::uint32_t kClockNameSize = pravik::sorlen::kClockCounterNameSize;

    CSorlenGraphicsDevice(std::uint8_t bus, std::uint8_t devfn, std::uint32_t registerApertureLow,
                          std::uint32_t registerApertureHigh, std::uint32_t memoryApertureLow,
                          std::uint32_t memoryApertureHigh, std::uint16_t ioBase);
    ~CSorlenGraphicsDevice() override;

    // Posts the ASIC through the video BIOS when register 384 bit 3 says it is not.
    bool PostASICIfNeeded() override;
    // Busy-waits on the GPU timestamp; gives up when the timestamp stands still.
    void MicroSecondDelay(std::uint32_t microseconds) override;
    // The scratch register keeps its value whatever the outcome.
    bool TestRegAperture() override;
    bool Initialize() override;
    // The power-state table of the video BIOS, built on the first call only.
    CWattmodeTable* GetWattmodeTable() override;
    // Reads 64 KB through the expansion-ROM BAR, placed beside the register BAR.
    bool ReadVBIOSFromROM(std::uint32_t flags) override;
    // Stop the two display controllers and the VGA bits, and restart what was stopped.
    void DisableDisplays() override;
    void EnableDisplays() override;
    bool IsRealTimeClockSupported() override;
    bool GetRealTimeClockInfo(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                              std::uint32_t unused) override;
    // The name (kClockNameSize bytes) and the measured value of counter 0 to 12.
    bool GetClockFromCounter(char* name, std::uint32_t clockId, std::uint32_t* value) override;
    bool IsLaterRavoChip() override;
    std::uint32_t GetAdjustedVIDRegOffset(std::uint32_t reg) override;
    // 100 x numerator / (0.5 x denominator) while the numerator is valid, else the last value;
    // a denominator of 0 keeps the last value.
    bool GetDeviceStatusValue(double* value) override;
    // The chip has no PLL or memory-controller index spaces: these throw std::runtime_error.
    virtual std::uint32_t ReadPLLReg32(std::uint32_t reg);
    virtual void WritePLLReg32(std::uint32_t reg, std::uint32_t value);
    virtual std::uint32_t ReadMCReg32(std::uint32_t reg);
    virtual void WriteMCReg32(std::uint32_t reg, std::uint32_t value);

    std::uint32_t GetROMBaseAddress() const { return m_ROMBaseAddress; }
    // The display I2C line codes Initialize offers the I2C engine.
    const std::vector<std::uint32_t>& GetCandidateI2CLines() const { return m_CandidateLines; }

private:
    bool InitializeDevice();
    void ReadReferenceClock();
    void ChooseI2CLines(const std::string& asicType);
    void BuildControls(const std::string& boardName);
    void BuildPowerStateControls();
    void BuildVoltageControls();
    void BuildCurrentControl(const std::string& boardName);
    void BuildI2CFlashControl();
    void BuildSMCControl();
    void FinishInitialization();

    bool m_bWattmodeTableBuilt = false;
    bool m_bCrtc1Disabled = false;
    bool m_bCrtc2Disabled = false;
    bool m_bVgaDisabled = false;
    std::uint32_t m_uSavedVgaBits = 0;
    std::uint32_t m_ROMBaseAddress = 0;
    std::vector<std::uint32_t> m_CandidateLines;
};
