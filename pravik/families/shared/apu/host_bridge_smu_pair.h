#pragma once

#include <cstdint>
#include <optional>

class CDeviceAccess;

// The SMU of an APU whose graphics function is not on the bus, reached through the host
// bridge's configuration dwords 0xB8 (address) and 0xBC (data), and its windows onto the MM
// registers. The log lines and exception texts name the owner's class.
namespace pravik::host_bridge_smu {

struct Owner {
    const char* className;
    // The texts a failed read and a failed write throw as std::runtime_error.
    const char* readFailure;
    const char* writeFailure;
};

// Each logs "<class>::SMUINDConfigRegRead32 - offset = 0x..., data = 0x..." (or ...Write32) to
// the Register stream.
std::uint32_t Read(CDeviceAccess& access, const Owner& owner, std::uint32_t address);
void Write(CDeviceAccess& access, const Owner& owner, std::uint32_t address, std::uint32_t value);

// The SMU address of MM dword index: 0x80080000 + 4i below 0x10000, 0xE0001A00 + 4i for i of
// 0x180-0x27F when the GNB window is used. None for 0x10000 and above, with
// "<class>::<operation>() - SRBM register at offset 0x... out of supported range." to Error.
std::optional<std::uint32_t> WindowAddress(const Owner& owner, const char* operation,
                                           std::uint32_t index, bool gnbWindow);

}  // namespace pravik::host_bridge_smu
