#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pravik/families/farvale/fv_wattmode_control.h"

// The power-state control of the Gorvale family: the Farvale control's mode changes, with the
// chips' own RLC and MC sequencer microcode, SMC microcode overrides from raw or S-record files
// and DPM on registers 480 (switch), 482 and 486 (target and current state), states forced with
// SMC step messages.
class CGVWattmodeControl : public CFVWattmodeControl {
public:
    explicit CGVWattmodeControl(CGraphicsDevice* device);

    // Bit 0 of 480.
    bool IsDPMEnabled(std::uint32_t domain) override;
    // Bit 0 of 480, then 100 ms.
    bool EnableDPM(std::uint32_t domain, bool enable) override;
    // Bits 7:4 of 486.
    std::uint32_t GetCurrentDPMState(std::uint32_t domain) override;
    // The most levels of any mode of the table; 0 without one.
    std::uint32_t GetMaxNumDPMStates(std::uint32_t domain) override;
    // Whether the current mode has the state among its levels.
    bool IsDpmStateActive(std::uint32_t domain, std::uint32_t state) override;
    // The state's name (five-state names with five states), " (Inactive)" after a state the
    // current mode lacks.
    bool GetDPMStateDescription(std::uint32_t domain, std::uint32_t state, char* buffer,
                                std::uint32_t size) override;
    // DPM off, then step messages from the current state to the target one; DPM stays off.
    std::uint32_t ForceDPMState(std::uint32_t domain, std::uint32_t state) override;
    bool QueryDPMStatusReport(char* buffer, std::uint32_t size, std::uint32_t detail) override;

    bool McUcodeLoadSupported() override;
    bool MCUcodeInUse() override;
    bool LoadWMLibMcUcode() override;
    // A raw file of whole dwords, at most the place's size, becomes the SMC image at its
    // start (64 KB at 0x10000); its size and hash are logged.
    bool OverrideSMCUcodeFromBinFile(const char* file) override;
    // Nothing to reset on these chips.
    void ResetSMIOStatus() override;

    // The report's text, whole.
    std::string GorvaleDPMStatusReport();
    // The state's Gorvale part, field by field, to the Debug stream.
    void Dump_WM_PowerState(const ZYM_PowerState* state);
    // Where a raw SMC image goes and how large it may be.
    struct RawSmcImagePlace {
        std::uint32_t start;
        std::size_t mostBytes;
    };
    // Whether a raw image of that many bytes may go to the place: whole dwords, not empty, no
    // more than the place holds.
    static bool RawSmcImageFits(std::size_t bytes, const RawSmcImagePlace& place);
    // Whether the records fill the span they cover, in whole dwords from a dword address;
    // otherwise *reason says why not.
    static bool WholeDwordImage(const SmcSRecordImage& image, std::string* reason);
    // Whether the list holds the wanted level (all but byte 11 compared); the list and the
    // level are logged.
    static bool SimilarDpmStateExists(std::span<const pravik::adjust::ClockInfo> list,
                                      const pravik::adjust::ClockInfo& wanted);

protected:
    virtual RawSmcImagePlace RawSmcImage() const { return {0x10000, 0x10000}; }
    const char* Owner() const override { return "CGVWattmodeControl"; }
    const char* NoTableForConfigBits() const override
    {
        return "cannot find valid CWattmodeTable instance.";
    }
    const RLCRegisters& RLCLayout() const override;
    // The Gorvale part's video clocks and its levels (up to five; engine and memory clock,
    // VDDC, VDDCI and the PCIe generation in byte 10, no flags).
    std::uint32_t ConvertBackEndPart(const std::vector<std::uint8_t>& record,
                                     pravik::adjust::TableStateFields& fields,
                                     std::uint8_t* clockInfos) override;
    std::size_t BackEndBytes() override;
    bool NamesMissingMclkList() const override { return true; }
    bool TakeUniqueLevel(pravik::adjust::DistinctLevels& seen,
                         const pravik::adjust::ClockInfo& level) override;
    // In the boot mode the manager is shut down again; the table is logged.
    bool FinishUniqueAdjust(bool bootMode) override;
    // The upload takes as many bytes as the records hold from the lowest address, in whole
    // dwords from a dword address: records that leave gaps (or overlap), or a ragged image, are
    // refused.
    bool SmcImageAccepted(const SmcSRecordImage& image, std::string* reason) const override;
    // The manager's Gorvale images, one record per chip; their upload takes the code alone.
    const SmcFirmwareTarget& SmcFirmware() const override;
    std::span<const std::uint32_t> SelectRLCImage() override;
};
