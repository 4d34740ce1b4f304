// The Hemro and Gorlo memory controller's print-outs on standard output: the help text, the pad
// settings table from the control's own getters and the memory AC timing parameters.
#include <cstdio>
#include <functional>
#include <iterator>

#include "pravik/device/controls/mc_help_text.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/sorlen/belgo_mc_control.h"

using namespace sorlen_mc;

namespace {

// The line after the shared ones.
const char* const kHelp[] = {
    "  -mcac             Display memory AC timing",
};

// Values of the five columns: clock, command, data, strobe, address.
struct Columns {
    std::uint32_t clk = 0;
    std::uint32_t cmd = 0;
    std::uint32_t dq = 0;
    std::uint32_t qs = 0;
    std::uint32_t add = 0;
};

constexpr std::uint32_t kLargestOhm = 10000;

// The ohms of a decoded code, the last column ending its line.
void PrintOhmCell(std::uint32_t ohm, bool last)
{
    if (ohm > kLargestOhm) {
        std::printf(last ? "OPEN\n" : "OPEN       ");
    } else {
        std::printf(last ? "%03d Ohm\n" : "%03d Ohm    ", static_cast<int>(ohm));
    }
}

}  // namespace

bool CBelgoMcControl::Help(std::uint32_t)
{
    PrintMcHelpLines(pravik::mc::kMcCommonHelpLines);
    PrintMcHelpLines(kMcHelpDdrPads);
    PrintMcHelpLines(kHelp);
    return true;
}

std::uint32_t CBelgoMcControl::ComputeMemoryClock() const
{
    const std::uint32_t a = Read(kMemoryPllControl);
    const std::uint32_t f = Bits(Read(kMemoryPllFeedback), 24, 13);
    return (f * 1350 / (Bits(a, 9, 4) + 1)) / (Bits(a, 19, 16) + Bits(a, 15, 12) + 2);
}

bool CBelgoMcControl::DisplayAcParams(std::uint32_t)
{
    UpdateMemoryTypeName(false);
    PrintAcParameters(true, (Bits(Read(kArbRefreshRate), 23, 16) + 1) * 640000,
                      ComputeMemoryClock());
    return true;
}

// A getter that fails ends the table; its step and all after it are left out.
bool CBelgoMcControl::DisplaySettings()
{
    std::printf("             CLK        CMD        DQ         QS         ADD\n");
    std::printf("             =========  =========  =========  =========  =========\n");
    Columns values;
    Columns autocal;
    const auto decodedRows = [this](const char* pHead, const char* nHead,
                                    const std::uint32_t* codes, std::size_t count, bool drive) {
        for (const bool pSide : {true, false}) {
            std::printf("%s", pSide ? pHead : nHead);
            for (std::size_t i = 0; i < count; ++i) {
                std::uint32_t p = 0;
                std::uint32_t n = 0;
                if (drive) {
                    DecodeDrv(codes[i], &p, &n);
                } else {
                    DecodeTerm(codes[i], &p, &n);
                }
                PrintOhmCell(pSide ? p : n, i + 1 == count);
            }
        }
    };
    const std::function<bool()> steps[] = {
        [&] {
            std::uint32_t qs1 = 0;
            std::uint32_t qs2 = 0;
            if (!GetAdj(nullptr, &qs1, &qs2, nullptr)) {
                return false;
            }
            std::printf("ADJ       :                                   %02X,%02X\n", qs1, qs2);
            return true;
        },
        [&] {
            if (!GetWdly(&values.clk, &values.add, &values.cmd, &values.dq, &values.qs, nullptr,
                         nullptr)) {
                return false;
            }
            std::printf("WDLY      :  %d          %d          %d          %d          %d\n",
                        values.clk, values.cmd, values.dq, values.qs, values.add);
            return true;
        },
        [&] {
            if (!GetRcvdc(&values.dq, &values.qs)) {
                return false;
            }
            std::printf("RCV_DUTY  :                        %d          %d\n", values.dq,
                        values.qs);
            return true;
        },
        [&] {
            if (!GetDrvdc(&values.clk, &values.add, &values.cmd, &values.dq, &values.qs)) {
                return false;
            }
            std::printf("DRV_DUTY  :  %d          %d          %d          %d          %d\n",
                        values.clk, values.cmd, values.dq, values.qs, values.add);
            return true;
        },
        [&] {
            if (!GetAutocal(&autocal.clk, &autocal.add, &autocal.cmd, &autocal.dq, &autocal.qs) ||
                !GetStr(&values.clk, &values.add, &values.cmd, &values.dq, &values.qs)) {
                return false;
            }
            const auto mode = [](std::uint32_t on) { return on != 0 ? "A" : "M"; };
            const char* const tail = "%X(%s)       %X(%s)       %X(%s)       %X(%s)       %X(%s)\n";
            for (const unsigned low : {0u, 4u}) {
                std::printf(low == 0 ? "P-STR/OFF :  " : "N-STR/OFF :  ");
                std::printf(tail, Bits(values.clk, low + 3, low), mode(autocal.clk),
                            Bits(values.cmd, low + 3, low), mode(autocal.cmd),
                            Bits(values.dq, low + 3, low), mode(autocal.dq),
                            Bits(values.qs, low + 3, low), mode(autocal.qs),
                            Bits(values.add, low + 3, low), mode(autocal.add));
            }
            return true;
        },
        [&] {
            if (!GetTerm(&values.dq, &values.qs)) {
                return false;
            }
            const std::uint32_t codes[] = {values.dq, values.qs};
            decodedRows("P-TERM    :                        ",
                        "N-TERM    :                        ", codes, std::size(codes), false);
            return true;
        },
        [&] {
            if (!GetDrv(&values.clk, &values.add, &values.cmd, &values.dq, &values.qs)) {
                return false;
            }
            const std::uint32_t codes[] = {values.clk, values.cmd, values.dq, values.qs,
                                           values.add};
            decodedRows("P-DRIVE   :  ", "N-DRIVE   :  ", codes, std::size(codes), true);
            return true;
        },
    };
    for (const auto& step : steps) {
        if (!step()) {
            break;
        }
    }
    std::printf("\n");
    return true;
}
