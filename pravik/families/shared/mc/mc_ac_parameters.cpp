#include "pravik/families/shared/mc/mc_ac_parameters.h"

#include <cstdio>
#include <cstring>

#include "pravik/base/log_streams.h"
#include "pravik/families/shared/mc/mc_control_fields.h"

namespace pravik::mc {

using namespace sorlen_regs;

namespace {

// Past every field: an entered value this large changes nothing.
constexpr int kNoValue = 999;

enum Timing : unsigned { kRas, kCas, kMisc, kMisc2, kPmg };

struct AcRegisters {
    const std::uint32_t* regs;
    std::uint32_t values[5];
    int burstHalf;
    int writeLatency;
};

AcRegisters ReadAcRegisters(const AcDisplay& display)
{
    AcRegisters r{};
    r.regs = display.registers.timings;
    for (unsigned k = 0; k < 5; ++k) {
        r.values[k] = display.access.read(r.regs[k]);
    }
    r.burstHalf = (1 << display.facts.asicBurstLog2) / 2;
    r.writeLatency = static_cast<int>(display.facts.dramWriteLatency);
    return r;
}

// The fields of the timing registers lie alike in both sets.
int Field(std::uint32_t value, RegField field)
{
    return static_cast<int>(FieldOf(value, field));
}

int TckePulse(std::uint32_t pmg)
{
    const int pulse =
        (Field(pmg, kMcSeqPmgTimingCke) + 1) | (IsSet(pmg, kMcSeqPmgTimingCkeHigh) ? 16 : 0);
    return pulse & ~1;
}

// The field codes of an entered value v (burst half and write latency for tWTR).
std::uint32_t DelayPair(int v, int, int)
{
    const auto d = static_cast<std::uint32_t>(v - 1);
    return (d << 5) | d;
}

std::uint32_t LessOne(int v, int, int)
{
    return static_cast<std::uint32_t>(v - 1);
}

std::uint32_t AsEntered(int v, int, int)
{
    return static_cast<std::uint32_t>(v);
}

std::uint32_t WriteToRead(int v, int burstHalf, int writeLatency)
{
    return static_cast<std::uint32_t>(burstHalf + v + writeLatency - 1);
}

std::uint32_t FourActivates(int v, int, int)
{
    return static_cast<std::uint32_t>((v - 7) / 2);
}

std::uint32_t ThirtyTwoActivates(int v, int, int)
{
    return static_cast<std::uint32_t>((v + 31) / 32);
}

// cl and wl write nothing.
constexpr RegField kNoField = {};

// One timing parameter: its prompt, its current value and how an entered value is written
// (into the field of its register of the set; no encoder: tCKE's two fields).
struct AcParameter {
    const char* name;
    const char* prompt;
    unsigned reg;
    RegField field;
    bool allowed;
    bool edits;
    int current;
    std::uint32_t (*encode)(int v, int burstHalf, int writeLatency);
};

// The code cut to the width of its field (of each field of a pair).
std::uint32_t Bounded(const AcParameter& row, std::uint32_t code)
{
    if (row.encode == DelayPair) {
        return DelayPair(static_cast<int>(code & 0x1F) + 1, 0, 0);
    }
    return FieldOf(InField(row.field, code), row.field);
}

// Whether the entered value's code fits its field (both fields of a pair; tCKE's five bits).
bool Fits(const AcParameter& row, int v, std::uint32_t code)
{
    if (row.encode == nullptr) {
        return code <= 0x1F;
    }
    if (row.encode == DelayPair) {
        return static_cast<std::uint32_t>(v - 1) <= 0x1F;
    }
    return code == Bounded(row, code);
}

// The register with the entered value in its field(s); false when the value is refused.
bool Edited(const AcDisplay& display, const AcParameter& row, const AcRegisters& r, int v,
            std::uint32_t& value)
{
    const std::uint32_t code = row.encode == nullptr ? static_cast<std::uint32_t>(v)
                                                     : row.encode(v, r.burstHalf, r.writeLatency);
    if (display.input == AcInput::kChecked && !Fits(row, v, code)) {
        return false;
    }
    value = r.values[row.reg];
    if (row.encode == nullptr) {
        value = WithField(WithField(value, kMcSeqPmgTimingCke, code), kMcSeqPmgTimingCkeHigh,
                          code >> kMcSeqPmgTimingCke.length);
    } else {
        value = WithField(value, row.field,
                          display.input == AcInput::kAsEntered ? code : Bounded(row, code));
    }
    return true;
}

}  // namespace

AcRegisterAccess PortAccess(CMcToolPort& port)
{
    return {[&port](std::uint32_t reg) { return port.ToolRead(reg); },
            [&port](std::uint32_t reg, std::uint32_t value) { port.ToolWrite(reg, value); }};
}

void PrintAcParameters(const AcDisplay& display, std::uint32_t engineClock,
                       std::uint32_t memoryClock)
{
    const AcRegisters r = ReadAcRegisters(display);
    const std::uint32_t ras = r.values[kRas];
    const std::uint32_t misc = r.values[kMisc];
    const std::uint32_t misc2 = r.values[kMisc2];
    const std::uint32_t pmg = r.values[kPmg];
    const AcFacts& m = display.facts;
    Printf("Current Memory AC Parameters Setting (%.2fM / %.2fE / S%d):\n", memoryClock / 100.0,
           engineClock / 100.0,
           Field(display.access.read(display.registers.status), kMcTimingSetPrimary));
    Printf("   CL(CAS Latency)   = %d Clock (ASIC) / %d Clock (DRAM)\n",
           static_cast<int>(m.asicCasLatency), static_cast<int>(m.dramCasLatency));
    Printf("   WL(Write Latency) = %d Clock (ASIC) / %d Clock (DRAM)\n",
           static_cast<int>(m.asicWriteLatency), static_cast<int>(m.dramWriteLatency));
    Printf("   Burst Length      = %d (ASIC) / %d (DRAM)\n", 1 << m.asicBurstLog2,
           1 << m.dramBurstLog2);
    Printf("   tRCDWR            = %d Clock\n", Field(ras, kMcSeqRasTimingRcdw) + 1);
    Printf("   tRCDRD            = %d Clock\n", Field(ras, kMcSeqRasTimingRcdr) + 1);
    Printf("   tRRD(or tFAW/4)   = %d Clock\n", Field(ras, kMcSeqRasTimingRrd) + 1);
    Printf("   tRC               = %d Clock\n", Field(ras, kMcSeqRasTimingRc) + 1);
    Printf("   tWTR(tCDLR)       = %d Clock\n",
           Field(r.values[kCas], kMcSeqCasTimingW2r) - r.burstHalf - r.writeLatency + 1);
    Printf("   tRP               = %d Clock\n", Field(misc, kMcSeqMiscTimingOrlinRp) + 1);
    Printf("   tRAS(tRC-tRP)     = %d Clock\n",
           Field(ras, kMcSeqRasTimingRc) - Field(misc, kMcSeqMiscTimingOrlinRp));
    Printf("   tWR               = %d Clock (ASIC) / %d Clock (DRAM)\n",
           Field(misc, kMcSeqMiscTimingRpWra) - r.burstHalf - Field(misc, kMcSeqMiscTimingOrlinRp) -
               r.writeLatency,
           static_cast<int>(m.dramWriteRecovery));
    if (m.gddr5) {
        Printf("   t32AW             = %d Clock\n", Field(misc2, kMcSeqMiscTiming2T32aw) * 32);
    }
    if (m.bankBits > 2) {
        Printf("   tFAW              = %d Clock\n", Field(misc2, kMcSeqMiscTiming2Faw) * 2 + 8);
    }
    Printf("   tRFC              = %d Clock\n", Field(misc, kMcSeqMiscTimingFarvaleRfc) + 1);
    Printf("   tPDIX(tPDEX)      = %d Clock\n", Field(pmg, kMcSeqPmgTimingPdix));
    Printf("   tCKE(_PULSE)      = %d Clock\n", TckePulse(pmg));
    if (engineClock == 0 && display.input != AcInput::kAsEntered) {
        Printf("   tREF              = N/A\n");
        return;
    }
    const float period = engineClock == 0 ? 0.0f
                                          : static_cast<float>(display.refresh * 640000 + 320000) /
                                                static_cast<float>(engineClock);
    Printf("   tREF              = %.2f us\n", static_cast<double>(period) / 100.0);
}

void EditAcParameter(const AcDisplay& display, const char* name)
{
    const AcRegisters r = ReadAcRegisters(display);
    const std::uint32_t ras = r.values[kRas];
    const std::uint32_t cas = r.values[kCas];
    const std::uint32_t misc = r.values[kMisc];
    const std::uint32_t misc2 = r.values[kMisc2];
    const std::uint32_t pmg = r.values[kPmg];
    const AcFacts& m = display.facts;
    const AcParameter rows[] = {
        {"cl", "CAS Latency", kRas, kNoField, true, false, static_cast<int>(m.dramCasLatency),
         nullptr},
        {"wl", "Write Latency", kRas, kNoField, true, false, static_cast<int>(m.dramWriteLatency),
         nullptr},
        {"trcdwr", "tRCDWR", kRas, kMcSeqRasTimingRcdwPair, true, true,
         Field(ras, kMcSeqRasTimingRcdw) + 1, DelayPair},
        {"trcdrd", "tRCDRD", kRas, kMcSeqRasTimingRcdrPair, true, true,
         Field(ras, kMcSeqRasTimingRcdr) + 1, DelayPair},
        {"trrd", "tRRD", kRas, kMcSeqRasTimingRrd, true, true, Field(ras, kMcSeqRasTimingRrd) + 1,
         LessOne},
        {"trc", "tRC", kRas, kMcSeqRasTimingRcByte, true, true, Field(ras, kMcSeqRasTimingRc) + 1,
         LessOne},
        {"twtr", "tWTR", kCas, kMcSeqCasTimingW2r, true, true,
         Field(cas, kMcSeqCasTimingW2r) - r.burstHalf - r.writeLatency + 1, WriteToRead},
        {"trp", "tRP", kMisc, kMcSeqMiscTimingOrlinRp, true, true,
         Field(misc, kMcSeqMiscTimingOrlinRp) + 1, LessOne},
        {"tfaw", "tFAW", kMisc2, kMcSeqMiscTiming2Faw, m.bankBits > 2, true,
         Field(misc2, kMcSeqMiscTiming2Faw) * 2 + 8, FourActivates},
        {"tfaw32", "tFAW32", kMisc2, kMcSeqMiscTiming2T32aw, m.gddr5, true,
         Field(misc2, kMcSeqMiscTiming2T32aw) * 32, ThirtyTwoActivates},
        {"trfc", "tRFC", kMisc, kMcSeqMiscTimingFarvaleRfc, true, true,
         Field(misc, kMcSeqMiscTimingFarvaleRfc) + 1, LessOne},
        {"tpdix", "tPDIX/tPDEX", kPmg, kMcSeqPmgTimingPdix, true, true,
         Field(pmg, kMcSeqPmgTimingPdix), AsEntered},
        {"tcke", "tCKE_PULSE", kPmg, kMcSeqPmgTimingCke, true, true, TckePulse(pmg), nullptr},
    };
    if (std::strcmp(name, "twr") == 0) {
        return;
    }
    for (const AcParameter& row : rows) {
        if (std::strcmp(row.name, name) != 0 || !row.allowed) {
            continue;
        }
        Printf("%s (Current=%d): ", row.prompt, row.current);
        FlushConsole();
        int v = kNoValue;
        if (!row.edits || std::fscanf(Console().input, "%d", &v) != 1 ||
            (display.input == AcInput::kChecked && v >= kNoValue)) {
            return;
        }
        std::uint32_t value = 0;
        if (!Edited(display, row, r, v, value)) {
            Error() << "Timing parameter [" << name << "]: " << v << " does not fit its field"
                    << std::endl;
            return;
        }
        display.access.write(r.regs[row.reg], value);
        Printf("Timing parameter [%s] updated.\n", name);
        return;
    }
    Printf("Can not change timing parameter [%s].\n", name);
}

}  // namespace pravik::mc
