// What the print-outs of the Sorlen-family memory controllers share: the memory type's name and
// the memory AC timing parameters decoded from the sequencer registers.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "pravik/families/sorlen/sorlen_family_mc_control.h"

using namespace sorlen_mc;
using namespace pravik::mc::fields;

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
    const std::uint32_t type = FieldOf(misc0, kMcSeqMisc0Type);
    const char* name = type < std::size(kNames) ? kNames[type] : "MEM";
    if (type == 3 && (!knowsDdr3 || !pravik::mc::IsSet(misc0, kMcSeqMisc0Ddr3))) {
        name = "GDDR3";
    }
    std::snprintf(m_memoryTypeName, sizeof m_memoryTypeName, "%s", name);
}

// tREF prints 0 when the memory clock reads 0.
void CSorlenFamilyMcControl::PrintAcParameters(bool belgo, std::uint32_t refreshCycles,
                                               std::uint32_t memoryClock)
{
    const ModeRegister mode = DecodeModeRegister(m_memoryTypeName, ReadField(kMcSeqMisc1Mr0));
    const std::uint32_t ras = Read(kMcSeqRasTiming);
    const std::uint32_t cas = Read(kMcSeqCasTiming);
    const std::uint32_t misc = Read(kMcSeqMiscTiming);
    const std::uint32_t misc2 = Read(kMcSeqMiscTiming2);
    const std::uint32_t pmg = Read(kMcSeqPmgTiming);
    const std::uint32_t writeControl = Read(kMcSeqWrCtlD0);
    const int casAsic = static_cast<int>(FieldOf(cas, kMcSeqCasTimingCl));
    const int writeAsic = static_cast<int>((FieldOf(writeControl, kMcSeqWrCtlD0Latency) + 1) >> 1);
    const int burstAsic = 1 << (3 - ReadField(kMcSeqDramShortBurst));
    const int tRc = static_cast<int>(FieldOf(ras, kMcSeqRasTimingRc)) + 1;
    const int tRp = static_cast<int>(FieldOf(misc, kMcSeqMiscTimingRp)) + 1;
    const auto clocks = [](const char* name, int value) {
        std::printf("   %s= %d Clock\n", name, value);
    };
    const auto field = [](std::uint32_t value, pravik::mc::RegField f) {
        return static_cast<int>(FieldOf(value, f));
    };
    std::printf("Current Memory AC Parameters Setting:\n");
    std::printf("   CAS Latency     = %d Clock(ASIC) / %d Clock (Memory)\n", casAsic,
                mode.casLatency);
    std::printf("   Write Latency   = %d Clock(ASIC) / %d Clock (Memory)\n", writeAsic,
                mode.writeLatency);
    std::printf("   Burst Length    = %d (ASIC) / %d (Memory)\n", burstAsic, 1 << mode.burstCode);
    clocks("tRCDWR          ", field(ras, kMcSeqRasTimingRcdw) + 1);
    clocks("tRCDRD          ", field(ras, kMcSeqRasTimingRcdr) + 1);
    clocks("tRRD(or tFAW/4) ", field(ras, kMcSeqRasTimingRrd) + 1);
    clocks("tRC             ", tRc);
    clocks("tWTR(tCDLR)     ", field(cas, kMcSeqCasTimingW2r) - burstAsic / 2 - writeAsic + 1);
    clocks("tRP             ", tRp);
    clocks("tRAS            ", tRc - tRp);
    clocks("tWR             ",
           field(misc, kMcSeqMiscTimingRpWra) - burstAsic / 2 - tRp - writeAsic + 1);
    clocks("tRFC            ", field(misc, kMcSeqMiscTimingRfc) + 1);
    if (belgo) {
        clocks("tPDIX(tPDEX)    ", field(misc, kMcSeqMiscTimingPdix));
    } else {
        clocks("tCKE            ", field(pmg, kMcSeqPmgTimingCke));
        clocks("tPDIX(tPDEX)    ", field(pmg, kMcSeqPmgTimingPdix));
    }
    if (ReadField(kMcArbRamcfgBankCode) == 1) {
        clocks("tFAW            ", field(misc2, kMcSeqMiscTiming2Faw) * 2 + 10);
    }
    if (std::strcmp(m_memoryTypeName, "GDDR4") == 0) {
        clocks("tPA2RD          ", field(misc2, kMcSeqMiscTiming2Pa2rdata));
        clocks("tPA2WR          ", field(misc2, kMcSeqMiscTiming2Pa2wdata));
    }
    if (belgo) {
        clocks("tCKE            ", field(pmg, kMcSeqPmgTimingBelgoCke));
    }
    const std::uint32_t q = memoryClock == 0 ? 0 : refreshCycles / memoryClock;
    std::printf("   tREF            = %.2f us\n", static_cast<double>(static_cast<float>(q) / 100));
}
