#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "pravik/families/shared/power/domain_zero_wattmode_control.h"

struct WM_Instance;

// The power-state control of the Ulmar chips and the Lorvik integrated chips: the power-state
// manager started on an instance record of its own (no save file), the RLC microcode loaded
// without read-back while the RLC is stopped, a mode change always made from table entry 0 and
// recorded in the scratch register (bits 7:0, valid bit 31), and DPM on domain 0 (states 0
// LOW, 1 MED, 2 HIGH; switch bit 0 of 390, the current state in bits 3:2 of 451) forced
// through the state-control registers 448-450. DPM results are 0 success (or yes), 1 failure
// (or no), 2 a domain other than 0.
class CUlmarWattmodeControl : public CDomainZeroWattmodeControl {
public:
    static constexpr std::uint32_t kRLCImageWords = 768;

    explicit CUlmarWattmodeControl(CGraphicsDevice* device);
    ~CUlmarWattmodeControl() override;

    bool GetWMMode(std::uint32_t* mode) override;
    // False with an Error line when the family has no power-state back end (the manager stands
    // without a hardware manager).
    bool SetWMMode(std::uint32_t mode) override;
    // The report cut to size - 1 characters and a terminator; false for size 0.
    bool QueryDPMStatusReport(char* buffer, std::uint32_t size, std::uint32_t detail) override;

    // A copy that shares the instance record (the last copy frees it).
    std::unique_ptr<CUlmarWattmodeControl> Clone() const;
    // Loads the RLC microcode when the RLC is stopped and starts the manager once.
    bool InitializeHardwareManager();

    // The report's text, whole.
    std::string DPMStatusReport();
    std::uint32_t GetReferenceMultiplier() const { return m_referenceMultiplier; }

private:
    // Forced through the state-control registers; each needs DPM on.
    std::uint32_t ForceDomainState(std::uint32_t state) override;
    std::uint32_t UnForceDomainState() override;
    std::uint32_t IsDomainStateForced() override;
    // 0 while DPM is on.
    std::uint32_t DomainStatus() override;

    struct CloneOf {
        const CUlmarWattmodeControl& original;
    };
    explicit CUlmarWattmodeControl(CloneOf clone);

    void LoadRLCMicroCode();
    std::uint32_t EngineClockMHz(std::uint32_t entry);
    std::uint32_t MemoryClockMHz(std::uint32_t entry);
    std::uint32_t VIDValue(std::uint32_t entry);
    std::string EngineStepText(std::uint32_t entry);
    std::uint32_t Vco(std::uint32_t reference, std::uint32_t feedback);
    // Bit 10 of the state-control registers set or cleared, in the order given.
    void SetStateBits(std::initializer_list<std::pair<std::uint32_t, bool>> writes);
    bool WaitForState(std::uint32_t state);

    std::shared_ptr<WM_Instance> m_pInstance;
    bool m_bInitialized = false;
    std::uint32_t m_referenceMultiplier;
};
