// What the print-outs of the Sorlen-family memory controllers share: the memory type's name and
// the memory AC timing parameters decoded from the sequencer registers.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "pravik/families/sorlen/sorlen_family_mc_control.h"

using namespace sorlen_mc;

namespace {

// The memory's latencies and burst-length code from its mode register.
struct ModeRegister {
    int casLatency;
    int writeLatency;
    int burstCode;
};

ModeRegister DecodeModeRegister(const char* type, std::uint32_t m)
{
    const auto is = [type](const char* name) { return std::strcmp(type, name) == 0; };
    const int low2 = static_cast<int>(m & 3);
    if (is("GDDR5")) {
        return {static_cast<int>(Bits(m, 6, 3)) + 5, static_cast<int>(m & 7), 3};
    }
    if (is("GDDR4")) {
        const int c = static_cast<int>(Bits(m, 6, 3));
        return {c < 6 ? c + 16 : c, static_cast<int>(Bits(m, 11, 9)), 3};
    }
    if (is("GDDR3")) {
        int c = static_cast<int>(Bits(m, 7, 4));
        c = c < 5 ? c + 8 : c;
        c = c >= 8 && Bits(m, 2, 2) != 0 ? c + 4 : c;
        return {c, static_cast<int>(Bits(m, 11, 9)), low2};
    }
    if (is("DDR3")) {
        return {static_cast<int>(Bits(m, 7, 4)) + 4, 6, low2 != 0 ? 2 : 3};
    }
    const int c = static_cast<int>(Bits(m, 7, 4));
    return {c, is("DDR2") ? c - 1 : 1, low2};
}

}  // namespace

void CSorlenFamilyMcControl::UpdateMemoryTypeName(bool knowsDdr3)
{
    static const char* const kNames[] = {"MEM", "DDR1", "DDR2", "DDR3", "GDDR4", "GDDR5"};
    const std::uint32_t misc0 = Read(kMcSeqMisc0);
    const std::uint32_t type = Bits(misc0, 31, 28);
    const char* name = type < std::size(kNames) ? kNames[type] : "MEM";
    if (type == 3 && (!knowsDdr3 || Bits(misc0, 27, 27) == 0)) {
        name = "GDDR3";
    }
    std::snprintf(m_memoryTypeName, sizeof m_memoryTypeName, "%s", name);
}

// tREF prints 0 when the memory clock reads 0.
void CSorlenFamilyMcControl::PrintAcParameters(bool belgo, std::uint32_t refreshCycles,
                                               std::uint32_t memoryClock)
{
    const ModeRegister mode = DecodeModeRegister(m_memoryTypeName, Read(kMcSeqMisc1) & 0xFFFF);
    const std::uint32_t ras = Read(kMcSeqRasTiming);
    const std::uint32_t cas = Read(kMcSeqCasTiming);
    const std::uint32_t misc = Read(kMcSeqMiscTiming);
    const std::uint32_t misc2 = Read(kMcSeqMiscTiming2);
    const std::uint32_t pmg = Read(kMcSeqPmgTiming);
    const std::uint32_t writeControl = Read(kMcSeqWrCtlD0);
    const int casAsic = static_cast<int>(Bits(cas, 28, 24));
    const int writeAsic = static_cast<int>(((writeControl & 15) + 1) >> 1);
    const int burstAsic = 1 << (3 - Bits(Read(kMcSeqDram), 14, 14));
    const int tRc = static_cast<int>(Bits(ras, 30, 24)) + 1;
    const int tRp = static_cast<int>(Bits(misc, 19, 16)) + 1;
    const auto clocks = [](const char* name, int value) {
        std::printf("   %s= %d Clock\n", name, value);
    };
    std::printf("Current Memory AC Parameters Setting:\n");
    std::printf("   CAS Latency     = %d Clock(ASIC) / %d Clock (Memory)\n", casAsic,
                mode.casLatency);
    std::printf("   Write Latency   = %d Clock(ASIC) / %d Clock (Memory)\n", writeAsic,
                mode.writeLatency);
    std::printf("   Burst Length    = %d (ASIC) / %d (Memory)\n", burstAsic, 1 << mode.burstCode);
    clocks("tRCDWR          ", static_cast<int>(Bits(ras, 4, 0)) + 1);
    clocks("tRCDRD          ", static_cast<int>(Bits(ras, 14, 10)) + 1);
    clocks("tRRD(or tFAW/4) ", static_cast<int>(Bits(ras, 23, 20)) + 1);
    clocks("tRC             ", tRc);
    clocks("tWTR(tCDLR)     ", static_cast<int>(Bits(cas, 20, 16)) - burstAsic / 2 - writeAsic + 1);
    clocks("tRP             ", tRp);
    clocks("tRAS            ", tRc - tRp);
    clocks("tWR             ",
           static_cast<int>(Bits(misc, 5, 0)) - burstAsic / 2 - tRp - writeAsic + 1);
    clocks("tRFC            ", static_cast<int>(Bits(misc, 26, 20)) + 1);
    if (belgo) {
        clocks("tPDIX(tPDEX)    ", static_cast<int>(Bits(misc, 31, 28)));
    } else {
        clocks("tCKE            ", static_cast<int>(Bits(pmg, 11, 8)));
        clocks("tPDIX(tPDEX)    ", static_cast<int>(Bits(pmg, 16, 12)));
    }
    if (Bits(Read(kMcArbRamcfg), 1, 0) == 1) {
        clocks("tFAW            ", static_cast<int>(Bits(misc2, 12, 8)) * 2 + 10);
    }
    if (std::strcmp(m_memoryTypeName, "GDDR4") == 0) {
        clocks("tPA2RD          ", static_cast<int>(Bits(misc2, 2, 0)));
        clocks("tPA2WR          ", static_cast<int>(Bits(misc2, 6, 4)));
    }
    if (belgo) {
        clocks("tCKE            ", static_cast<int>(Bits(pmg, 17, 12)));
    }
    const std::uint32_t q = memoryClock == 0 ? 0 : refreshCycles / memoryClock;
    std::printf("   tREF            = %.2f us\n", static_cast<double>(static_cast<float>(q) / 100));
}
