#pragma once

#include <cstdint>
#include <string>

// The registers the EDC and outlier tests of the memory controllers with MCDs (Gorvale, Varrow)
// and the shared EDC tests (Farvale's tiles too) give their boards and check: the two selects at
// known values, the channel map, the memory type and the standard sequencer events.
namespace pravik::test::mcd_edc {

inline constexpr std::uint32_t kMcConfig = 0x800;
inline constexpr std::uint32_t kMcdSelect = 0x828;
inline constexpr std::uint32_t kChannelMap = 0x801;
inline constexpr std::uint32_t kSeqEvents = 0xA78;
inline constexpr std::uint32_t kSeqMisc0 = 0xA80;
inline constexpr std::uint32_t kGddr5Misc0 = 0x5000000A;
inline constexpr std::uint32_t kStandardSeqEvents = 0xA291A291;
inline constexpr std::uint32_t kInitialMcConfig = 0x2F;
inline constexpr std::uint32_t kInitialMcdSelect = 0x23F;

// A board register's key (dword index).
inline std::string Index(std::uint32_t reg)
{
    return std::to_string(reg);
}

}  // namespace pravik::test::mcd_edc
