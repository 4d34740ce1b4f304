#include "pravik/platform/sim/i2c/sync_board.h"

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"

namespace pravik::sim {

namespace {

constexpr std::uint64_t kTicksPerMicrosecond = VirtualClock::kFrequency / 1'000'000;

}  // namespace

SyncBoard::SyncBoard(Machine& machine, const DataFlash::Config& config)
    : m_flash(config,
              [&machine] {
                  return std::chrono::microseconds(machine.Clock().Now() / kTicksPerMicrosecond);
              }),
      m_bridge(m_flash)
{
    m_flash.SetTrace([&machine](const std::string& line) { machine.GetTrace().Append(line); });
}

std::unique_ptr<I2CChip> MakeSyncBoard(Machine& machine, const nlohmann::json& description,
                                       const std::string& where)
{
    CheckFields(description, where, {"chip", "address", "binary_pages"});
    DataFlash::Config config;
    config.binaryPages = BoolOr(description, "binary_pages", where, false);
    return std::make_unique<SyncBoard>(machine, config);
}

}  // namespace pravik::sim
