#include "pravik/families/farvale/fv_baco_control.h"

#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

// The display registers around the 1 ms pause of the display shutdown.
constexpr BacoRegisterStep kDisplayBeforePause[] = {
    BacoChange(0x198A, 1u << 12, 0),
    BacoWrite(0x1983, 0),
    BacoWrite(0x198F, 0),
    BacoWrite(0x199B, 0),
    BacoWrite(0x19C3, 0),
    BacoWrite(0x19CF, 0),
    BacoWrite(0x19DB, 0),
    BacoWrite(0x1982, 0),
    BacoWrite(0x198E, 0),
    BacoWrite(0x199A, 0),
    BacoWrite(0x19C2, 0),
    BacoWrite(0x19DA, 0),
    BacoWrite(0x1971, 0),
    BacoWrite(0x160, 0),
    BacoWrite(0x1972, 0),
    BacoWrite(0x161, 0),
    BacoWrite(0x1973, 0),
    BacoWrite(0x162, 0),
    BacoWrite(0x1974, 0),
    BacoWrite(0x163, 0),
    BacoWrite(0x1975, 0),
    BacoWrite(0x164, 0),
    BacoChange(0x1986, 0xF8, 0),
    BacoChange(0x1C51, 1u << 0, 0),
    BacoChange(0x1C00, 1u << 0, 0),
};
constexpr BacoRegisterStep kDisplayAfterPause[] = {
    BacoChange(0x1986, 0xF8, 0),
    BacoChange(0x1947, 1u << 0, 0),
    BacoChange(0x1984, 0, 1u << 29),
    BacoWrite(0x19AC, 0),
    BacoChange(0x19A4, 1u << 0, 0),
    BacoChange(0x19B5, 0, 0x01010101),
    BacoWrite(0x19B4, 0),
    BacoChange(0x19B3, 0x600, 0x101),
    BacoChange(0x185A, 0x3, 0),
    BacoChange(0x1858, 1u << 0, 0),
};
constexpr BacoRegisterStep kGating[] = {
    BacoChange(0x1928, 0, 0x03030303),
    BacoChange(0x1940, 0, 0x1111),
    BacoChange(0x1940, (1u << 8) | (1u << 1), 0),
};
constexpr BacoRegisterStep kPlls[] = {
    BacoChange(0x105, 1u << 12, 0),
    BacoChange(0x106, 0x30000, 0),
    BacoChange(0x108, ~0x03FFDFF4u, 0x2003),
    BacoChange(0x115, 1u << 12, 0),
    BacoChange(0x116, 0x30000, 0),
    BacoChange(0x118, ~0x03FFDFF4u, 0x2003),
    BacoChange(0x128, 0, 0x2003),
};
constexpr BacoEntryLayout kEntry = {1u << 0, kDisplayBeforePause, kDisplayAfterPause, kGating,
                                    kPlls};

constexpr BacoCheck kChecks[] = {
    {&CBacoSequence::TestApertureAccess, "() - baco_verify_bif_mmr_access() fail!"},
    {&CBacoSequence::TestPortAccess, "() - baco_verify_bif_io_access() fail!"},
    {&CBacoSequence::TestConfigAccess, "() - baco_verify_config_space_access() fail!"},
    {&CBacoSequence::TestPoweredOffRegisters, "() - baco_verify_non_bif_mmr_access() fail!"},
    {&CBacoSequence::TestFrameBufferAccess, "() - baco_verify_fb_mem_access () fail!"},
};

// The link restore of the exit with chip initialisation: port register 0xA0 and
// configuration offset 0x68 (dword 26).
constexpr std::uint32_t kPortLinkControl = 0xA0;
constexpr std::uint32_t kConfigLink = 26;

}  // namespace

// The checks run also after a failed entry.
bool CFVBacoControl::Enable()
{
    PrepareBus();
    if (!MarkBusInterface()) {
        return false;
    }
    int failures = 0;
    try {
        Enter(kEntry);
        Sleep(kSettleDelay);
    } catch (...) {
        ++failures;
        if (!Disable()) {
            Error() << "CFVBacoControl::baco_enable(), baco_disable Fail!" << std::endl;
        }
        if (!m_pDevice->PostASICIfNeeded()) {
            Error() << "CFVBacoControl::baco_enable(), baco_reinit_chip Fail!" << std::endl;
        }
    }
    failures += RunChecks(kChecks, "CFVBacoControl::baco_verify_during_baco");
    return failures == 0;
}

bool CFVBacoControl::Disable()
{
    try {
        LeaveBaco();
    } catch (const BacoTimeout&) {
        return false;
    }
    Sleep(kSettleDelay);
    return true;
}

bool CFVBacoControl::DisableWithChipInit()
{
    const bool left = Disable();
    const bool posted = m_pDevice->PostASICIfNeeded();
    WritePort(kPortLinkControl, 0);
    WriteConfig(kConfigLink, 0);
    return left && posted;
}
