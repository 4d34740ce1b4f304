#include "pravik/platform/sim/i2c/sync_board.h"

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"

namespace pravik::sim {

namespace {

const ChipRegistration<SyncBoard> kRegistration("sync_board");

constexpr std::uint64_t kTicksPerMicrosecond = VirtualClock::kFrequency / 1'000'000;

DataFlash::Config ConfigOf(const ChipSetup& setup)
{
    CheckObject(setup.description, setup.where, {"chip", "address", "binary_pages"});
    DataFlash::Config config;
    config.binaryPages = BoolOr(setup.description, "binary_pages", setup.where, false);
    return config;
}

}  // namespace

SyncBoard::SyncBoard(Machine& machine, const DataFlash::Config& config)
    : m_machine(machine),
      m_flash(config,
              [&machine] {
                  return std::chrono::microseconds(machine.Clock().Now() / kTicksPerMicrosecond);
              }),
      m_bridge(m_flash)
{
    m_flash.SetTrace([&machine](const std::string& line) { machine.GetTrace().Append(line); });
}

SyncBoard::SyncBoard(const ChipSetup& setup) : SyncBoard(setup.machine, ConfigOf(setup)) {}

bool SyncBoard::Start(bool read)
{
    SpendByte();
    return m_bridge.Start(read);
}

bool SyncBoard::WriteByte(std::uint8_t value)
{
    SpendByte();
    return m_bridge.WriteByte(value);
}

std::uint8_t SyncBoard::ReadByte()
{
    SpendByte();
    return m_bridge.ReadByte();
}

void SyncBoard::SpendByte()
{
    m_machine.Clock().Advance(kByteTicks);
}

}  // namespace pravik::sim
