/*
 * Builds the SMU space by routing two address ranges to aliases of the same GPU registers.
 */
#include "pravik/platform/sim/blocks/smu_register_windows.h"

namespace pravik::sim {

namespace {

constexpr RegisterAliasSpace::Layout kGnbAlias = {0xE0001A00, 0};
// The base stands for register 0, so this window opens 0x600 bytes after it. The last address
// takes in all four bytes of register 0x27F.
constexpr std::uint32_t kGnbAliasFirst = 0xE0001A00 + 0x180 * 4;
constexpr std::uint32_t kGnbAliasLast = 0xE0001A00 + 0x27F * 4 + 3;
constexpr RegisterAliasSpace::Layout kRegisterAlias = {0x80080000, 0};
constexpr std::uint32_t kRegisterAliasLast = 0x800FFFFF;

}  // namespace

SmuRegisterWindows::SmuRegisterWindows(RegisterSpace& gpu, const char* path)
    : m_gnbAlias(gpu, kGnbAlias, path), m_registerAlias(gpu, kRegisterAlias, path)
{
    m_smu.Route(kGnbAliasFirst, kGnbAliasLast, m_gnbAlias);
    m_smu.Route(kRegisterAlias.base, kRegisterAliasLast, m_registerAlias);
}

}  // namespace pravik::sim
