// Feeds arbitrary request buffers to the stand-in tools driver: every request is served or
// refused without touching memory outside the machine and the buffer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/platform/byte_fields.h"
#include "pravik/platform/driver_channel.h"
#include "pravik/platform/mapped_memory.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/platform/tools_protocol.h"

namespace {

namespace platform = pravik::platform;
namespace tools = pravik::platform::tools;

// Byte 0 picks a code by its remainder modulo the 13 entries, so 14 picks kWriteMsr. Adding,
// removing or reordering entries changes which request a saved input sends.
constexpr std::uint32_t kCodes[] = {tools::kReadMsr,     tools::kWriteMsr,   tools::kReadPort,  tools::kWritePort,
                                    tools::kReadMemory,  tools::kWriteMemory, tools::kSearchMemory,
                                    tools::kReadPci,     tools::kWritePci,   tools::kReadPciEx, tools::kWritePciEx,
                                    tools::kMapMemory,   tools::kUnmapMemory};

platform::DriverHandle Driver()
{
    // Built on first use and kept for the whole process: all inputs share one handle and one
    // machine, and nothing here resets the machine between them.
    static const platform::DriverHandle handle = [] {
        // The second memory range ends exactly at 2^64 (0xFFFFFFFFFFFFF000 + 0x1000 wraps to 0),
        // and 255/31/7 is the highest PCI bus, device and function, so requests can reach both
        // limits.
        pravik::sim::InstallMachine(nlohmann::json::parse(R"({
            "processors": {"count": 2, "msrs": {"0x10": 1}},
            "memory": [{"base": "0xE0000", "size": "0x20000"}, {"base": "0xFFFFFFFFFFFFF000", "size": "0x1000"}],
            "ports": [{"base": "0xCF8", "size": 8}],
            "pci": [{"vendor_id": "0x1022"}, {"bus": 255, "device": 31, "function": 7}]})"));
        std::string path;
        platform::FindDeviceInterface(tools::kInterfaceGuid, &path);
        return platform::OpenDevice(path);
    }();
    return handle;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    const std::uint32_t code = kCodes[data[0] % std::size(kCodes)];
    // One byte in four sends a buffer of another size than the code's.
    const bool wrongSize = (data[1] & 3) == 0;
    std::vector<std::uint8_t> buffer(data + 2, data + size);
    if (!wrongSize) {
        buffer.resize(tools::RequestSize(code), 0);
    }
    // The size is checked first because only a full search buffer is sure to hold the range field.
    // The cap bounds the work of one input.
    if (code == tools::kSearchMemory && buffer.size() == tools::search::kSize &&
        platform::Get32(buffer, tools::search::kRange) > 0x40000) {
        platform::Put32(buffer, tools::search::kRange, 0x40000);
    }
    std::uint32_t returned = 0;
    const bool served = platform::IoControl(Driver(), code, buffer.data(), static_cast<std::uint32_t>(buffer.size()),
                                            &returned);
    if (served && code == tools::kMapMemory && platform::Get16(buffer, tools::map::kStatus) == tools::kStatusOk) {
        const std::uint64_t address = platform::Get64(buffer, tools::map::kAddress);
        // The upper six bits of byte 1 give an offset of 0 to 63: 0x17 sends the exact size and
        // reads at offset 5. The volatile sink keeps the read from being optimised away.
        volatile std::uint32_t sink = platform::Read32(address + (data[1] >> 2));
        (void)sink;
        // The mapping is released with the handle the driver returned, or mappings would pile up
        // on the shared machine over a run.
        std::vector<std::uint8_t> unmap(tools::map::kSize, 0);
        platform::Put64(unmap, tools::map::kHandle, platform::Get64(buffer, tools::map::kHandle));
        platform::IoControl(Driver(), tools::kUnmapMemory, unmap.data(), tools::map::kSize, &returned);
    }
    return 0;
}
