#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pravik/asicinit/host.h"
#include "pravik/asicinit/nexil.h"
#include "pravik/asicinit/nexil_context.h"

// A host of the ASIC-initialisation library in the test: configuration spaces by bus and
// devfn, a register space behind the mapped window (its index/data pair at dwords 0 and 1,
// frame-buffer memory with index bit 31 and the high-address register at dword 6), a video
// BIOS image, an option store and a log of register accesses. The library is called through
// its C interface on a context the host owns.
namespace pravik::test {

inline constexpr std::uint64_t kFakeMappedBase = 0x100000000ull;

struct RegisterAccess {
    bool write = false;
    std::uint32_t offset = 0;  // byte offset in the window
    std::uint32_t value = 0;
    bool operator==(const RegisterAccess&) const = default;
};

class FakeAsicHost {
public:
    FakeAsicHost(std::uint16_t deviceId, std::uint8_t bus = 1, std::uint8_t devfn = 0);
    ~FakeAsicHost();

    FakeAsicHost(const FakeAsicHost&) = delete;
    FakeAsicHost& operator=(const FakeAsicHost&) = delete;

    // A function's configuration space (created on first use, reading all ones until then).
    std::array<std::uint8_t, 4096>& Config(std::uint8_t bus, std::uint8_t devfn);
    void SetConfig32(std::uint8_t bus, std::uint8_t devfn, std::uint16_t offset,
                     std::uint32_t value);
    std::uint32_t Config32(std::uint8_t bus, std::uint8_t devfn, std::uint16_t offset);
    // Identity, class and header type of a function.
    void AddFunction(std::uint8_t bus, std::uint8_t devfn, std::uint16_t vendor,
                     std::uint16_t device, std::uint32_t classCode, std::uint8_t header = 0);
    // A PCI Express capability at 0x58 with the port type (capabilities register 0x0002 | type).
    void AddPcieCapability(std::uint8_t bus, std::uint8_t devfn, std::uint16_t capabilities,
                           std::uint8_t offset = 0x58);
    void AddBridge(std::uint8_t bus, std::uint8_t devfn, std::uint16_t vendor, std::uint16_t device,
                   std::uint8_t secondary, std::uint8_t subordinate, std::uint8_t portType);

    // The default machine: host bridge 0:0.0, root port 0:1.0 to bus 1, the ASIC at 1:0.0 with
    // its PCI Express capability and an image with the table format and command table 60.
    void AddStandardTopology();

    std::vector<std::uint8_t> image;
    std::map<std::string, std::vector<std::uint32_t>> options;
    std::vector<std::string> optionReads;
    std::map<std::uint32_t, std::uint32_t> registers;    // by byte offset
    // Registers (byte offset) that change on every direct read: the new value of the old.
    std::map<std::uint32_t, std::function<std::uint32_t(std::uint32_t)>> onRead;
    std::map<std::uint64_t, std::uint32_t> framebuffer;  // by byte address
    std::vector<RegisterAccess> accesses;
    std::optional<std::uint32_t> waitResult;  // answered instead of polling
    std::uint32_t waitCalls = 0;
    std::uint32_t commandTableRuns = 0;
    std::uint32_t allocations = 0;
    std::uint32_t frees = 0;

    Nexil_Context* Context() { return reinterpret_cast<Nexil_Context*>(m_context.data()); }
    const DRAVO_CallbackTable& Table() const { return m_table; }
    DRAVO_CallbackTable& Table() { return m_table; }

    // The five entry points with the host's records; each answers the entry point's result.
    std::uint32_t InitializeContext(std::uint32_t flags = 1);
    std::uint32_t SetupAdapterAccess();
    std::uint32_t AsicInit(std::uint32_t flags = 1);
    std::uint32_t PostAsicInit();
    std::uint32_t FinishAsicInit();
    // All five in order: the first result that is not 0, or 0.
    std::uint32_t RunAll();

    Nexil_AdapterInfo& AdapterInfo() { return m_adapterInfo; }
    std::uint16_t DeviceId() const { return m_deviceId; }
    std::uint8_t Bus() const { return m_bus; }

    // The register writes of the accesses by dword index, direct or through the memory-mapped
    // index/data pair (its own index writes left out), and the values written to one register.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> RegisterWrites() const;
    std::vector<std::uint32_t> WritesTo(std::uint32_t index) const;

    std::uint32_t ReadWindow(std::uint32_t offset);
    void WriteWindow(std::uint32_t offset, std::uint32_t value);

private:
    std::uint16_t m_deviceId;
    std::uint8_t m_bus;
    std::uint8_t m_devfn;
    std::map<std::pair<std::uint8_t, std::uint8_t>, std::array<std::uint8_t, 4096>> m_config;
    std::vector<std::byte> m_context;
    DRAVO_CallbackTable m_table{};
    Nexil_AdapterInfo m_adapterInfo{};
    std::uint32_t m_index = 0;
    std::uint32_t m_high = 0;
    std::vector<std::unique_ptr<std::vector<std::uint8_t>>> m_blocks;

    friend struct FakeAsicHostCallbacks;
};

// The clock-divider command table 60 of the test images: 10000 (10 kHz units) with post divider
// 3 for any clock.
inline constexpr const char* kNexilClockTable = ".revision 1, 1\nMOVE ps[0], 0x03002710\nEND";

// An image of size blocks (512 bytes each) with the table format (its signature forwards or
// reversed, or another text), a firmware-information table, the data tables given and the
// command tables assembled from the sources given.
std::vector<std::uint8_t> NexilImage(
    std::uint16_t deviceId, const std::string& signature = "VTBL",
    const std::map<std::uint8_t, std::vector<std::uint8_t>>& tables = {},
    const std::map<std::uint8_t, std::string>& commandTables = {});
// Data table 11 (format 1, content revision) with entries {start word, size KB, second size KB}.
std::vector<std::uint8_t> ReservedMemoryTable(
    std::uint8_t contentRevision, const std::vector<std::array<std::uint32_t, 3>>& entries);

}  // namespace pravik::test
