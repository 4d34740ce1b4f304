/*
 * Lets the ASIC-initialisation library run in a test without hardware by answering its callback
 * table from in-memory maps. The constructor fills the table with static functions, which reach
 * the host through one file-wide pointer. The entry-point wrappers then hand the library the
 * table, the image and a fake mapped base. Register traffic comes back through the mapped
 * callbacks into ReadWindow and WriteWindow, which keep the index and high-address state and log
 * each access in order. RegisterWrites later replays that log to recover which registers were
 * written. The topology and any custom image or options must be in place before the wrappers are
 * called.
 */
#include "tests/asicinit/nexil_host_fixture.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "pravik/platform/sim/vbios/vbios_image_builder.h"

namespace pravik::test {

namespace {

// The callbacks carry no host argument, so they find their host here. The pointer holds one host:
// a test must keep a single FakeAsicHost alive at a time, and for as long as the library may call
// back.
FakeAsicHost* g_pHost = nullptr;

// Set in the index value, this bit sends the data port to frame-buffer memory; clear, the index is
// a register's byte offset.
constexpr std::uint32_t kFramebufferBit = 0x80000000u;

}  // namespace

struct FakeAsicHostCallbacks {
    static FakeAsicHost& Host() { return *g_pHost; }

    // Shared body of the four configuration callbacks. A malformed request (wrong size field, null
    // buffer, length 0 or over 256) answers 2, while a target that can't be accessed answers 1.
    // The transferred count is written only on success.
    static std::uint32_t Transfer(void* request, bool write, bool own)
    {
        auto* pci = static_cast<DRAVO_PciConfigRequest*>(request);
        if (pci->size != DRAVO_PCI_REQUEST_SIZE || pci->buffer == nullptr || pci->length == 0 ||
            pci->length > 256) {
            return 2;
        }
        // For the ASIC's own space the request's bus and devfn are ignored and the host's are
        // used.
        const std::uint8_t bus = own ? Host().m_bus : static_cast<std::uint8_t>(pci->bus);
        const std::uint8_t devfn = own ? Host().m_devfn : static_cast<std::uint8_t>(pci->devfn);
        const auto found = Host().m_config.find({bus, devfn});
        // A function that was never added behaves like an empty slot: reads succeed with all bytes
        // 0xFF, as on a real bus, and writes fail.
        if (found == Host().m_config.end()) {
            if (write) {
                return 1;
            }
            std::memset(pci->buffer, 0xFF, pci->length);
            pci->transferred = pci->length;
            return 0;
        }
        auto& space = found->second;
        // Each space has 4096 bytes, so a dword at offset 4092 still fits and one at 4094 is
        // refused without a partial copy.
        if (pci->offset + pci->length > space.size()) {
            return 1;
        }
        auto* bytes = static_cast<std::uint8_t*>(pci->buffer);
        if (write) {
            std::copy(bytes, bytes + pci->length, space.begin() + pci->offset);
        } else {
            std::copy(space.begin() + pci->offset, space.begin() + pci->offset + pci->length,
                      bytes);
        }
        pci->transferred = pci->length;
        return 0;
    }

    static std::uint32_t GetConfig(std::uint32_t, void* request)
    {
        return Transfer(request, false, false);
    }
    static std::uint32_t SetConfig(std::uint32_t, void* request)
    {
        return Transfer(request, true, false);
    }
    static std::uint32_t GetOwn(std::uint32_t, void* request)
    {
        return Transfer(request, false, true);
    }
    static std::uint32_t SetOwn(std::uint32_t, void* request)
    {
        return Transfer(request, true, true);
    }

    static std::uint32_t ReadRom(std::uint32_t, void* request)
    {
        auto* rom = static_cast<DRAVO_RomRequest*>(request);
        const auto& image = Host().image;
        // The offset is tested first, so the subtraction can't wrap below zero. A read of length 0
        // exactly at the image's end passes.
        if (rom->offset > image.size() || rom->length > image.size() - rom->offset) {
            return 1;
        }
        std::copy(image.begin() + rom->offset, image.begin() + rom->offset + rom->length,
                  static_cast<std::uint8_t*>(rom->destination));
        rom->copied = rom->length;
        return 0;
    }

    static std::uint32_t Delay(std::uint32_t, std::uint32_t) { return 0; }

    static std::uint32_t Option(std::uint32_t, void* request)
    {
        auto* option = static_cast<DRAVO_OptionRequest*>(request);
        std::string key;
        for (const std::uint16_t* c = option->key; *c != 0; ++c) {
            key += static_cast<char>(*c);
        }
        // The key is logged before the lookup, so optionReads also shows options the test never
        // set.
        Host().optionReads.push_back(key);
        const auto found = Host().options.find(key);
        if (found != Host().options.end()) {
            // The buffer size is in bytes and only whole dwords are copied: two stored values and
            // a buffer of 4 bytes give one value. A missing option also answers 0 but leaves the
            // caller's buffer untouched.
            const std::size_t count =
                std::min<std::size_t>(found->second.size(), option->bufferSize / 4);
            std::copy(found->second.begin(),
                      found->second.begin() + static_cast<std::ptrdiff_t>(count), option->value);
        }
        return 0;
    }

    static std::uint32_t Deferred(std::uint32_t, void* request)
    {
        auto* call = static_cast<DRAVO_DeferredRequest*>(request);
        // The deferred function runs at once, on the caller's stack, and has finished before the
        // request returns.
        call->function(call->argument);
        return 0;
    }

    // Blocks start zero-filled and belong to m_blocks, whose entries are not removed before the
    // host is destroyed.
    static std::uint32_t Allocate(std::uint32_t, void* request)
    {
        auto* memory = static_cast<DRAVO_MemoryRequest*>(request);
        Host().m_blocks.push_back(std::make_unique<std::vector<std::uint8_t>>(memory->bytes));
        memory->block = Host().m_blocks.back()->data();
        ++Host().allocations;
        return 0;
    }

    // Only clears the request's pointer and counts. The memory itself stays with the host, so a
    // test checks the balance by comparing frees with allocations.
    static std::uint32_t Free(std::uint32_t, void* request)
    {
        static_cast<DRAVO_MemoryRequest*>(request)->block = nullptr;
        ++Host().frees;
        return 0;
    }

    static std::uint32_t Wait(std::uint32_t, void* request)
    {
        auto* wait = static_cast<DRAVO_WaitRequest*>(request);
        ++Host().waitCalls;
        // A preset result skips the condition altogether, which lets a test force a timeout or a
        // success.
        if (Host().waitResult) {
            return *Host().waitResult;
        }
        // Polls without any pause, at most 101 times. A condition on a register can still change
        // between polls when onRead has an entry for it; otherwise the wait ends with 118.
        for (int attempt = 0; attempt < 101; ++attempt) {
            if (wait->condition(wait->argument) != 0) {
                return 0;
            }
        }
        return 118;
    }

    static std::uint32_t Refuse(std::uint32_t, void*) { return 1; }
    static std::uint32_t One(std::uint32_t, void*) { return 1; }

    static std::uint32_t ReadMapped(std::uint32_t, std::uint64_t address)
    {
        return Host().ReadWindow(static_cast<std::uint32_t>(address - kFakeMappedBase));
    }

    static void WriteMapped(std::uint32_t, std::uint64_t address, std::uint32_t value)
    {
        Host().WriteWindow(static_cast<std::uint32_t>(address - kFakeMappedBase), value);
    }

    // Counts the run and reports success without interpreting the table, so no register or
    // parameter changes as a result.
    static std::uint32_t CommandTable(std::uint32_t, const std::uint8_t*, std::uint32_t,
                                      std::uint32_t, std::uint32_t*, std::uint32_t, std::uint32_t)
    {
        ++Host().commandTableRuns;
        return 0;
    }
};

// Dword index and value: the graphics engine's idle bits and the frame-buffer size in MB.
const std::pair<std::uint32_t, std::uint32_t> kIdleAsicRegisters[] = {
    {0x340D, 1}, {0x360D, 1}, {0x150A, 256}};

// The context buffer is sized by the library itself, and its storage is what Context() hands to
// the entry points.
FakeAsicHost::FakeAsicHost(std::uint16_t deviceId, std::uint8_t bus, std::uint8_t devfn)
    : m_deviceId(deviceId), m_bus(bus), m_devfn(devfn), m_context(Nexil_GetContextSize())
{
    g_pHost = this;
    using C = FakeAsicHostCallbacks;
    m_table.tableSize = DRAVO_CALLBACK_TABLE_SIZE;
    m_table.version = DRAVO_CALLBACK_TABLE_VERSION;
    m_table.getPciConfigData = C::GetConfig;
    m_table.setPciConfigData = C::SetConfig;
    m_table.getOwnPciConfigData = C::GetOwn;
    m_table.setOwnPciConfigData = C::SetOwn;
    m_table.readRomImage = C::ReadRom;
    m_table.delay = C::Delay;
    m_table.getRegistryKey = C::Option;
    m_table.executeCallback = C::Deferred;
    m_table.allocateMemory = C::Allocate;
    m_table.freeMemory = C::Free;
    m_table.waitFor = C::Wait;
    m_table.mapPhysicalSpace = C::Refuse;
    m_table.querySystemInfo = C::Refuse;
    m_table.evalAcpiMethod = C::Refuse;
    m_table.queryHost = C::One;
    m_table.readMapped32 = C::ReadMapped;
    m_table.writeMapped32 = C::WriteMapped;
    m_table.runCommandTable = C::CommandTable;
    m_adapterInfo.words[0] = NEXIL_ADAPTER_INFO_SIZE;
    // An idle ASIC with 256 MB of frame buffer.
    for (const auto& [index, value] : kIdleAsicRegisters) {
        // The list uses dword indices but the map is keyed by byte offset: 0x150A becomes 0x5428.
        registers[index * 4] = value;
    }
    // Set D's multimedia clock-status registers behind the SMC pair 0x88/0x89 read ready.
    onRead[0x89 * 4] = [this](std::uint32_t value) {
        // Register 0x88 holds the SMC address last selected. When it is one of these, the data
        // read gets bit 0 set. ReadWindow stores the result back, and the single data cell serves
        // all SMC addresses, so the bit stays until the cell is rewritten.
        static const std::set<std::uint32_t> kClockStatus = {0xC05000A0, 0xC05000A8, 0xC05000B0,
                                                             0xC05000E0, 0xC05000E8};
        return kClockStatus.count(registers[0x88 * 4]) != 0 ? value | 1u : value;
    };
}

FakeAsicHost::~FakeAsicHost()
{
    g_pHost = nullptr;
}

// Asking for a space creates it, zero-filled, which makes the function present on the bus.
// Config32 goes through here too, so even a test's read of an absent function turns its later
// all-ones answers into zeros. References stay valid as more functions are added, since map nodes
// don't move.
std::array<std::uint8_t, 4096>& FakeAsicHost::Config(std::uint8_t bus, std::uint8_t devfn)
{
    const auto [position, added] = m_config.try_emplace({bus, devfn});
    if (added) {
        position->second.fill(0);
    }
    return position->second;
}

// Copies in the machine's byte order, which matches configuration space on a little-endian host.
// The offset needn't be aligned but must not exceed 4092, as nothing checks it here.
void FakeAsicHost::SetConfig32(std::uint8_t bus, std::uint8_t devfn, std::uint16_t offset,
                               std::uint32_t value)
{
    std::memcpy(Config(bus, devfn).data() + offset, &value, 4);
}

std::uint32_t FakeAsicHost::Config32(std::uint8_t bus, std::uint8_t devfn, std::uint16_t offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, Config(bus, devfn).data() + offset, 4);
    return value;
}

void FakeAsicHost::AddFunction(std::uint8_t bus, std::uint8_t devfn, std::uint16_t vendor,
                               std::uint16_t device, std::uint32_t classCode, std::uint8_t header)
{
    // Device 0x1453 of vendor 0x1022 gives 0x14531022. The class code sits above a revision byte
    // of 0, and the header type is byte 0x0E, the third byte of the dword at 0x0C.
    SetConfig32(bus, devfn, 0, std::uint32_t{device} << 16 | vendor);
    SetConfig32(bus, devfn, 8, classCode << 8);
    SetConfig32(bus, devfn, 0x0C, std::uint32_t{header} << 16);
}

void FakeAsicHost::AddPcieCapability(std::uint8_t bus, std::uint8_t devfn,
                                     std::uint16_t capabilities, std::uint8_t offset)
{
    // Bit 20 of this dword is the status register's capabilities-list bit; without it a scan would
    // not follow the pointer at 0x34. The capability has ID 0x10 and next pointer 0, so it ends
    // the list, and a second call at another offset replaces the first in the chain.
    SetConfig32(bus, devfn, 4, Config32(bus, devfn, 4) | 1u << 20);
    Config(bus, devfn)[0x34] = offset;
    SetConfig32(bus, devfn, offset, std::uint32_t{capabilities} << 16 | 0x10);
}

void FakeAsicHost::AddBridge(std::uint8_t bus, std::uint8_t devfn, std::uint16_t vendor,
                             std::uint16_t device, std::uint8_t secondary, std::uint8_t subordinate,
                             std::uint8_t portType)
{
    AddFunction(bus, devfn, vendor, device, 0x060400, 1);
    // Primary, secondary and subordinate bus numbers from the low byte up: a bridge on bus 0
    // leading to bus 1 gets 0x00010100.
    SetConfig32(bus, devfn, 0x18,
                std::uint32_t{subordinate} << 16 | std::uint32_t{secondary} << 8 | bus);
    // The port type goes in bits 7:4 above version 2, so type 4, a root port, gives 0x0042.
    AddPcieCapability(bus, devfn, static_cast<std::uint16_t>(0x0002 | portType << 4));
}

void FakeAsicHost::AddStandardTopology()
{
    AddFunction(0, 0, 0x1022, 0x1450, 0x060000);
    AddBridge(0, 0x08, 0x1022, 0x1453, m_bus, m_bus, 4);
    AddFunction(m_bus, m_devfn, 0x1002, m_deviceId, 0x030000);
    AddPcieCapability(m_bus, m_devfn, 0x0002);
    // Replaces any image already set, so a test with its own image assigns it after this call.
    image = NexilImage(m_deviceId, "VTBL", {}, {{60, kNexilClockTable}});
}

std::uint32_t FakeAsicHost::InitializeContext(std::uint32_t flags)
{
    const Nexil_CallbackInfo info{NEXIL_CALLBACK_INFO_SIZE, 0, m_deviceId, m_bus, &m_table, flags};
    return Nexil_InitializeContext(Context(), &m_adapterInfo, &info);
}

std::uint32_t FakeAsicHost::SetupAdapterAccess()
{
    // An empty image is passed as null. Otherwise the library gets a raw pointer into the vector,
    // which resizing the image would invalidate.
    const Nexil_AdapterAccess access{NEXIL_ADAPTER_ACCESS_SIZE, kFakeMappedBase, 0xE000,
                                     image.empty() ? nullptr : image.data()};
    return Nexil_SetupAdapterAccess(Context(), &access);
}

// The record starts zeroed, so fields not named here are 0. The register aperture is 64 KB and the
// memory aperture 1 GB at 0xC0000000. The mapped base must be the fake one, because the mapped
// callbacks subtract it to get a window offset.
std::uint32_t FakeAsicHost::AsicInit(std::uint32_t flags)
{
    Nexil_AsicInitRecord record{};
    record.size = NEXIL_ASIC_INIT_SIZE;
    record.format = NEXIL_ASIC_INIT_FORMAT;
    record.deviceId = m_deviceId;
    record.flags = flags;
    record.registerApertureBase = 0xF0000000;
    record.registerApertureLength = 0x10000;
    record.memoryApertureBase = 0xC0000000;
    record.memoryApertureLength = 0x40000000;
    record.image = image.empty() ? nullptr : image.data();
    record.mappedRegisterBase = kFakeMappedBase;
    record.ioBase = 0xE000;
    return Nexil_AsicInit(Context(), &record);
}

std::uint32_t FakeAsicHost::PostAsicInit()
{
    // The first word has to agree with the memory aperture base given in AsicInit.
    const std::uint32_t aperture[2] = {0xC0000000u, 0};
    return Nexil_PostAsicInit(Context(), 0, aperture);
}

std::uint32_t FakeAsicHost::FinishAsicInit()
{
    return Nexil_FinishAsicInit(Context());
}

// Each step runs only if the one before answered 0, so a failing result is returned as it was and
// the later entry points are not called.
std::uint32_t FakeAsicHost::RunAll()
{
    std::uint32_t result = InitializeContext();
    if (result == 0) {
        result = SetupAdapterAccess();
    }
    if (result == 0) {
        result = AsicInit();
    }
    if (result == 0) {
        result = PostAsicInit();
    }
    return result == 0 ? FinishAsicInit() : result;
}

std::uint32_t FakeAsicHost::ReadWindow(std::uint32_t offset)
{
    std::uint32_t value = 0;
    if (offset == 0) {
        value = m_index;
    } else if (offset == 4) {
        value = (m_index & kFramebufferBit) != 0
                    ? framebuffer[std::uint64_t{m_high} << 31 | (m_index & 0x7FFFFFFFu)]
                    : registers[m_index];
    } else if (offset == 0x18) {
        value = m_high;
    } else {
        // The hook applies to direct offsets only; the same register read through the index/data
        // pair skips it. The new value is stored, so successive reads build on each other.
        const auto changing = onRead.find(offset);
        if (changing != onRead.end()) {
            registers[offset] = changing->second(registers[offset]);
        }
        value = registers[offset];
    }
    accesses.push_back({false, offset, value});
    return value;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> FakeAsicHost::RegisterWrites() const
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> writes;
    // Starts at 0 like m_index. The replay depends on the log holding the index write that
    // precedes each data write, so clearing accesses between the two would attribute the data to
    // register 0.
    std::uint32_t index = 0;
    for (const RegisterAccess& access : accesses) {
        if (!access.write || access.offset == 0x18) {
            continue;
        }
        if (access.offset == 0) {
            index = access.value;
        } else if (access.offset != 4) {
            writes.emplace_back(access.offset / 4, access.value);
        } else if ((index & kFramebufferBit) == 0) {
            // Index 0x5428 followed by data 256 yields {0x150A, 256}, the same pair as a direct
            // write at offset 0x5428. Data sent to the frame buffer is left out.
            writes.emplace_back(index / 4, access.value);
        }
    }
    return writes;
}

// Takes a dword index, not a byte offset, and keeps repeated values in the order they were
// written.
std::vector<std::uint32_t> FakeAsicHost::WritesTo(std::uint32_t index) const
{
    std::vector<std::uint32_t> values;
    for (const auto& [reg, value] : RegisterWrites()) {
        if (reg == index) {
            values.push_back(value);
        }
    }
    return values;
}

// Logs first, then updates the state that later accesses depend on. Writes to the index, data and
// high offsets are not stored under those offsets in the register map.
void FakeAsicHost::WriteWindow(std::uint32_t offset, std::uint32_t value)
{
    accesses.push_back({true, offset, value});
    if (offset == 0) {
        m_index = value;
    } else if (offset == 4) {
        if ((m_index & kFramebufferBit) != 0) {
            framebuffer[std::uint64_t{m_high} << 31 | (m_index & 0x7FFFFFFFu)] = value;
        } else {
            registers[m_index] = value;
        }
    } else if (offset == 0x18) {
        m_high = value;
    } else {
        registers[offset] = value;
    }
}

std::vector<std::uint8_t> NexilImage(
    std::uint16_t deviceId, const std::string& signature,
    const std::map<std::uint8_t, std::vector<std::uint8_t>>& tables,
    const std::map<std::uint8_t, std::string>& commandTables)
{
    sim::VbiosImageBuilder builder;
    builder.SetPciIds(0x1002, deviceId).SetRomHeaderSignature(signature);
    for (const auto& [index, table] : tables) {
        builder.SetDataTable(index, table);
    }
    for (const auto& [index, source] : commandTables) {
        builder.SetCommandTableSource(index, source);
    }
    return builder.Build();
}

std::vector<std::uint8_t> ReservedMemoryTable(
    std::uint8_t contentRevision, const std::vector<std::array<std::uint32_t, 3>>& entries)
{
    // A 4-byte header and 8 bytes per entry: two entries make 20 bytes, stored low byte first in
    // the first two bytes.
    const std::size_t size = 4 + 8 * entries.size();
    std::vector<std::uint8_t> table(size, 0);
    table[0] = static_cast<std::uint8_t>(size);
    table[1] = static_cast<std::uint8_t>(size >> 8);
    table[2] = 1;
    table[3] = contentRevision;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::uint8_t* at = table.data() + 4 + 8 * i;
        std::memcpy(at, &entries[i][0], 4);
        // Both sizes are stored as 16 bits, low byte first, so anything above 65535 loses its
        // upper bits: 0x12345 becomes 0x2345.
        at[4] = static_cast<std::uint8_t>(entries[i][1]);
        at[5] = static_cast<std::uint8_t>(entries[i][1] >> 8);
        at[6] = static_cast<std::uint8_t>(entries[i][2]);
        at[7] = static_cast<std::uint8_t>(entries[i][2] >> 8);
    }
    return table;
}

}  // namespace pravik::test
