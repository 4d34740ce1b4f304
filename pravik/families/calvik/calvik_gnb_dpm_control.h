#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pravik/families/glent/glent_gnb_dpm_control.h"

class CCalvikGraphicsDevice;

// The Glent tables that the Calvik SMU does not keep: the accessor pairs by index (their name,
// the name their lines give), then those of one word.
#define CALVIK_GNB_DPM_NOT_IMPLEMENTED_INDEXED(X)                   \
    X(ActivityThresholdRaising, "FstateActivityThresholdRaising")   \
    X(ActivityThresholdLowering, "FstateActivityThresholdLowering") \
    X(FstateScalingPeriod, "FstateScalingPeriod")                   \
    X(FstateCACCredits, "FstateCACCredits")                         \
    X(PcieFstateLCLKDID, "PcieFstateLCLKDID")                       \
    X(PcieFstateVIDAlt, "PcieFstateVIDAlt")                         \
    X(PcieFstateVoltageTolerance, "PcieFstateVoltageTolerance")     \
    X(PcieFstateDownHysteresis, "PcieFstateDownHysteresis")         \
    X(PcieFstateUpHysteresis, "PcieFstateUpHysteresis")             \
    X(PcieFstateCACCredits, "PcieFstateCACCredits")                 \
    X(ActMonUptrendCoeff, "ActMonUptrendCoeff")                     \
    X(ActMonDowntrendCoeff, "ActMonDowntrendCoeff")                 \
    X(PCIELaneCounterThreshold, "PCIELaneCounterThreshold")
#define CALVIK_GNB_DPM_NOT_IMPLEMENTED(X) \
    X(AMTimePeriod)                       \
    X(AMTimeUnit)

// The LCLK DPM of a Calvik APU: eight LCLK F-states in SMU words 0x1F200 + 0x20n (bits 7:0
// valid when 1, 15:8 the DID, 23:16 the VID) and the control word 0x1F300 (bits 7:0 on when 1),
// reached through the SMC_IND1 pair. The SMU takes a changed table on service 9; a state is
// forced by writing it to 0x1FDF0 and service 0x1C, released with service 0x1D. The Glent
// tables that have no Calvik counterpart answer "not impemented".
class CCalvikGNBDPMControl : public CGlentGNBDPMControl {
public:
    static constexpr std::uint32_t kFirstState = 0x1F200;
    static constexpr std::uint32_t kStateStride = 0x20;
    static constexpr std::uint32_t kControl = 0x1F300;
    static constexpr std::uint32_t kCurrentState = 0x1F304;
    static constexpr std::uint32_t kForcedState = 0x1FDF0;
    static constexpr std::uint32_t kApplyService = 9;
    static constexpr std::uint32_t kForceService = 0x1C;
    static constexpr std::uint32_t kReleaseService = 0x1D;

    // Where a generation's SMU keeps the F-states and the control word.
    struct Layout {
        // The prefix of the log lines ("CCalvikGNBDPMControl::").
        const char* classPrefix;
        std::uint32_t firstState;
        std::uint32_t stateStride;
        std::uint32_t control;
        std::uint32_t currentState;
        std::uint32_t forcedState;
        std::uint32_t validShift;
        std::uint32_t didShift;
        std::uint32_t vidShift;
        // Of the enable byte in the control word.
        std::uint32_t enableShift;
        // The operation the DID and VID accessors name in their lines; null: their own.
        const char* entryOperation;
    };

    explicit CCalvikGNBDPMControl(CCalvikGraphicsDevice* device);

    bool GetFstateValidFlag(std::uint32_t state, std::uint32_t* value) override;
    bool SetFstateValidFlag(std::uint32_t state, std::uint32_t value) override;
    bool GetFstateLCLKDID(std::uint32_t state, std::uint32_t* value) override;
    bool SetFstateLCLKDID(std::uint32_t state, std::uint32_t value) override;
    bool GetFstateVID(std::uint32_t state, std::uint32_t* value) override;
    bool SetFstateVID(std::uint32_t state, std::uint32_t value) override;
    // The voltage control's GNB volts of the state's VID.
    bool GetFstateVoltage(std::uint32_t state, double* volts) override;
    // The Glent accessors without a Calvik counterpart.
#define CALVIK_DECLARE_INDEXED_PAIR(NAME, LINE)             \
    bool Get##NAME(std::uint32_t, std::uint32_t*) override; \
    bool Set##NAME(std::uint32_t, std::uint32_t) override;
#define CALVIK_DECLARE_PAIR(NAME)            \
    bool Get##NAME(std::uint32_t*) override; \
    bool Set##NAME(std::uint32_t) override;
    CALVIK_GNB_DPM_NOT_IMPLEMENTED_INDEXED(CALVIK_DECLARE_INDEXED_PAIR)
    CALVIK_GNB_DPM_NOT_IMPLEMENTED(CALVIK_DECLARE_PAIR)
#undef CALVIK_DECLARE_INDEXED_PAIR
#undef CALVIK_DECLARE_PAIR

    // The eight state words, then the control word; no prior read needed.
    bool WriteToHardware() override;
    bool ReadFromHardware() override;
    // Bits 7:0 of 0x1F304.
    std::uint32_t GetLCLKDPMStatus() override;
    // Not kept by the Calvik SMU: 0 with an Error line.
    std::uint32_t GetCurrentBifFstate() override;
    // Bits 7:0 of 0x1F300 equal 1, read afresh.
    bool IsLCLKDPMEnabled() override;
    // Forcing turns LCLK DPM off first; releasing does not turn it on again.
    bool ForceLCLKDPMState(std::uint32_t state, bool force) override;
    // ORB/IOC activity (1) only.
    std::uint32_t GetLCLKDPMMode() override;
    bool SetLCLKDPMMode(std::uint32_t mode) override;
    // The settings file of the three Calvik keys, 31 lines.
    bool LoadConfiguration(std::string file) override;
    bool SaveConfiguration(std::string file) override;
    static const pravik::gnbdpm::FileLayout& FileLayout();

    std::uint32_t ReadLCLKDPMControl() override;

protected:
    CCalvikGNBDPMControl(CCalvikGraphicsDevice* device, const Layout& layout);

    // The image itself takes the new enable field (bits 7:0 of 0x1F300).
    void WriteLCLKDPMEnable(bool on) override;
    std::uint32_t ApplyService(bool on) const override;
    std::uint32_t ReadSmuLogged(const char* operation, std::uint32_t address);
    bool NotImplemented(const char* operation) const;

    CCalvikGraphicsDevice* m_pCalvikDevice;

private:
    // The state's word, or none with the operation's Error line when the state is above 7.
    std::uint32_t* StateEntry(const char* operation, std::uint32_t state);
    bool GetEntryByte(const char* operation, std::uint32_t state, std::uint32_t shift,
                      std::uint32_t* value);
    bool SetEntryByte(const char* operation, std::uint32_t state, std::uint32_t shift,
                      std::uint32_t value);
    const char* EntryOperation(const char* own) const;
    std::uint32_t StateAddress(std::uint32_t state) const;

    const Layout& m_layout;
    std::array<std::uint32_t, kLclkStates> m_stateEntries{};
    std::uint32_t m_smuControlImage = 0;
};
