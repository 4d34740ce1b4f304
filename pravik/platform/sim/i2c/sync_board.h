#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "pravik/platform/sim/i2c/data_flash.h"
#include "pravik/platform/sim/i2c/flash_bridge.h"
#include "pravik/platform/sim/i2c/i2c_chip.h"

namespace pravik::sim {

class Machine;
class StateFile;
struct ChipSetup;

// The synchronisation board as one chip of a display I2C line: its flash bridge (at 0xE0)
// in front of the DataFlash, timed on the machine's virtual clock; each flash command leaves
// a trace line. Every byte the bridge takes or gives, its address byte too, costs the virtual
// clock the byte's time on a 100 kHz bus, so the flash's busy times pass while a driver polls.
// A machine file may name a state file that keeps the flash's content between processes
// (read again at each START when another process wrote it), and set the fault knobs of the
// bridge and the flash (MACHINE_FORMAT.md).
class SyncBoard : public I2CChip {
public:
    static constexpr std::uint64_t kByteTicks = 900;  // 9 bits at 100 kHz, in 100 ns ticks

    SyncBoard(Machine& machine, const DataFlash::Config& config);
    // The chip of a machine-file entry {"chip": "sync_board", "address": "0xE0", options}.
    explicit SyncBoard(const ChipSetup& setup);
    ~SyncBoard() override;

    bool Start(bool read) override;
    bool WriteByte(std::uint8_t value) override;
    std::uint8_t ReadByte() override;
    void Stop() override { m_bridge.Stop(); }

    DataFlash& Flash() { return m_flash; }
    FlashBridge& Bridge() { return m_bridge; }

private:
    void SetFaults(const ChipSetup& setup);
    void SpendByte();
    void AdoptContent(const std::optional<std::vector<std::uint8_t>>& content);

    Machine& m_machine;
    DataFlash m_flash;
    FlashBridge m_bridge;
    std::unique_ptr<StateFile> m_state;
};

}  // namespace pravik::sim
