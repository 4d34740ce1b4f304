#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pravik/families/shared/device/timestamp_gpu_device.h"

// The device object of a Sorlen-family GPU (device ids 0x9440-0x9470, 0x9480-0x94BF and
// 0x9540-0x955F: the Jostra, Kelmo, Hemro, Ilvar and Gorlo parts). Initialize tests the
// register aperture, refuses a device in the ultra-low-power state, reads the video BIOS,
// fixes the reference clock and builds every control of the device in a fixed order, each in
// its own guarded step. Delays run on the GPU's own 64-bit timestamp.
class CSorlenGraphicsDevice : public CTimestampGpuDevice {
public:
    static constexpr std::uint32_t kScratchRegister = 7943;

    CSorlenGraphicsDevice(std::uint8_t bus, std::uint8_t devfn, std::uint32_t registerApertureLow,
                          std::uint32_t registerApertureHigh, std::uint32_t memoryApertureLow,
                          std::uint32_t memoryApertureHigh, std::uint16_t ioBase);

    bool Initialize() override;
    // Hemro parts open the expansion ROM with more bits of dword 1408.
    bool ReadVBIOSFromROM(std::uint32_t flags) override;
    // Stop the two display controllers and the VGA bits, and restart what was stopped.
    void DisableDisplays() override;
    void EnableDisplays() override;
    // 100 x numerator / (0.5 x denominator) while the numerator is valid, else the last value;
    // a denominator of 0 keeps the last value.
    bool GetDeviceStatusValue(double* value) override;

    // The display I2C line codes Initialize offers the I2C engine.
    const std::vector<std::uint32_t>& GetCandidateI2CLines() const { return m_CandidateLines; }

protected:
    // None with an Error line when the image has no power-state table.
    std::unique_ptr<CWattmodeTable> BuildWattmodeTable(const std::uint8_t* image) override;

private:
    bool InitializeDevice();
    void ChooseI2CLines(const std::string& asicType);
    void BuildControls(const std::string& boardName);
    void BuildPowerStateControls();
    void BuildVoltageControls();
    void BuildCurrentControl(const std::string& boardName);
    std::unique_ptr<CCurrentControl> SupportedCurrentControl(const std::string& boardName);
    void FinishInitialization();

    bool m_bCrtc1Disabled = false;
    bool m_bCrtc2Disabled = false;
    bool m_bVgaDisabled = false;
    std::uint32_t m_uSavedVgaBits = 0;
    std::vector<std::uint32_t> m_CandidateLines;
};
