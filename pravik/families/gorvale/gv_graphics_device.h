#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pravik/families/shared/device/discrete_gpu_device.h"

// The device object of a Gorvale-family GPU (device ids 0x6600-0x663F, 0x6660-0x667F,
// 0x6780-0x679F and 0x6800-0x683F: Quarn, Ziben, Borrak, Lumet and Ostrel). Initialize tests the
// register aperture, refuses a device in the ultra-low-power state unless the caller allowed
// it, posts the chip and reads the leakage fuse; the video BIOS is read on first use, through
// the expansion-ROM window or the ROM_INDEX/ROM_DATA pair. The controls are built by their
// getters on first use.
class CGVGraphicsDevice : public CDiscreteGpuDevice {
public:
    // The video BIOS scratch register, also the target of the aperture test's patterns.
    static constexpr std::uint32_t kScratchRegister = 0x184B;
    // The Ziben chips keep their video BIOS status here.
    static constexpr std::uint32_t kZibenScratchRegister = 0x150F;

    CGVGraphicsDevice(std::uint8_t bus, std::uint8_t devfn, std::uint32_t registerApertureLow,
                      std::uint32_t registerApertureHigh, std::uint32_t memoryApertureLow,
                      std::uint32_t memoryApertureHigh, std::uint16_t ioBase);

    // Once successful, later calls return true at once.
    bool Initialize() override;
    // The mirror test, and on the chips but Ziben the scratch patterns.
    bool TestRegAperture() override;
    // 64 KB through the expansion-ROM window, else through ROM_INDEX/ROM_DATA.
    bool ReadVBIOSFromROM(std::uint32_t flags) override;
    // Taken from the video BIOS image on first use; 2700 without a firmware information table,
    // 100 MHz with an Error line for 0.
    std::uint32_t GetReferenceClock() override;
    // Posts the chip through the video BIOS when register 0x180 bit 3 says it is not.
    bool PostASICIfNeeded() override;
    // Nothing to do on this family.
    void DisableDisplays() override {}
    void EnableDisplays() override {}
    // Engine clock (counter 2) and twice the memory clock (counter 4) of the clock observation
    // control.
    bool GetRealTimeClockInfo(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                              std::uint32_t unused) override;
    // The clock observation control's counter name and measured clock.
    bool GetClockFromCounter(char* name, std::uint32_t counterId, std::uint32_t* clock) override;
    // Register 0x30D5 of counter 13 against the reference clock.
    std::uint32_t GetMeasuredClock() override;
    // By chip and bits 31:28 of register 0x4C; all ones for a revision the chip does not have.
    std::uint32_t GetASICRevisionId() override;
    // 490 becomes 490 + bit 6 of register 480; one Debug line with both offsets.
    std::uint32_t GetAdjustedVIDRegOffset(std::uint32_t reg) override;
    // The SMC's message register holds 'Q'.
    bool GetDeviceStatusFlag(bool* flag) override;
    // The BACO control's status; false without a BACO control.
    bool IsInBaco(bool* inBaco) override;
    // The status counters' ratio while bit 16 of 0x1E5 says it is valid, else the last one.
    bool GetDeviceStatusValue(double* value) override;
    // SQ throttler: register 0x2396 holds other than all ones in bits 13:0 and 29:16.
    bool QueryStatusFlag1() override;
    // Graphics power gating: bit 0 of register 0x310D.
    bool QueryStatusFlag2() override;
    // Thermal monitor calibrated: register 0x54 is not 0.
    bool QueryStatusFlag3() override;
    // TDP clamping: bit 0 of the SMC word the pointer at SMC address 0x10034 names.
    bool QueryStatusFlag4() override;
    bool IsNexilInitRequired() override;

    // The SMC's indirect space through 0x82/0x83, and the clock generator's within it.
    std::uint32_t ReadSMCReg32(std::uint32_t address);
    std::uint32_t ReadCGIndReg(std::uint32_t offset);
    void WriteCGIndReg(std::uint32_t offset, std::uint32_t value);
    // The clock observation control's measured clock of the id (10 kHz units); 0 on any failure.
    std::uint32_t GetClockMeasured(std::uint16_t id);

    // The control getters: each builds its control on the first call, logging its banner, and
    // gives the same control (or null) on every later call without a line.
    // The driver's clock and voltage controls, where the display driver runs the power states.
    CClockControl* GetWattmodeClockControl() override;
    CClockControl* GetClockControl() override;
    CWattmodeControl* GetWattmodeControl() override;
    // The board's regulator when it answers; none otherwise.
    CVoltageControl* GetVoltageControl() override;
    // The current sensor of the board's regulator type or board code (below).
    CCurrentControl* GetCurrentControl() override;
    CDisplayControl* GetDisplayControl() override;
    // None on Ziben.
    CQVXControl* GetQVXControl() override;
    // The video BIOS VID pins, when the image describes them.
    CVoltageControl* GetVIDVoltageControl() override;
    // None on Ziben.
    CDCCounterControl* GetDCCounterControl() override;
    // Over the I2C control; none without one.
    CGenericI2CFlashControl* GetI2CFlashControl() override;
    // Probes lines 9, 6 and 8 of 9, 1-6 and 8.
    CI2CControl* GetI2CControl() override;
    CThermalControl* GetThermalControl() override;
    // The video decoder's UPLL and the video encoder's PLL; none on Ziben.
    CQVXPLLControl* GetQVXPLLControl() override;
    CQVXPLLControl* GetQVNPLLControl() override;
    CPowerManagementControl* GetPowerManagementControl() override;
    // The diagnostic controls of the family's own (gv_graphics_device_diagnostic_getters.cpp).
    CClockObservationControl* GetClockObservationControl() override;
    CEfuseControl* GetEfuseControl() override;
    CHWIDControl* GetHWIDControl() override;
    CPCIEControl* GetPCIEControl() override;
    CResetControl* GetResetControl() override;
    CSIDControl* GetSIDControl() override;
    // None on Ziben.
    CQVNControl* GetQVNControl() override;
    CSMCControl* GetSMCControl() override;
    CBacoControl* GetBacoControl() override;
    // Only on GDDR5 boards (bits 31:28 of MC_SEQ_MISC0 read 5).
    CEDCControl* GetEDCControl() override;
    // The chip's ring-oscillator capture; none on Ziben.
    CROCaptureControl* GetROCaptureControl() override;
    CMcControl* GetMCControl() override;

protected:
    std::unique_ptr<CWattmodeTable> BuildWattmodeTable(const std::uint8_t* image) override;

private:
    bool InitializeDevice();
    void ReadLeakage();
    // 16 KB dwords through ROM_INDEX/ROM_DATA into the image, then validated.
    bool ReadVBIOSThroughRomIndex(std::uint32_t flags);
    // The clock observation control that measures counterId; null with the caller's lines.
    CClockObservationControl* ObservationControlFor(std::uint32_t counterId, const char* caller);
    std::unique_ptr<CCurrentControl> SupportedCurrentControl();
    // The current sensor of the board's regulator type, or of its board code without one; its
    // class name in *name.
    std::unique_ptr<CCurrentControl> CurrentControlOfBoard(const char** name);
    std::unique_ptr<CCurrentControl> CurrentControlOfBoardCode(const std::string& code);
    std::string BoardCode();
    // The video PLL control of the role in the slot, none on Ziben.
    CQVXPLLControl* PLLControlOf(std::unique_ptr<CQVXPLLControl>& slot,
                                 const ControlCreation& creation, std::uint8_t role);
};
