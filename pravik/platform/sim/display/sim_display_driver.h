#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "pravik/platform/display_protocol.h"
#include "pravik/platform/modules.h"

namespace pravik::sim {

class AddressSpace;
class Trace;
class VirtualClock;

struct PciPlace {
    std::uint32_t bus = 0;
    std::uint32_t device = 0;
    std::uint32_t function = 0;
};

// One adapter the display driver manages: where it is, its power-state table and mode, what
// its driver answers, and what the library sent it.
struct DisplayAdapter {
    int index = 0;
    std::uint32_t bus = 0;
    std::uint32_t device = 0;
    std::uint32_t function = 0;
    std::string name;
    bool active = true;
    int activeResult = 0;
    // The adapter sleeps in its ultra-low-power state: the process cannot reach it.
    bool ulps = false;
    int accessibilityResult = 0;
    std::uint32_t levels = 0;
    std::vector<std::uint8_t> table;
    // The table size the driver reports, when not the table's own.
    std::optional<std::uint32_t> reportedSize;
    std::uint32_t currentState = 0;
    // The dwords the driver writes into the machine's memory, by physical address in ascending
    // order, when it restarts its power states (the clock settings of the state it switches to).
    std::vector<std::pair<std::uint64_t, std::uint32_t>> restartWrites;
    // Driver results by escape code (0 when absent).
    std::map<std::uint32_t, int> results;
    // The secondary adapters of its multi-GPU group, the count the driver reports when not
    // theirs, and the index the adapter-index escape gives.
    std::vector<PciPlace> group;
    std::optional<std::uint32_t> reportedSecondaries;
    std::uint32_t escapeIndex = 0;

    std::vector<std::vector<std::uint8_t>> uploads;
    std::vector<std::uint32_t> modes;
    std::uint32_t modeSwitches = 0;
    std::uint32_t restarts = 0;
};

// The display driver, its display library and its escape module. The library's entries are
// native functions over the active machine; every call writes a trace line.
class SimDisplayDriver {
public:
    SimDisplayDriver(Trace& trace, VirtualClock& clock, AddressSpace& memory)
        : m_trace(trace), m_clock(clock), m_memory(memory)
    {
    }

    bool present = false;
    // The library's file that loads (kLibraryPrimary, kLibrarySecondary or none).
    std::string libraryFile;
    std::string escapeFile;
    // An entry the library lacks, and what its start answers.
    std::string missingEntry;
    int createResult = 0;
    int adapterCountResult = 0;
    std::vector<DisplayAdapter> adapters;

    DisplayAdapter* Adapter(int index);
    DisplayAdapter* AdapterAt(std::uint32_t bus, std::uint32_t device, std::uint32_t function);
    DisplayAdapter* AdapterNamed(const std::string& name);

    bool Loads(const std::string& module) const;
    platform::ModuleEntry Entry(const std::string& module, const std::string& entry) const;
    void Unload(const std::string& module);
    std::uint32_t CreateCount() const { return m_creates; }
    std::uint32_t DestroyCount() const { return m_destroys; }
    bool Started() const { return m_started; }

    // The library's entries.
    int Create(platform::display::AllocationCallback allocate, int flag);
    int Destroy();
    int AdapterCount(int* count);
    int AdapterInfo(std::uint8_t* records, int byteSize);
    int Active(int adapter, int* active);
    int Accessibility(int adapter, int* accessible);
    int ModeSwitch(int adapter);
    int Send(platform::display::SendRequest* request);
    // An escape to the display device of that name, through the escape module or a device
    // context; location is the block's three words or null.
    int Escape(const std::string& deviceName, std::span<const std::uint8_t> input,
               std::span<std::uint8_t> output, const std::uint32_t* location);

private:
    int Answer(DisplayAdapter& adapter, std::uint32_t code, std::span<const std::uint8_t> input,
               std::span<std::uint8_t> output);
    int ResultOf(const DisplayAdapter& adapter, std::uint32_t code) const;
    void Line(const std::string& text);

    Trace& m_trace;
    VirtualClock& m_clock;
    AddressSpace& m_memory;
    bool m_started = false;
    std::uint32_t m_creates = 0;
    std::uint32_t m_destroys = 0;
};

}  // namespace pravik::sim
