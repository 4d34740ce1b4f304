#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pravik/platform/sim/blocks/gpio_vid_pins.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "tests/support/graphics_test_family.h"

namespace pravik::test {

// An image builder for the test family's device id.
sim::VbiosImageBuilder FamilyImageBuilder();

// A video BIOS image buffer (kVBIOSImageBufferSize bytes) of the test family with the
// power-state table's bytes and the firmware information.
std::vector<std::uint8_t> ImageWithTable(const std::vector<std::uint8_t>& table,
                                         const sim::VbiosFirmwareInfo& firmware);

// Starts the test family's GPU with the image as the device's video BIOS file, which the
// family's Initialize reads before it builds its controls.
CRegisterTestDevice& StartWithImage(const sim::VbiosImageBuilder& builder,
                                    const TestGpu& gpu = TestGpu{});

// GPIO VID pins on the GPU: the output register drives the pins under the mask, each pin
// register reads them (dword indices).
sim::GpioVidPins& AddGpioVidPins(std::uint32_t output, std::uint32_t pins,
                                 const std::vector<std::uint32_t>& pinRegisters);

// Trace lines written so far, to read what a call did after it.
std::size_t TraceMark();
std::vector<std::string> TraceSince(std::size_t mark, const std::string& containing = "");
// The GPU register writes after the mark, each as "offset=0x... value=0x...".
std::vector<std::string> RegisterWritesSince(std::size_t mark);
std::string RegisterWrite(std::uint32_t dwordIndex, std::uint32_t value);

}  // namespace pravik::test
