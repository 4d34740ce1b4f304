#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/power_state_adjust_rules.h"
#include "pravik/families/farvale/fv_microcode_images.h"
#include "pravik/families/tamsel/tamsel_wattmode_control.h"

struct ZYM_HwMgr;
struct ZYM_PowerState;

// The power-state control of the Farvale family: the Tamsel control's modes through the
// display driver or the power-state manager (a non-boot mode recorded in the scratch register
// and announced to the SMC, the boot mode shutting the manager down), the chip's RLC and MC
// sequencer microcode, the SMC microcode override of the manager's Farvale and Ambrel images,
// and the adjust rules that append patched states to the device's power-state table.
class CFVWattmodeControl : public CTamselWattmodeControl {
public:
    explicit CFVWattmodeControl(CGraphicsDevice* device);

    // Bits 7:4 of 0x19B on domain 0.
    std::uint32_t GetCurrentDPMState(std::uint32_t domain) override;
    std::uint32_t GetMaxNumDPMStates(std::uint32_t domain) override;
    bool QueryInferredStatesGeneration() override;
    // The manager sees that many active displays, with no minimum clocks.
    bool OverrideParam(std::uint32_t displays) override;

    // Appends every distinct patched state to the table; the summary (when asked for) counts
    // the primary and the patched states.
    bool ApplyStateAdjustRules(std::string* summary);
    bool ApplyStateAdjustRules(std::uint32_t /*value*/) override
    {
        return ApplyStateAdjustRules(nullptr);
    }
    // Appends one single-level state per distinct level of the primary (but boot and ULV) and
    // the patched states.
    struct UniqueAdjustCounts {
        std::uint32_t primary = 0;
        std::uint32_t adjusted = 0;
        std::uint32_t fromPrimary = 0;
        std::uint32_t fromAdjusted = 0;
    };
    bool ApplyStateUniqueAdjustRules(UniqueAdjustCounts* counts);
    // The counts but the primary one, which the export's arguments leave no room for.
    bool ApplyStateUniqueAdjustRules(std::uint32_t /*value*/, std::uint32_t* adjusted,
                                     std::uint32_t* fromPrimary,
                                     std::uint32_t* fromAdjusted) override
    {
        UniqueAdjustCounts counts;
        const bool ok = ApplyStateUniqueAdjustRules(&counts);
        *adjusted = counts.adjusted;
        *fromPrimary = counts.fromPrimary;
        *fromAdjusted = counts.fromAdjusted;
        return ok;
    }

    // The chip's built-in image in place of the one held, then loaded.
    bool LoadWMLibMcUcode() override;

    // The state's back-end part, field by field, to the Debug stream.
    void dump_ZylJostra_PowerState(ZYM_PowerState* state);
    // The SMIO pattern index back to 0.
    virtual void ResetSMIOStatus() { RestoreSmioIndex(); }
    // The table's records of a manager state: its non-clock record, and its levels as
    // clock-info records 16 bytes apart (room for five); the number of levels.
    std::uint32_t ConvertHwStateToTableState(ZYM_PowerState* state, std::uint8_t* nonClockInfo,
                                             std::uint8_t* clockInfos);

protected:
    const char* Owner() const override { return "CFVWattmodeControl"; }
    const char* NoTableForConfigBits() const override
    {
        return "fail to obtain valid CWattmodeTable instance.";
    }
    const SmcFirmwareTarget& SmcFirmware() const override;
    // The back-end part of a state record (the manager's state and its part): its video clocks
    // into fields, its levels as clock-info records 16 bytes apart; the number of levels.
    virtual std::uint32_t ConvertBackEndPart(const std::vector<std::uint8_t>& record,
                                             pravik::adjust::TableStateFields& fields,
                                             std::uint8_t* clockInfos);
    // Bytes of a state's back-end part compared for duplicates and converted.
    virtual std::size_t BackEndBytes();
    // Whether a pass names a table without memory clocks before it gives up (it gives up
    // silently on this family).
    virtual bool NamesMissingMclkList() const { return false; }
    // Whether the unique pass takes a level: true (and the level kept) when it is none of
    // those seen so far.
    virtual bool TakeUniqueLevel(pravik::adjust::DistinctLevels& seen,
                                 const pravik::adjust::ClockInfo& level)
    {
        return seen.Add(level);
    }
    // The unique pass's end, after dynamic state management was left (bootMode: the pass ran
    // in the boot mode); false fails the pass.
    virtual bool FinishUniqueAdjust(bool /*bootMode*/) { return true; }
    // Of the manager's back-end part of a state; 0 without a manager.
    std::size_t ManagerStateBytes();
    // A built-in image (the chip's, by name in the log) replaces the microcode set, then loaded.
    bool LoadBuiltInMcUcode(const pravik::farvale::McUcodeImage& image, const char* name);
    // The sequencer runs its new code after 10 ms; nothing is polled.
    bool FinishMcUcodeLoad() override;
    // Morvane's image or the Ambrel one, logged.
    std::span<const std::uint32_t> SelectRLCImage() override;
    // From the current entry to the target: a non-boot mode recorded and announced to the SMC,
    // the boot mode's SMIO index reset and the manager shut down.
    bool ChangeState(CWattmodeTable& table, pravik::power_manager::PowerStateRecords& records,
                     std::uint32_t current, std::uint32_t target) override;

private:
    class StateAdjustPass;

    bool ChangeFromTo(ZYM_HwMgr* manager, pravik::power_manager::PowerStateRecords& records,
                      std::uint32_t current, std::uint32_t target, std::uint32_t boot);
    // The change and, when the target is the boot state, leaving dynamic state management;
    // the mode recorded and the SMC told when both succeed.
    bool SwitchState(ZYM_HwMgr* manager, pravik::power_manager::PowerStateRecords& records,
                     std::uint32_t current, std::uint32_t target, std::uint32_t boot);
    bool FinishAtBootMode();
};
