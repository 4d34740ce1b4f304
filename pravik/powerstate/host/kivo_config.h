#pragma once

#include <cstddef>
#include <string_view>

#include "pravik/powerstate/common/host.h"

// "kivo.cfg": optional lower bounds of the state rules, one "Key=decimal" a line.
namespace pravik::powerstate {

inline constexpr const char* kKivoConfigFileName = "kivo.cfg";
// Characters of one read; a longer line goes on as the next read.
inline constexpr std::size_t kKivoConfigReadLimit = 511;

// The four values of the text: each read that begins with "MinEngineClock=", "MinMemoryClock=",
// "MinBusBandwidth=" or "MinEngineClockInSR=" (tested in that order) sets its field to the
// decimal number after the key (blanks skipped, 0 without digits, at most 0xFFFFFFFF); the
// later read wins; anything else is ignored.
KIVO_ConfigDefaults ParseKivoConfig(std::string_view text);

}  // namespace pravik::powerstate
