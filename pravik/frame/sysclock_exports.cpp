// Exports of the board's programmable clock generator, by system clock source.
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string_view>

#include "pravik/base/log_streams.h"
#include "pravik/board/clock_chips/clock_chip.h"
#include "pravik/board/clock_chips/ics_programmable.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/pravik.h"

namespace {

// The output names of the system clock sources, by source id.
constexpr std::array<std::string_view, 8> kSourceNames = {
    "CPU Reference", "ZebG Reference",     "SRC Reference",     "CPU Interface",
    "GFX PCIE Reference", "GFX PCIE Interface", "SB PCIE Reference", "SB PCIE Interface"};
constexpr std::uint32_t kSupported = 3;

// The generator, looked for once per process, and the output index of each known source.
struct SystemClock {
    std::unique_ptr<CClockChip> holder;
    CICSProgrammable* chip = nullptr;
    std::map<std::uint32_t, std::uint32_t> sources;
};

SystemClock& Clock()
{
    static SystemClock clock;
    return clock;
}

void MapOutput(SystemClock& clock, int output)
{
    const char* name = nullptr;
    clock.chip->GetOutputName(output, &name);
    const std::string_view text = name != nullptr ? name : "";
    for (std::uint32_t source = 0; source < kSourceNames.size(); ++source) {
        if (kSourceNames[source] == text) {
            clock.sources[source] = static_cast<std::uint32_t>(output);
            return;
        }
    }
    Error() << "InitializeClockChip() - unrecognized clock entry name found = '" << text << "'"
            << std::endl;
}

void InitializeClockChip()
{
    SystemClock& clock = Clock();
    if (clock.holder == nullptr) {
        clock.holder = std::make_unique<CClockChip>();
    }
    clock.holder->GetClockChip(&clock.chip);
    clock.sources.clear();
    if (clock.chip != nullptr) {
        for (int output = 0; output < clock.chip->GetOutputCount(); ++output) {
            MapOutput(clock, output);
        }
    }
    if (clock.chip == nullptr || clock.chip->GetOutputCount() == 0) {
        Error() << "InitializeClockChip() - clock chip support not available" << std::endl;
    }
}

SystemClock& FoundClock()
{
    if (Clock().chip == nullptr) {
        InitializeClockChip();
    }
    return Clock();
}

// Runs body with the output index of the source: 1 when no source is known; an unknown source
// gives the Debug line of text and unknownResult.
template <class Body>
ExportResult WithSource(const char* text, std::uint32_t sourceId, ExportResult unknownResult,
                        Body&& body)
{
    SystemClock& clock = Clock();
    std::ostringstream catchText;
    catchText << text << std::dec << sourceId << " not recognized : ";
    return pravik::HandleKindE(catchText.str(), unknownResult, [&] {
        if (clock.sources.empty()) {
            return PRAVIK_RESULT_FAILED;
        }
        return body(*clock.chip, static_cast<int>(clock.sources.at(sourceId)));
    });
}

bool IsWholeMegahertz(double megahertz)
{
    return megahertz >= 0.0 && megahertz < static_cast<double>(std::numeric_limits<std::uint32_t>::max()) + 1.0;
}

}  // namespace

PRAVIK_API ExportResult PRAVIK_SYSCLOCK_QuerySupport(uint32_t sourceId, uint32_t* support)
try {
    if (!pravik::PointersSet(__func__, {{"support", support}})) {
        return PRAVIK_RESULT_FAILED;
    }
    FoundClock();
    return WithSource("PRAVIK_SYSCLOCK_QuerySupport() - source_id = ", sourceId,
                      PRAVIK_RESULT_NOT_SUPPORTED, [&](CICSProgrammable&, int) {
                          *support = kSupported;
                          return PRAVIK_RESULT_OK;
                      });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SYSCLOCK_SetClock(uint32_t sourceId, double megahertz)
try {
    if (!IsWholeMegahertz(megahertz)) {
        std::ostringstream reason;
        reason << "megahertz " << megahertz << " is no frequency from 0 to 4294967295 MHz";
        pravik::RefuseArgument(__func__, reason.str());
        return PRAVIK_RESULT_FAILED;
    }
    if (FoundClock().chip == nullptr) {
        Error() << "Failed to initialize system clock chip." << std::endl;
        return PRAVIK_RESULT_FAILED;
    }
    return WithSource("PRAVIK_SYSCLOCK_SetClock() - source_id = ", sourceId, PRAVIK_RESULT_FAILED,
                      [&](CICSProgrammable& chip, int output) {
                          Debug() << "PRAVIK_SYSCLOCK_SetClock() - target clock = " << megahertz
                                  << std::endl;
                          return pravik::ResultOf(
                              chip.SetFrequency(output, static_cast<std::uint32_t>(megahertz), false));
                      });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SYSCLOCK_GetClock(uint32_t sourceId, double* megahertz)
try {
    if (!pravik::PointersSet(__func__, {{"megahertz", megahertz}})) {
        return PRAVIK_RESULT_FAILED;
    }
    FoundClock();
    return WithSource("PRAVIK_SYSCLOCK_GetClock() - source_id = ", sourceId, PRAVIK_RESULT_FAILED,
                      [&](CICSProgrammable& chip, int output) {
                          double value = 0.0;
                          if (!chip.SyncRegisters(false) || !chip.GetFrequency(output, &value)) {
                              return PRAVIK_RESULT_FAILED;
                          }
                          Debug() << "PRAVIK_SYSCLOCK_GetClock() - source_id = " << std::dec
                                  << sourceId << ", clockval = " << value << std::endl;
                          *megahertz = value;
                          return PRAVIK_RESULT_OK;
                      });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
