#include "tests/support/power_state_table_fixture.h"

#include <fstream>

#include "pravik/device/vbios_image_layout.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/platform/sim/vbios/wattmode_tables.h"
#include "tests/support/graphics_test_family.h"

namespace pravik::test {

std::vector<std::uint8_t> PowerStateTable(std::uint16_t performanceVDDC,
                                          std::uint16_t performanceVDDCI, std::uint32_t vclk,
                                          std::uint32_t dclk)
{
    using namespace pravik::sim;
    WattmodeTableLayout layout;
    layout.states = {{0, {0}}, {1, {1}}, {2, {2}}};
    layout.clockInfos = {{30000, 15000, 900, 850, 0, 0},
                         {30000, 15000, 900, 850, 0, 0},
                         {60000, 80000, performanceVDDC, performanceVDDCI, 0, 0}};
    layout.nonClockInfos = {{kWattmodeBootState, 0, 90, 0, 0, 0, 0, 0},
                            {kWattmodeBatteryClass, 0, 90, 0, 0, 0, 0, 0},
                            {kWattmodePerformanceClass, 0, 95, 0, 0, 0, vclk, dclk}};
    return WattmodeTableBytes(layout);
}

pravik::sim::VbiosImageBuilder PowerStateImage(const std::vector<std::uint8_t>& table)
{
    pravik::sim::VbiosImageBuilder builder;
    builder.SetPciIds(0x1002, kRegisterTestId)
        .SetDataTable(pravik::sim::kVbiosWattmodeInfoTable, table);
    return builder;
}

void UsePowerStateImage(const pravik::sim::VbiosImageBuilder& builder)
{
    const std::vector<std::uint8_t> image = builder.Build();
    std::ofstream(vbios::DefaultImageFileName(kRegisterTestId), std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
    FamilyScript().readImage = true;
    FamilyScript().withWattmodeTable = true;
}

}  // namespace pravik::test
