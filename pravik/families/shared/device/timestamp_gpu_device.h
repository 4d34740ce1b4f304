#pragma once

#include <cstdint>
#include <memory>

#include "pravik/families/shared/device/device_services.h"
#include "pravik/families/shared/device/discrete_gpu_device.h"

// What a device of the Sorlen generation gives the steps this class takes for it.
struct TimestampGpuDeviceLayout {
    DiscreteGpuDeviceLayout device;
    // How the expansion ROM is opened for ReadVBIOSFromROM.
    pravik::device_services::ExpansionROMAccess romAccess;
    // The Error line of MicroSecondDelay when the timestamp stands still.
    const char* stalledDelayText;
    // The Debug line of a device the display driver keeps in its ultra-low-power state.
    const char* ulpsLine;
    // What the lines of the power-state table's build call it ("wattmode").
    const char* wattmodeTableName;
};

// The device of the Sorlen chips and of the discrete families after them: the first steps of
// Initialize, the rows both families build alike, the ROM read and post through dwords 1408 and
// 384, the delay on the GPU's timestamp, the 13 clock counters, the power-state table of the video
// BIOS and the PLL and memory-controller index spaces the chips do not have.
class CTimestampGpuDevice : public CDiscreteGpuDevice {
public:
    static constexpr std::uint32_t kClockCount = pravik::device_services::kClockCounterCount;
    static constexpr std::uint32_t kClockNameSize = pravik::device_services::kClockCounterNameSize;

    // Posts the ASIC through the video BIOS when register 384 bit 3 says it is not.
    bool PostASICIfNeeded() override;
    // Busy-waits on the GPU timestamp; gives up when the timestamp stands still.
    void MicroSecondDelay(std::uint32_t microseconds) override;
    // Reads 64 KB through the expansion-ROM BAR, placed beside the register BAR.
    bool ReadVBIOSFromROM(std::uint32_t flags) override;
    // The measured engine clock and memory clock in MHz.
    bool GetRealTimeClockInfo(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                              std::uint32_t unused) override;
    // The name (kClockNameSize bytes) and the measured value of counter 0 to 12.
    bool GetClockFromCounter(char* name, std::uint32_t clockId, std::uint32_t* value) override;
    bool IsLaterRavoChip() override;
    // 414 becomes 414 + bits 7:6 of dword 399; one Debug line with both offsets.
    std::uint32_t GetAdjustedVIDRegOffset(std::uint32_t reg) override;
    // The chip has no PLL or memory-controller index spaces: these throw std::runtime_error.
    virtual std::uint32_t ReadPLLReg32(std::uint32_t reg);
    virtual void WritePLLReg32(std::uint32_t reg, std::uint32_t value);
    virtual std::uint32_t ReadMCReg32(std::uint32_t reg);
    virtual void WriteMCReg32(std::uint32_t reg, std::uint32_t value);

protected:
    CTimestampGpuDevice(const TimestampGpuDeviceLayout& layout, std::uint8_t bus,
                        std::uint8_t devfn, std::uint32_t registerApertureLow,
                        std::uint32_t registerApertureHigh, std::uint32_t memoryApertureLow,
                        std::uint32_t memoryApertureHigh, std::uint16_t ioBase);

    // The first steps of Initialize: the register aperture, the ULPS state (a device in it is
    // given up unless ulpsAllowed) and the video BIOS image; false gives the device up.
    bool OpenDevice(bool ulpsAllowed);
    // The reference clock of the image, clockWithoutTable when the image has no firmware
    // information; 0 becomes 100 MHz with an Error line.
    void ReadReferenceClock(std::uint32_t clockWithoutTable);
    // The leakage id of dword 93 bits 13:8, kept and returned.
    std::uint32_t ReadLeakageID();
    // The Debug line "<class>:: instantiating <member> member" before a row builds it.
    void AnnounceMember(const char* member);
    // The row of a control class built from the device alone, announced by its member line.
    template <class Built, class Control>
    void BuildMember(const char* member, std::unique_ptr<Control>& slot)
    {
        AnnounceMember(member);
        BuildControlOf<Built>(slot);
    }
    // The board's voltage regulator when it answers, and the VID pins of the video BIOS when
    // it describes a VDDC on them, each with its Debug line; else null.
    std::unique_ptr<CVoltageControl> DetectedHardwareVoltageControl();
    std::unique_ptr<CVoltageControl> SupportedVIDVoltageControl();
    // The SMC mailbox control and the I2C flash control over the I2C engine, each with its lines.
    void BuildSMCControl();
    void BuildI2CFlashControl();
    // The power-state table with the VID voltage control, its VDDCs given to the device.
    std::unique_ptr<CWattmodeTable> BuildWattmodeTable(const std::uint8_t* image) override;
    // The clock counter's value; MeasureClockCounter unless the family calibrates it.
    virtual std::uint32_t MeasureClock(std::uint32_t clockId);

private:
    const TimestampGpuDeviceLayout& m_layout;
    // The last wait ended on a timestamp that stood still.
    bool m_delayStalled = false;
};
