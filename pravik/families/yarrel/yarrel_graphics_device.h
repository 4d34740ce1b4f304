#pragma once

#include <cstdint>

#include "pravik/families/calvik/calvik_graphics_device.h"
#include "pravik/families/shared/apu/smu_apu_device.h"

// The device object of a Yarrel APU's graphics (0x9920): a sibling of the Tezlin device on the
// Calvik device, with what the later APU devices answer alike (CSmuApuDevice). It takes its
// reference clock from the video BIOS image as the Glent device does; its SMU lies behind the
// SMC_IND1 pair (MM 0x82/0x83) with each access under the cross-process lock 0, its SMU BIOS
// service with an argument holds lock 2 for the whole request, and its delay counts the RLC GPU
// clock. It has memory-controller tools and no SMC, GNB DPM, Wattmode or SDMA control. The TCC
// interface calls throw std::logic_error, as the RCU and NBMISC ones do.
class CYarrelGraphicsDevice : public CSmuApuDevice<CCalvikGraphicsDevice> {
public:
    // The Calvik device's, with the seven location and aperture arguments.
    using CSmuApuDevice::CSmuApuDevice;

    bool Initialize() override;
    // Ends early with an Error line when the counter stands still.
    void MicroSecondDelay(std::uint32_t microseconds) override;

    bool IsRealTimeClockSupported() override;
    // The measured SCLK (11) and LCLK (0) of the clock observation control; false when either
    // fails.
    bool GetRealTimeClockInfo(std::uint32_t* engineClock, std::uint32_t* linkClock,
                              std::uint32_t unused) override;
    // The counter's padded name (28 bytes with its terminator) and its measured clock.
    bool GetClockFromCounter(char* name, std::uint32_t counterId, std::uint32_t* clock) override;
    bool IsLaterRavoChip() override { return false; }
    bool IsIntegratedGPU() override { return false; }
    // Bits 31:28 of 0x1559: 0 gives 4, 1 gives 6, any other value all ones.
    std::uint32_t GetASICRevisionId() override;
    std::uint32_t GetAdjustedVIDRegOffset(std::uint32_t reg) override { return reg; }
    // Bit 0 of 0x5288; revision 4 reads it with bit 8 of 0x14E3 set and bit 9 clear, and
    // restores 0x14E3 afterwards.
    bool GetACPStatus(std::uint8_t* status) override;
    bool QueryStatusFlag1() override { return false; }
    bool QueryStatusFlag2() override { return false; }
    bool QueryStatusFlag3() override { return false; }
    bool QueryStatusFlag4() override { return false; }
    bool IsNexilInitRequired() override { return false; }

    // Under lock 0; std::runtime_error, with no access, when the lock is not taken.
    std::uint32_t SMUINDConfigRegRead32(std::uint32_t offset) override;
    void SMUINDConfigRegWrite32(std::uint32_t offset, std::uint32_t value) override;
    // Under lock 2: waits for ready (0xC2100004 bit 1), writes the argument to 0xC210003C,
    // inverts bit 0 of 0xC2100000 with the index in bits 16:1, then waits for done (bit 0) and
    // ready. False when the lock is not taken or a wait ends unanswered.
    using CSmuApuDevice::SMU_BIOS_ServiceRequest;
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
    CClockControl* GetClockControl() override;
    // The Tezlin control.
    CClockObservationControl* GetClockObservationControl() override;
    CThermalControl* GetThermalControl() override;
    CPowerManagementControl* GetPowerManagementControl() override;
    // The Yarrel control; none when it cannot be built.
    CVoltageControl* GetVoltageControl() override;
    // CYarrelMcControl.
    CMcControl* GetMCControl() override;
    // CYarrelEDCControl.
    CEDCControl* GetEDCControl() override;
    CEfuseControl* GetEfuseControl() override;
    CDCCounterControl* GetDCCounterControl() override;
    CHWIDControl* GetHWIDControl() override;
    CQVXControl* GetQVXControl() override;
    CQVNControl* GetQVNControl() override;
    CResetControl* GetResetControl() override;
};
