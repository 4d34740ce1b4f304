#pragma once

#include <cstdint>
#include <vector>

#include "pravik/families/shared/device/discrete_gpu_device.h"
#include "pravik/families/shared/display/display_pause.h"

// The device object of a Ravo-family GPU: the discrete Halvo, Brisko, Dulmo, Emrik, Cendo and
// Fasko chips and the Lorvik integrated chips. Initialize maps the register aperture, reads
// the video BIOS, fixes the reference clock (27 MHz when the image has none) and builds every
// control at once, choosing each control's class by chip and board, each construction in its
// own guarded block. Delays run on the chip's own timer; clocks are measured with its
// frequency counter.
class CRavoGraphicsDevice : public CDiscreteGpuDevice {
public:
    static constexpr std::uint32_t kScratchRegister = 7943;
    static constexpr std::uint32_t kCounterCount = 11;
    // Bytes of a counter name, terminator included.
    static constexpr std::uint32_t kCounterNameSize = 28;

    CRavoGraphicsDevice(std::uint8_t bus, std::uint8_t devfn, std::uint32_t registerApertureLow,
                        std::uint32_t registerApertureHigh, std::uint32_t memoryApertureLow,
                        std::uint32_t memoryApertureHigh, std::uint16_t ioBase);
    // Gives registers 8014 and 491 back the values Initialize found.
    ~CRavoGraphicsDevice() override;

    // Posts the ASIC through the video BIOS when register 384 bit 25 says it is not.
    bool PostASICIfNeeded() override;
    // Busy-waits on the chip's 64-bit timer, which runs at the reference clock.
    void MicroSecondDelay(std::uint32_t microseconds) override;
    bool Initialize() override;
    // Reads 64 KB through the expansion-ROM BAR, placed beside the register BAR.
    bool ReadVBIOSFromROM(std::uint32_t flags) override;
    void DisableDisplays() override;
    void EnableDisplays() override;
    // The measured engine clock and memory clock in MHz.
    bool GetRealTimeClockInfo(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                              std::uint32_t unused) override;
    // The name (kCounterNameSize bytes) and the measured value of counter 0 to 10.
    bool GetClockFromCounter(char* name, std::uint32_t counterId, std::uint32_t* clock) override;
    bool IsLaterRavoChip() override;
    bool IsIntegratedGPU() override;
    // The family has no PLL or memory-controller index spaces: these log and read 0.
    virtual std::uint32_t ReadPLLReg32(std::uint32_t reg);
    virtual void WritePLLReg32(std::uint32_t reg, std::uint32_t value);
    virtual std::uint32_t ReadMCReg32(std::uint32_t reg);
    virtual void WriteMCReg32(std::uint32_t reg, std::uint32_t value);

protected:
    // The Lorvik parts' own table, else the common one with the VID voltage control.
    std::unique_ptr<CWattmodeTable> BuildWattmodeTable(const std::uint8_t* image) override;

private:
    bool IsLorvikPart();
    bool MapRegisters();
    void BuildControls();
    std::vector<std::uint32_t> UlmarI2CLines();
    void BuildClockControls();
    void BuildUlmarClockControls();
    void BuildVoltageControl();
    void BuildVIDVoltageControl();
    void BuildCurrentControl();
    void BuildSIDControl();
    std::uint32_t MeasureClock(std::uint32_t counter);
    std::uint64_t ReadTimer();

    bool m_bSaved8014 = false;
    std::uint32_t m_Saved8014 = 0;
    bool m_bSaved491 = false;
    std::uint32_t m_Saved491 = 0;
    CDisplayPause m_DisplayPause;
};
