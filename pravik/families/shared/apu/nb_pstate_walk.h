#pragma once

#include <cstdint>

#include "pravik/families/shared/voltage/voltage_client_handshake.h"

class CGraphicsDevice;

// D18F5 through the device's extended configuration space, with the device's delay; no result
// is tested (a failed read gives 0).
class NbPstateFunctionAccess final : public VoltageClientAccess {
public:
    explicit NbPstateFunctionAccess(CGraphicsDevice& device) : m_device(device) {}

    std::uint32_t Read(std::uint32_t reg) override;
    void Write(std::uint32_t reg, std::uint32_t value) override;
    void Delay(std::uint32_t microseconds) override;

private:
    CGraphicsDevice& m_device;
};

// The north bridge's P-states of the later APUs (the UNB: D18F5x160-x16C for P-states 0-3, the
// control x170 and the status x174), reached as configuration dwords of D18F5 through the access.
// Where a P-state dword and the status keep the P-state's VID differs between families: the low
// VID bits as a field, the top bit on its own.
struct NbPstateVidLayout {
    unsigned pstateLowShift;
    std::uint32_t lowBits;
    unsigned pstateTopBit;
    unsigned statusLowShift;
    unsigned statusTopBit;
    unsigned topVidBit;
};

// The VID of the P-state the status names (CurNbPState, x174 bits 20:19), from its P-state
// dword; the Debug line "<owner>::SVIDFromUNB() - svid = 0x..".
std::uint32_t VidOfCurrentNbPstate(VoltageClientAccess& access, const NbPstateVidLayout& layout,
                                   const char* owner);
// The VID the status itself shows, without a line.
std::uint32_t NbPstateStatusVid(VoltageClientAccess& access, const NbPstateVidLayout& layout);
// The control bits (F5 0x170) a walk clears: 9, 10, 11, 13 and 14, or all of 14:9.
constexpr std::uint32_t kNbPstateWalkKeepsBit12 =
    (1u << 9) | (1u << 10) | (1u << 11) | (1u << 13) | (1u << 14);
constexpr std::uint32_t kNbPstateWalkClearsBits14To9 = 0x3Fu << 9;
// Writes the VID into all four P-states, then walks the north bridge through its low and its
// high P-state with the cleared bits off (a P-state poll that runs out logs its time-out line
// and the walk goes on), gives the control its value back and waits 7 us. True when the VID
// the status then reports is the target (the P-state dwords hold it whether or not the north
// bridge moved); the lines name "<owner>::AdjustVDDNBFromUNB".
bool WalkNbPstatesToVid(VoltageClientAccess& access, const NbPstateVidLayout& layout,
                        const char* owner, std::uint32_t vid, std::uint32_t clearedControl);
