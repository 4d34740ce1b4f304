#pragma once

#include <cstdint>

#include "pravik/families/calvik/calvik_graphics_device.h"

// The device object of a Yarrel APU's graphics (0x9920): a sibling of the Tezlin device on the
// Calvik device. It takes its reference clock from the video BIOS image as the Glent device
// does; its SMU lies behind the SMC_IND1 pair (MM 0x82/0x83) with each access under the
// cross-process lock 0, its SMU BIOS service with an argument holds lock 2 for the whole
// request, and its delay counts the RLC GPU clock. It has memory-controller tools and no SMC,
// GNB DPM, Wattmode or SDMA control. The RCU, NBMISC and TCC interface calls throw
// std::logic_error.
class CYarrelGraphicsDevice : public CCalvikGraphicsDevice {
public:
    CYarrelGraphicsDevice(std::uint8_t bus, std::uint8_t devfn, std::uint32_t registerApertureLow,
                          std::uint32_t registerApertureHigh, std::uint32_t memoryApertureLow,
                          std::uint32_t memoryApertureHigh, std::uint16_t ioBase);

    bool Initialize() override;
    // Ends early with an Error line when the counter stands still.
    void MicroSecondDelay(std::uint32_t microseconds) override;
    // The controls go with the device.
    void DeleteControls() override {}
    bool IsDuomarSecondary() override { return false; }

    // No display stop, no MC idle test: nothing to do, no log line.
    void DisableDisplays() override {}
    void EnableDisplays() override {}
    bool CheckMCIdle() override { return true; }
    bool IsRealTimeClockSupported() override;
    // The measured SCLK (11) and LCLK (0) of the clock observation control; false when either
    // fails.
    bool GetRealTimeClockInfo(std::uint32_t* engineClock, std::uint32_t* linkClock,
                              std::uint32_t unused) override;
    // The counter's padded name (28 bytes with its terminator) and its measured clock.
    bool GetClockFromCounter(char* name, std::uint32_t counterId, std::uint32_t* clock) override;
    bool IsLaterRavoChip() override { return false; }
    // Counter 13 through 0x3101/0x3102 against the reference clock.
    std::uint32_t GetMeasuredClock() override;
    bool IsIntegratedGPU() override { return false; }
    // Bits 31:28 of 0x1559: 0 gives 4, 1 gives 6, any other value all ones.
    std::uint32_t GetASICRevisionId() override;
    bool GetISRNumber(std::uint32_t* /*first*/, std::uint32_t* /*second*/) override
    {
        return false;
    }
    bool GetDeviceStatusFlag(bool* /*flag*/) override { return false; }
    bool IsInBaco(bool* /*inBaco*/) override { return false; }
    std::uint32_t GetAdjustedVIDRegOffset(std::uint32_t reg) override { return reg; }
    // Bit 0 of 0x5288; revision 4 reads it with bit 8 of 0x14E3 set and bit 9 clear, and
    // restores 0x14E3 afterwards.
    bool GetACPStatus(std::uint8_t* status) override;
    bool GetDeviceStatusValue(double* /*value*/) override { return false; }
    bool QueryStatusFlag1() override { return false; }
    bool QueryStatusFlag2() override { return false; }
    bool QueryStatusFlag3() override { return false; }
    bool QueryStatusFlag4() override { return false; }
    bool IsNexilInitRequired() override { return false; }
    bool EnsureMCUcodeLoaded() override { return false; }

    // Under lock 0; std::runtime_error, with no access, when the lock is not taken.
    std::uint32_t SMUINDConfigRegRead32(std::uint32_t offset) override;
    void SMUINDConfigRegWrite32(std::uint32_t offset, std::uint32_t value) override;
    std::uint32_t ReadRCUIND32(std::uint32_t offset) override;
    void WriteRCUIND32(std::uint32_t offset, std::uint32_t value) override;
    std::uint32_t ReadNBMISC32(std::uint32_t index) override;
    void WriteNBMISC32(std::uint32_t index, std::uint32_t value) override;
    std::uint32_t ReadTCC32(std::uint32_t offset) override;
    void WriteTCC32(std::uint32_t offset, std::uint32_t value) override;
    // Under lock 2: waits for ready (0xC2100004 bit 1), writes the argument to 0xC210003C,
    // inverts bit 0 of 0xC2100000 with the index in bits 16:1, then waits for done (bit 0) and
    // ready. False when the lock is not taken or a wait ends unanswered.
    using CCalvikGraphicsDevice::SMU_BIOS_ServiceRequest;
    bool SMU_BIOS_ServiceRequest(std::uint32_t serviceIndex, std::uint32_t argument) override;
    bool SMU_DRIVER_ServiceRequest(std::uint32_t serviceIndex) override;

    // The kinds the APU does not have: null, without a log line.
    CWattmodeControl* GetWattmodeControl() override { return nullptr; }
    CWattmodeTable* GetWattmodeTable() override { return nullptr; }
    CSMCControl* GetSMCControl() override { return nullptr; }
    CGNBDPMControl* GetGNBDPMControl() override { return nullptr; }
    CBoardIDControl* GetBoardIDControl() override { return nullptr; }
    CVTMMControl* GetVTMMControl() override { return nullptr; }
    // The control getters (yarrel_graphics_device_getters.cpp).
    // The Tezlin control.
    CClockObservationControl* GetClockObservationControl() override;
    CEfuseControl* GetEfuseControl() override;
    CDCCounterControl* GetDCCounterControl() override;
    CHWIDControl* GetHWIDControl() override;
    CQVXControl* GetQVXControl() override;
    CQVNControl* GetQVNControl() override;
    CResetControl* GetResetControl() override;
};
