// Feeds arbitrary request and reply sizes to the stand-in low-level driver of both layouts:
// every request is served or refused without touching memory outside the machine, the request
// and the reply.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/platform/driver_channel.h"
#include "pravik/platform/low_level_protocol.h"
#include "pravik/platform/service_control.h"
#include "pravik/platform/sim/sim_backend.h"

namespace {

namespace platform = pravik::platform;
namespace ll = pravik::platform::lowlevel;

constexpr std::uint32_t kFunctions[] = {ll::kPortRead,
                                        ll::kPortWrite,
                                        ll::kPhysicalRegisterRead,
                                        ll::kPhysicalRegisterWrite,
                                        ll::kConfigRead,
                                        ll::kConfigWrite,
                                        ll::kMemoryRead,
                                        ll::kMemoryWrite,
                                        ll::kMapMemory,
                                        ll::kMsrRead,
                                        ll::kMsrWrite,
                                        ll::kKernelMemoryRead};

// The data a memory write names: the one buffer of this process a request may point at.
std::uint8_t g_source[4096];

platform::DriverHandle Start(const char* name)
{
    const platform::ServiceHandle manager = platform::OpenServiceManager();
    const platform::ServiceHandle service =
        platform::CreateKernelDriverService(manager, name, name, "x.sys");
    platform::StartService(service);
    return platform::OpenDevice(std::string(ll::kDevicePrefix) + name);
}

// The narrow and the wide driver.
const platform::DriverHandle* Drivers()
{
    static const platform::DriverHandle handles[2] = {
        [] {
            pravik::sim::InstallMachine(nlohmann::json::parse(R"({
                "processors": {"count": 2, "msrs": {"0x10": 1}},
                "memory": [{"base": "0xE0000", "size": "0x20000"},
                           {"base": "0xFFFFFFFFFFFFF000", "size": "0x1000"}],
                "ports": [{"base": "0xCF8", "size": 8}],
                "pci": [{"vendor_id": "0x1022"}, {"bus": 255, "device": 31, "function": 7}],
                "low_level_driver": {"drivers": {"narrow": 32, "wide": 64},
                                     "kernel_memory": [{"base": "0xFFFF800000000000", "bytes": "01 02 03 04"}]}})"));
            return Start("narrow");
        }(),
        Start("wide")};
    return handles;
}

std::uint32_t Word(const std::vector<std::uint8_t>& bytes, std::size_t index)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + index * 4, 4);
    return value;
}

void PutWord(std::vector<std::uint8_t>& bytes, std::size_t index, std::uint64_t value)
{
    const auto word = static_cast<std::uint32_t>(value);
    std::memcpy(bytes.data() + index * 4, &word, 4);
}

// A wide memory write names g_source and at most its size.
void PointAtTheSource(std::vector<std::uint8_t>& request)
{
    if (request.size() != 24) {
        return;
    }
    const auto source = reinterpret_cast<std::uintptr_t>(g_source);
    PutWord(request, 2, Word(request, 2) % (sizeof g_source + 1));
    PutWord(request, 3, 0);
    PutWord(request, 4, source);
    PutWord(request, 5, static_cast<std::uint64_t>(source) >> 32);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3) {
        return 0;
    }
    const bool wide = (data[0] & 0x80) != 0;
    const std::uint32_t function = kFunctions[(data[0] & 0x7F) % std::size(kFunctions)];
    std::vector<std::uint8_t> request(data + 3, data + size);
    if (function == ll::kMemoryWrite && wide) {
        PointAtTheSource(request);
    }
    std::vector<std::uint8_t> reply(data[1] | ((data[2] & 0x1F) << 8));
    std::uint32_t returned = 0;
    const bool served =
        platform::IoControl(Drivers()[wide ? 1 : 0], ll::CodeOf(function), request.data(),
                            static_cast<std::uint32_t>(request.size()), reply.data(),
                            static_cast<std::uint32_t>(reply.size()), &returned);
    if (served && returned > reply.size()) {
        __builtin_trap();
    }
    return 0;
}
