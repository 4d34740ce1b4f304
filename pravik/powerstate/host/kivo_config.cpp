#include "pravik/powerstate/host/kivo_config.h"

#include <cstdint>
#include <limits>

namespace pravik::powerstate {

namespace {

struct ConfigKey {
    std::string_view key;
    std::uint32_t KIVO_ConfigDefaults::*field;
};

constexpr ConfigKey kKeys[] = {
    {"MinEngineClock=", &KIVO_ConfigDefaults::minEngineClock},
    {"MinMemoryClock=", &KIVO_ConfigDefaults::minMemoryClock},
    {"MinBusBandwidth=", &KIVO_ConfigDefaults::minBusBandwidth},
    {"MinEngineClockInSR=", &KIVO_ConfigDefaults::minEngineClockInSR},
};

std::uint32_t DecimalAfterBlanks(std::string_view text)
{
    std::size_t position = text.find_first_not_of(" \t");
    std::uint64_t value = 0;
    for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
        value = value * 10 + static_cast<std::uint64_t>(text[position] - '0');
        if (value > std::numeric_limits<std::uint32_t>::max()) {
            return std::numeric_limits<std::uint32_t>::max();
        }
    }
    return static_cast<std::uint32_t>(value);
}

void TakeRead(std::string_view read, KIVO_ConfigDefaults* defaults)
{
    for (const ConfigKey& key : kKeys) {
        if (read.starts_with(key.key)) {
            defaults->*key.field = DecimalAfterBlanks(read.substr(key.key.size()));
            return;
        }
    }
}

}  // namespace

KIVO_ConfigDefaults ParseKivoConfig(std::string_view text)
{
    KIVO_ConfigDefaults defaults{};
    while (!text.empty()) {
        const std::size_t lineEnd = text.find('\n');
        const std::size_t length = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
        const std::size_t readLength =
            length < kKivoConfigReadLimit ? length : kKivoConfigReadLimit;
        TakeRead(text.substr(0, readLength), &defaults);
        text.remove_prefix(readLength);
    }
    return defaults;
}

}  // namespace pravik::powerstate
