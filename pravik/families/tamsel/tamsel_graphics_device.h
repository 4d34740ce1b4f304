#pragma once

#include <array>
#include <cstdint>

#include "pravik/families/shared/ravo_generation_device.h"
#include "pravik/families/shared/sorlen_device_services.h"

// The device object of a Tamsel-family GPU (device ids 0x6880-0x68FF: Orlin, Pashel, Kettar,
// Vimble). Initialize tests the register aperture, refuses a device in the ultra-low-power
// state unless the caller allowed it, reads the video BIOS, fixes the reference clock and
// builds the device's controls in a fixed order, each in its own guarded block. Delays run on
// the GPU's own clock counter.
class CTamselGraphicsDevice : public CRavoGenerationDevice {
public:
    static constexpr std::uint32_t kScratchRegister = 6219;
    static constexpr std::uint32_t kClockCount = pravik::sorlen::kClockCounterCount;
    static constexpr std::uint32_t kClockNameSize = pravik::sorlen::kClockCounterNameSize;

    CTamselGraphicsDevice(std::uint8_t bus, std::uint8_t devfn, std::uint32_t registerApertureLow,
                          std::uint32_t registerApertureHigh, std::uint32_t memoryApertureLow,
                          std::uint32_t memoryApertureHigh, std::uint16_t ioBase);
    ~CTamselGraphicsDevice() override;

    // Posts the ASIC through the video BIOS when register 384 bit 3 says it is not.
    bool PostASICIfNeeded() override;
    // Busy-waits on the GPU clock counter; gives up when the counter stands still.
    void MicroSecondDelay(std::uint32_t microseconds) override;
    // Hold bit 2 of register 420 clear from the one to the other.
    virtual void EnterInitialization();
    virtual void LeaveInitialization();
    bool TestRegAperture() override;
    bool Initialize() override;
    // The video BIOS power-state table, built on the first call only (null when that failed).
    CWattmodeTable* GetWattmodeTable() override;
    // Reads 64 KB through the expansion-ROM BAR, placed beside the register BAR.
    bool ReadVBIOSFromROM(std::uint32_t flags) override;
    // Stop the running display controllers and restart what was stopped.
    void DisableDisplays() override;
    void EnableDisplays() override;
    bool IsRealTimeClockSupported() override;
    // The measured engine clock and memory clock in MHz.
    bool GetRealTimeClockInfo(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                              std::uint32_t unused) override;
    // The name (kClockNameSize bytes) and the measured value of clock 0 to 12.
    bool GetClockFromCounter(char* name, std::uint32_t clockId, std::uint32_t* value) override;
    bool IsLaterRavoChip() override;
    // 1 to 3 by the chip revision, or all ones.
    std::uint32_t GetASICRevisionId() override;
    std::uint32_t GetAdjustedVIDRegOffset(std::uint32_t reg) override;
    // The chip has no PLL or memory-controller index spaces: these throw std::runtime_error.
    virtual std::uint32_t ReadPLLReg32(std::uint32_t reg);
    virtual void WritePLLReg32(std::uint32_t reg, std::uint32_t value);
    virtual std::uint32_t ReadMCReg32(std::uint32_t reg);
    virtual void WriteMCReg32(std::uint32_t reg, std::uint32_t value);

    std::uint32_t GetROMBaseAddress() const { return m_ROMBaseAddress; }

private:
    // The display controllers DisableDisplays stopped and the values it replaced.
    struct DisplayDisableState {
        std::array<bool, 6> controllerRunning{};
        bool lineBufferBitsSet = false;
        std::uint32_t lineBufferBits = 0;
        std::uint32_t savedRegister2091 = 0;
    };

    bool InitializeDevice();
    void ReadReferenceClock();
    void BuildControls();
    void BuildI2CControl();
    void BuildBacoControl();
    void BuildWattmodeControl();
    void BuildDriverControls();
    void BuildVoltageControls();
    void BuildClockControl();
    void BuildSMCControl();
    void BuildCurrentControl();
    void TryChipCurrentControls();
    void BuildEDCControl();
    void BuildI2CFlashControl();
    void FinishInitialization();
    std::uint32_t MeasureClock(std::uint32_t clockId);

    std::uint32_t m_SavedBit = 0;
    DisplayDisableState m_DisplayState;
    std::uint32_t m_ROMBaseAddress = 0;
    bool m_bWattmodeTableTried = false;
};
