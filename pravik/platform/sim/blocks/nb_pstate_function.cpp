/*
 * Reacts to a control write by working out the selected P-state and copying its number and VID
 * into the status dword, unless the function is held.
 */
#include "pravik/platform/sim/blocks/nb_pstate_function.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kFirstPstate = 0x160;
constexpr std::uint32_t kHighState = 1u << 14;
constexpr unsigned kLowShift = 3;
constexpr unsigned kHighShift = 6;
constexpr std::uint32_t kStateBits = 0x3;
constexpr unsigned kCurrentShift = 19;
constexpr unsigned kPstateVidShift = 10;
constexpr std::uint32_t kPstateVidTop = 1u << 21;
constexpr unsigned kStatusVidShift = 12;
constexpr std::uint32_t kStatusVidTop = 1u << 23;
constexpr std::uint32_t kVidBits = 0x7F;
constexpr std::uint32_t kStatusMoved =
    (kStateBits << kCurrentShift) | (kVidBits << kStatusVidShift) | kStatusVidTop;

}  // namespace

void NbPstateFunction::Written(std::uint32_t reg, std::uint32_t value)
{
    if (reg != kControl || m_held) {
        return;
    }
    // For 0x40C0, bit 14 picks the high field, which holds 3; the P-state dword is then 0x160 + 12
    // = 0x16C.
    const std::uint32_t state =
        (value >> ((value & kHighState) != 0 ? kHighShift : kLowShift)) & kStateBits;
    const std::uint32_t pstate = Dword(kFirstPstate + 4 * state);
    const std::uint32_t vid = (pstate >> kPstateVidShift) & kVidBits;
    // The old state and VID bits are cleared before the new ones are ORed in; the other status
    // bits stay.
    const std::uint32_t status = (Dword(kStatus) & ~kStatusMoved) | (state << kCurrentShift) |
                                 (vid << kStatusVidShift) |
                                 ((pstate & kPstateVidTop) != 0 ? kStatusVidTop : 0);
    SetDword(kStatus, status);
}

}  // namespace pravik::sim
