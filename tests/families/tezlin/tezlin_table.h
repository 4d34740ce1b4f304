#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pravik/device/controls/voltage_control.h"
#include "pravik/families/tezlin/tezlin_wattmode_table.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "tests/support/vbios_control_fixture.h"

// A Tezlin power-state table of 8-byte clock-info records (engine clock, VDDC index, TDP limit):
//   record 0: 20000, VDDC 40, TDP 10; 1: 30000, 36, 20; 2: 40000, 32, 30; 3: 50000, 28, 40;
//   mode 0: boot battery, record 0; mode 1: performance, records 1, 2, 3;
//   mode 2: balanced HD video (VCLK 54000, DCLK 40000), records 1, 2; mode 3: ULV, record 1;
//   VDDC on engine clock: 30000 36, 40000 32, 50000 28, 40000 32;
//   QVN pairs {10000, 11000}, {20000, 21000}, limits 36 -> 0, 32 -> 1;
//   QVX pairs {40000, 30000}, {53300, 40000}, limits 32 -> 0, 28 -> 1;
//   SAMU 20000 on 36, 30000 on 32; ACP 30000 on 28, 40000 on 32.
namespace pravik::test {

sim::WattmodeTable TezlinLayout();
// Its mode 0 alone.
sim::WattmodeTable BootOnlyTezlinTable();
std::vector<std::uint8_t> TezlinTableBytes(const sim::WattmodeTable& layout = TezlinLayout());
// Firmware information of revision 1.4, which the boot patch does not take.
sim::VbiosFirmwareInfo TezlinFirmware();

// VDDNB codes to volts as the APU's voltage control converts them.
class GnbVoltageControl : public CVoltageControl {
public:
    GnbVoltageControl() : CVoltageControl(nullptr) {}
    bool GetGNBVoltageLevel(std::uint32_t level, double* volts) override
    {
        *volts = 1.55 - level * 0.00625;
        return true;
    }
};

// The table imported from an image of its own, the log at every level without stamps.
class TezlinTable {
public:
    explicit TezlinTable(CVoltageControl* voltages = nullptr,
                         const std::vector<std::uint8_t>& bytes = TezlinTableBytes(),
                         const sim::VbiosFirmwareInfo& firmware = TezlinFirmware());
    CTezlinWattmodeTable* operator->() { return m_table.get(); }
    CTezlinWattmodeTable& operator*() { return *m_table; }

private:
    std::vector<std::uint8_t> m_image;
    std::unique_ptr<CTezlinWattmodeTable> m_table;
};

std::vector<std::uint8_t> Bytes(CWattmodeTable& table);
// The clocks and voltages of the VDDC-on-engine-clock records in the table's copy.
std::vector<std::uint32_t> SclkRecords(CWattmodeTable& table);
std::vector<std::uint32_t> SclkVoltages(CWattmodeTable& table);
bool LogContains(const std::string& text);

}  // namespace pravik::test
