#include "pravik/platform/sim/display/sim_display_driver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "pravik/platform/byte_fields.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/platform/trace_text.h"

namespace pravik::sim {

namespace {

namespace display = platform::display;

constexpr int kNoSuchAdapter = -3;
constexpr int kRefused = -1;

// The display driver of the active machine, with the machine locked.
template <typename Call>
int OnDriver(Call call)
{
    Machine* machine = ActiveMachine();
    if (machine == nullptr) {
        return kRefused;
    }
    std::lock_guard<std::recursive_mutex> guard(machine->Lock());
    return call(machine->DisplayDriver());
}

int CreateEntry(display::AllocationCallback allocate, int flag)
{
    return OnDriver([&](SimDisplayDriver& driver) { return driver.Create(allocate, flag); });
}
int DestroyEntry()
{
    return OnDriver([](SimDisplayDriver& driver) { return driver.Destroy(); });
}
int AdapterCountEntry(int* count)
{
    return OnDriver([&](SimDisplayDriver& driver) { return driver.AdapterCount(count); });
}
int AdapterInfoEntry(void* records, int byteSize)
{
    return OnDriver([&](SimDisplayDriver& driver) {
        return driver.AdapterInfo(static_cast<std::uint8_t*>(records), byteSize);
    });
}
int ActiveEntry(int adapter, int* active)
{
    return OnDriver([&](SimDisplayDriver& driver) { return driver.Active(adapter, active); });
}
int AccessibilityEntry(int adapter, int* accessible)
{
    return OnDriver(
        [&](SimDisplayDriver& driver) { return driver.Accessibility(adapter, accessible); });
}
int AncillaryEntry()
{
    return kRefused;
}
int SendEntry(display::SendRequest* request)
{
    return OnDriver([&](SimDisplayDriver& driver) { return driver.Send(request); });
}
int ModeSwitchEntry(int adapter)
{
    return OnDriver([&](SimDisplayDriver& driver) { return driver.ModeSwitch(adapter); });
}
int ExtendedEscapeEntry(const char* deviceName, std::uint32_t inSize, const void* input,
                        std::uint32_t outSize, void* output, const void* parameters)
{
    const auto* block = static_cast<const display::EscapeParameters*>(parameters);
    return OnDriver([&](SimDisplayDriver& driver) {
        return driver.Escape(deviceName == nullptr ? "" : deviceName,
                             {static_cast<const std::uint8_t*>(input), input == nullptr ? 0 : inSize},
                             {static_cast<std::uint8_t*>(output), output == nullptr ? 0 : outSize},
                             block == nullptr ? nullptr : block->location);
    });
}

template <typename Function>
platform::ModuleEntry AsEntry(Function function)
{
    return reinterpret_cast<platform::ModuleEntry>(function);
}

platform::ModuleEntry LibraryEntry(const std::string& name)
{
    static const std::map<std::string, platform::ModuleEntry> entries = {
        {display::kCreateEntry, AsEntry(&CreateEntry)},
        {display::kDestroyEntry, AsEntry(&DestroyEntry)},
        {display::kAdapterCountEntry, AsEntry(&AdapterCountEntry)},
        {display::kAdapterInfoEntry, AsEntry(&AdapterInfoEntry)},
        {display::kActiveEntry, AsEntry(&ActiveEntry)},
        {display::kAncillaryEntry, AsEntry(&AncillaryEntry)},
        {display::kSendEntry, AsEntry(&SendEntry)},
        {display::kAccessibilityEntry, AsEntry(&AccessibilityEntry)},
        {display::kModeSwitchEntry, AsEntry(&ModeSwitchEntry)},
    };
    const auto found = entries.find(name);
    return found == entries.end() ? nullptr : found->second;
}

std::string Signed(int value)
{
    return std::to_string(value);
}

}  // namespace

DisplayAdapter* SimDisplayDriver::Adapter(int index)
{
    const auto found = std::find_if(adapters.begin(), adapters.end(),
                                    [&](const DisplayAdapter& a) { return a.index == index; });
    return found == adapters.end() ? nullptr : &*found;
}

DisplayAdapter* SimDisplayDriver::AdapterAt(std::uint32_t bus, std::uint32_t device,
                                            std::uint32_t function)
{
    const auto found = std::find_if(adapters.begin(), adapters.end(), [&](const DisplayAdapter& a) {
        return a.bus == bus && a.device == device && a.function == function;
    });
    return found == adapters.end() ? nullptr : &*found;
}

DisplayAdapter* SimDisplayDriver::AdapterNamed(const std::string& name)
{
    const auto found = std::find_if(adapters.begin(), adapters.end(),
                                    [&](const DisplayAdapter& a) { return a.name == name; });
    return found == adapters.end() ? nullptr : &*found;
}

bool SimDisplayDriver::Loads(const std::string& module) const
{
    return present && !module.empty() && (module == libraryFile || module == escapeFile);
}

platform::ModuleEntry SimDisplayDriver::Entry(const std::string& module,
                                              const std::string& entry) const
{
    if (!Loads(module) || entry == missingEntry) {
        return nullptr;
    }
    if (module == escapeFile) {
        return entry == display::kExtendedEscapeEntry ? AsEntry(&ExtendedEscapeEntry) : nullptr;
    }
    return LibraryEntry(entry);
}

void SimDisplayDriver::Unload(const std::string& module)
{
    Line("display UNLOAD name=" + module);
}

int SimDisplayDriver::Create(platform::display::AllocationCallback allocate, int flag)
{
    ++m_creates;
    // The library takes its memory through the caller's callback.
    void* block = allocate == nullptr ? nullptr : allocate(64);
    std::free(block);
    const int result = block == nullptr ? kRefused : createResult;
    m_started = result == 0;
    Line("yadx CREATE flag=" + Signed(flag) + " -> " + Signed(result));
    return result;
}

int SimDisplayDriver::Destroy()
{
    ++m_destroys;
    m_started = false;
    Line("yadx DESTROY");
    return 0;
}

int SimDisplayDriver::AdapterCount(int* count)
{
    if (adapterCountResult == 0) {
        *count = static_cast<int>(adapters.size());
    }
    Line("yadx ADAPTER_COUNT -> " + Signed(adapterCountResult));
    return adapterCountResult;
}

int SimDisplayDriver::AdapterInfo(std::uint8_t* records, int byteSize)
{
    const std::size_t fits = byteSize < 0 ? 0 : static_cast<std::size_t>(byteSize) / display::kAdapterRecordSize;
    const std::size_t filled = std::min(fits, adapters.size());
    for (std::size_t i = 0; i < filled; ++i) {
        const DisplayAdapter& adapter = adapters[i];
        const std::span<std::uint8_t> record(records + i * display::kAdapterRecordSize,
                                             display::kAdapterRecordSize);
        platform::Put32(record, display::kAdapterIndexOffset, static_cast<std::uint32_t>(adapter.index));
        platform::Put32(record, display::kAdapterBusOffset, adapter.bus);
        platform::Put32(record, display::kAdapterDeviceOffset, adapter.device);
        platform::Put32(record, display::kAdapterFunctionOffset, adapter.function);
        const std::size_t length = std::min(adapter.name.size(), display::kAdapterNameSize - 1);
        std::memcpy(record.data() + display::kAdapterNameOffset, adapter.name.data(), length);
    }
    Line("yadx ADAPTER_INFO bytes=" + Signed(byteSize) + " -> records=" + std::to_string(filled));
    return 0;
}

int SimDisplayDriver::Active(int index, int* active)
{
    DisplayAdapter* adapter = Adapter(index);
    const int result = adapter == nullptr ? kNoSuchAdapter : adapter->activeResult;
    if (result == 0) {
        *active = adapter->active ? 1 : 0;
    }
    Line("yadx ACTIVE adapter=" + Signed(index) + " -> " + Signed(result));
    return result;
}

int SimDisplayDriver::Accessibility(int index, int* accessible)
{
    DisplayAdapter* adapter = Adapter(index);
    const int result = adapter == nullptr ? kNoSuchAdapter : adapter->accessibilityResult;
    if (result == 0) {
        *accessible = adapter->ulps ? 0 : 1;
    }
    Line("yadx ACCESSIBILITY adapter=" + Signed(index) + " -> " + Signed(result));
    return result;
}

int SimDisplayDriver::ModeSwitch(int index)
{
    DisplayAdapter* adapter = Adapter(index);
    if (adapter != nullptr) {
        ++adapter->modeSwitches;
    }
    const int result = adapter == nullptr ? kNoSuchAdapter : 0;
    Line("yadx MODE_SWITCH adapter=" + Signed(index) + " -> " + Signed(result));
    return result;
}

int SimDisplayDriver::Send(platform::display::SendRequest* request)
{
    if (request == nullptr || request->input == nullptr ||
        request->inputSize < display::kEscapeHeaderSize ||
        (request->outputSize != 0 && request->output == nullptr)) {
        Line("yadx SEND -> refused");
        return kRefused;
    }
    const std::span<const std::uint8_t> input(static_cast<const std::uint8_t*>(request->input),
                                              request->inputSize);
    const std::span<std::uint8_t> output(static_cast<std::uint8_t*>(request->output),
                                         request->outputSize);
    const std::uint32_t code = platform::Get32(input, 4);
    DisplayAdapter* adapter = Adapter(request->adapter);
    const int result = adapter == nullptr ? kNoSuchAdapter : Answer(*adapter, code, input, output);
    platform::TraceText text;
    text.Word("yadx SEND").Dec("adapter", static_cast<std::uint32_t>(request->adapter))
        .Hex("code", code).Dec("in", request->inputSize).Dec("out", request->outputSize)
        .Dec("time_ms", m_clock.TickCount());
    Line(text.Text() + " -> " + Signed(result));
    return result;
}

int SimDisplayDriver::ResultOf(const DisplayAdapter& adapter, std::uint32_t code) const
{
    const auto found = adapter.results.find(code);
    return found == adapter.results.end() ? 0 : found->second;
}

// Serves a power-state record; the record's declared sizes are checked against what came.
int SimDisplayDriver::Answer(DisplayAdapter& adapter, std::uint32_t code,
                             std::span<const std::uint8_t> input, std::span<std::uint8_t> output)
{
    const int result = ResultOf(adapter, code);
    if (result != 0) {
        return result;
    }
    switch (code) {
    case display::kPowerStateInfo: {
        if (input.size() < 24 || output.size() < 8) {
            return kRefused;
        }
        const std::uint32_t which = platform::Get32(input, 20);
        const std::uint32_t size = adapter.reportedSize.value_or(static_cast<std::uint32_t>(adapter.table.size()));
        platform::Put32(output, 4, which == display::kPowerStateLevels ? adapter.levels : size);
        return which == display::kPowerStateLevels || which == display::kPowerStateTableSize ? 0 : kRefused;
    }
    case display::kCurrentPowerState:
        if (output.size() < 12) {
            return kRefused;
        }
        platform::Put32(output, 8, adapter.currentState);
        return 0;
    case display::kPowerStateTable: {
        if (output.size() < 12) {
            return kRefused;
        }
        const std::size_t length = std::min(adapter.table.size(), output.size() - 12);
        std::copy_n(adapter.table.begin(), length, output.begin() + 12);
        return 0;
    }
    case display::kWritePowerStateTable: {
        if (input.size() < 28) {
            return kRefused;
        }
        const std::uint32_t size = platform::Get32(input, 24);
        if (platform::Get32(input, 0) != input.size() || size > input.size() - 28) {
            return kRefused;
        }
        adapter.table.assign(input.begin() + 28, input.begin() + 28 + size);
        adapter.uploads.push_back(adapter.table);
        return 0;
    }
    case display::kSetPowerStateMode:
        if (input.size() < 28 || platform::Get32(input, 20) == 0) {
            return kRefused;
        }
        adapter.modes.push_back(platform::Get32(input, 20));
        adapter.currentState = platform::Get32(input, 20) - 1;
        return 0;
    case display::kRestartPowerStates:
        if (input.size() < 28 || platform::Get32(input, 20) != display::kRestartOperation) {
            return kRefused;
        }
        ++adapter.restarts;
        for (const auto& [address, value] : adapter.restartWrites) {
            m_memory.Write(address, 4, value);
        }
        return 0;
    default:
        return kRefused;
    }
}

int SimDisplayDriver::Escape(const std::string& deviceName, std::span<const std::uint8_t> input,
                             std::span<std::uint8_t> output, const std::uint32_t* location)
{
    platform::TraceText text;
    text.Word("escape device=" + deviceName);
    int result = kRefused;
    if (input.size() >= display::kEscapeHeaderSize) {
        const std::uint32_t code = platform::Get32(input, 4);
        text.Hex("code", code).Hex("target", platform::Get32(input, 8));
        if (location != nullptr) {
            text.Dec("bus", location[0]).Dec("device", location[1]).Dec("function", location[2]);
        }
        DisplayAdapter* adapter = AdapterNamed(deviceName);
        if (adapter != nullptr && code == display::kMultiGpu && output.size() >= display::kMultiGpuReplySize) {
            result = ResultOf(*adapter, code);
            const std::size_t entries = std::min(adapter->group.size(),
                (display::kMultiGpuReplySize - display::kMultiGpuEntriesOffset) / display::kMultiGpuEntrySize);
            platform::Put32(output, display::kMultiGpuCountOffset,
                            adapter->reportedSecondaries.value_or(static_cast<std::uint32_t>(adapter->group.size())));
            for (std::size_t i = 0; i < entries; ++i) {
                const std::size_t entry = display::kMultiGpuEntriesOffset + i * display::kMultiGpuEntrySize;
                platform::Put32(output, entry + display::kMultiGpuBusOffset, adapter->group[i].bus);
                platform::Put32(output, entry + display::kMultiGpuDeviceOffset, adapter->group[i].device);
                platform::Put32(output, entry + display::kMultiGpuFunctionOffset, adapter->group[i].function);
            }
        } else if (adapter != nullptr && code == display::kAdapterIndex && input.size() >= 48 &&
                   output.size() >= display::kAdapterIndexReplySize) {
            DisplayAdapter* target =
                AdapterAt(platform::Get32(input, 24), platform::Get32(input, 28), platform::Get32(input, 32));
            result = ResultOf(*adapter, code);
            if (target != nullptr) {
                platform::Put32(output, 4, display::kAdapterIndexValid);
                platform::Put32(output, 20, target->escapeIndex);
            }
        }
    }
    Line(text.Text() + " -> " + Signed(result));
    return result;
}

void SimDisplayDriver::Line(const std::string& text)
{
    if (m_trace.Enabled()) {
        m_trace.Append(text);
    }
}

}  // namespace pravik::sim
