/*
 * Answers display status requests from two registers, either as raw words or as a validity check
 * of the key vector they hold together.
 */
#include "pravik/families/tamsel/tamsel_display_control.h"

#include <bit>
#include <iterator>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kStatusWords[] = {7265, 7266};
constexpr std::uint32_t kKeyCheck = 2;
constexpr std::uint32_t kKeyHighBits = 0xFF;
constexpr unsigned kUpperShift = 8;
// A valid KSV has twenty ones and twenty zeros.
constexpr int kKeyOnes = 20;

}  // namespace

bool CTamselDisplayControl::DisplayGetStatus(std::uint32_t statusId, std::uint32_t* value)
{
    if (statusId < std::size(kStatusWords)) {
        *value = m_pDevice->MMRegRead32(kStatusWords[statusId]);
        return true;
    }
    // An unknown item still sets the output, to 0, along with the failure.
    if (statusId != kKeyCheck) {
        *value = 0;
        return false;
    }
    const std::uint32_t low = m_pDevice->MMRegRead32(kStatusWords[0]);
    const std::uint32_t high = m_pDevice->MMRegRead32(kStatusWords[1]);
    // Only 40 bits are counted; the other 24 must be zero and are tested apart. A low word of
    // 0xFFFFF000 with a high word of 0 has twenty ones and is valid, while a high word of 0x100
    // keeps the count but fails on upper = 1.
    const int ones = std::popcount(low) + std::popcount(high & kKeyHighBits);
    const std::uint32_t upper = high >> kUpperShift;
    auto debug = Debug();
    debug << "CTamselDisplayControl::DisplayGetStatus() - ones count in HDCP aKey = " << std::dec
          << ones << std::endl;
    debug << "CTamselDisplayControl::DisplayGetStatus() - upper24 = 0x" << std::hex << upper
          << std::endl;
    *value = ones == kKeyOnes && upper == 0 ? 1 : 0;
    return true;
}
