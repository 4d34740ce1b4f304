#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "pravik/platform/sim/i2c/data_flash.h"
#include "pravik/platform/sim/i2c/flash_bridge.h"
#include "pravik/platform/sim/i2c/i2c_chip.h"

namespace pravik::sim {

class Machine;

// The synchronisation board as one chip of a display I2C line: its flash bridge (at 0xE0)
// in front of the DataFlash, timed on the machine's virtual clock; each flash command leaves
// a trace line.
class SyncBoard : public I2CChip {
public:
    SyncBoard(Machine& machine, const DataFlash::Config& config);

    bool Start(bool read) override { return m_bridge.Start(read); }
    bool WriteByte(std::uint8_t value) override { return m_bridge.WriteByte(value); }
    std::uint8_t ReadByte() override { return m_bridge.ReadByte(); }
    void Stop() override { m_bridge.Stop(); }

    DataFlash& Flash() { return m_flash; }
    FlashBridge& Bridge() { return m_bridge; }

private:
    DataFlash m_flash;
    FlashBridge m_bridge;
};

// The chip of a machine-file entry {"chip": "sync_board", "address": "0xE0",
// "binary_pages": false}.
std::unique_ptr<I2CChip> MakeSyncBoard(Machine& machine, const nlohmann::json& description,
                                       const std::string& where);

}  // namespace pravik::sim
