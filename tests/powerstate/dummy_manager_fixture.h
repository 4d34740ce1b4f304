#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "pravik/powerstate/common/hardwaremanager.h"
#include "tests/powerstate/power_state_fixture.h"

// The power-state manager started with the dummy back end on a simulated device, so that the
// services of the family back ends run on its manager over the device's video BIOS.
namespace pravik::test {

inline constexpr std::uint8_t kWattmodeTable = 15;
inline constexpr std::uint8_t kSystemInfoTable = 30;

// A variable-layout table of two states: a boot state of one level and a three-level state.
sim::WattmodeTable TwoStateTable(std::uint8_t clockInfoSize);

class DummyManager : public PowerStateDevice {
protected:
    // An image with the power-state table, firmware information (92 bytes) and the system
    // information of an APU; tests add or replace tables.
    static sim::VbiosImageBuilder BaseImage(const std::vector<std::uint8_t>& wattmodeTable);
    static sim::VbiosImageBuilder BaseImage();

    // The device started with the image, the dummy back end chosen and an instance taken.
    void StartManager(std::uint16_t deviceId, const sim::VbiosImageBuilder& image,
                      const TestGpu& gpu = TestGpu{});
    // StartManager and WM_Initialize succeeding.
    void StartInitialised(std::uint16_t deviceId, const sim::VbiosImageBuilder& image,
                          const TestGpu& gpu = TestGpu{});
    // Tear-down returns every block start-up and the services took.
    void ExpectEveryBlockReturned();
    // WM_UnInitialize, then ExpectEveryBlockReturned.
    void StopAndExpectEveryBlockReturned();

    ZYM_HwMgr* Manager() { return instance->hwMgr; }

    WM_Instance* instance = nullptr;
};

}  // namespace pravik::test
