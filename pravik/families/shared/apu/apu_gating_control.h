#pragma once

#include <cstdint>
#include <initializer_list>

#include "pravik/device/controls/glent_power_management_control.h"

// What names an APU's gating control, where its BAPM voltage parameters of entities 1 and 2
// start in SMU memory (one word per parameter), the clock-gating block only it switches, and
// whether the HDP gating registers are written also when they do not change.
struct ApuGatingLayout {
    const char* className;  // "CTezlinPowerManagementControl"
    std::uint32_t entity1Bapm;
    std::uint32_t entity2Bapm;
    std::uint32_t ownSwitchedBlock;
    bool hdpWrittenAlways;
};

// The clock and power gating the Tezlin and Yarrel APUs share: the SMU's 16-bit event counters,
// prepared at construction (0xC0200124 bit 20, 0xC0200178 bits 31:5 cleared, 0xC0200170) and
// stopped at destruction; the status of the GFX, HDP, QVN and QVX clock gating; the MC and QVX
// context gating switches; the video engines' power-gated bits of SMU 0xC020029C; and the BAPM
// voltage parameters 0-8 of entities 1 and 2, converted by the family's ConvertSMUReg.
class CApuGatingControl : public CGlentPowerManagementControl {
public:
    CApuGatingControl(CGraphicsDevice* device, const ApuGatingLayout& layout);
    ~CApuGatingControl() override;
    CApuGatingControl(const CApuGatingControl&) = delete;
    CApuGatingControl& operator=(const CApuGatingControl&) = delete;

    // Ids 1, 3, 4, 12, 13, 16, 17.
    bool QueryClockGating(std::uint32_t block) override;
    // Ids 8, 9, 12, 13, 16, 17 and the family's own.
    bool QueryClockGatingControl(std::uint32_t block) override;
    // MC light sleep (8) and medium grain (9), HDP medium grain (16) and light sleep (17) here,
    // the video engines (12, 13) and the family's own block by the family.
    void SetClockGatingControl(std::uint32_t block, std::uint32_t enable) override;
    // Ids 1, 3, 4, 16 and 17; false for another id.
    bool GetClockGatingStatus(std::uint32_t block) override;
    bool QueryBAPMEntity(std::uint32_t entity) override;
    bool QueryBAPMParameter(std::uint32_t parameter) override;
    double GetVoltBAPMParameter(std::uint32_t entity, std::uint32_t parameter) override;

protected:
    virtual void SetQvnClockGating(bool enable) = 0;
    virtual void SetQvxClockGating(bool enable) = 0;
    virtual void SetOwnClockGating(bool enable) = 0;

    static constexpr std::uint32_t kNoCount = 0xFFFFFFFF;
    static constexpr std::uint32_t kQvn = 1;
    static constexpr std::uint32_t kQvx = 2;

    // The event a block's counter counts: the field of 0xC0200178 and its value, a register read
    // while selecting it (0 for none) and the counter.
    struct EventCounter {
        std::uint32_t block;
        std::uint32_t shift;
        std::uint32_t event;
        std::uint32_t extra;
        std::uint32_t counter;
    };
    static constexpr EventCounter kQvxCounter = {kQvx, 8, 2, 0, 0xC0200180};

    static constexpr std::uint32_t Bit(std::uint32_t bit) { return 1u << bit; }
    static constexpr bool IsOneOf(std::uint32_t block, std::initializer_list<std::uint32_t> blocks)
    {
        for (const std::uint32_t b : blocks) {
            if (b == block) {
                return true;
            }
        }
        return false;
    }

    // Selects the counter's event, restarts the counters and reads the count: whether it moved
    // from the snapshot, which then holds it (false while the snapshot is kNoCount).
    bool CounterChanged(const EventCounter& counter, std::uint32_t& snapshot);
    // Read, clear the bits of mask, or in set; written back only when it changed, or always.
    void ChangeMm(std::uint32_t reg, std::uint32_t mask, std::uint32_t set, bool always = false);
    bool MmBit(std::uint32_t reg, std::uint32_t bit);
    // Bits 13:0 of the QVX context word 0xC0 (the context index 0x3D28 given back) and bit 0 of
    // 0x3D2C, written when it changes.
    void SetQvxContextGating(bool enable);
    // The video engine (QVN or QVX) is power gated: its bit of SMU 0xC020029C is clear.
    bool VideoPowerGated(std::uint32_t block);

private:
    void StartCounters();
    // Bit 19 (light sleep) or 18 (medium grain) of each MC register, written unconditionally.
    void SetMcGating(std::uint32_t bit, bool enable);

    ApuGatingLayout m_layout;
};
