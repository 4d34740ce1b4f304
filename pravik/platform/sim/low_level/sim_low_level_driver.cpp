#include "pravik/platform/sim/low_level/sim_low_level_driver.h"

#include <algorithm>
#include <cstring>

#include "pravik/platform/low_level_protocol.h"
#include "pravik/platform/platform_errors.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/trace_text.h"

namespace pravik::sim {

namespace ll = platform::lowlevel;

namespace {

constexpr std::uint32_t kInvalid = platform::kErrorInvalidParameter;

bool IsWidth(std::uint64_t width)
{
    return width == 1 || width == 2 || width == 4;
}

void PutWord(std::span<std::uint8_t> out, std::size_t index, std::uint32_t value)
{
    std::memcpy(out.data() + index * 4, &value, 4);
}

class LowLevelEndpoint : public platform::DeviceEndpoint {
public:
    LowLevelEndpoint(SimLowLevelDriver& driver, std::string name, bool wide)
        : m_driver(driver), m_name(std::move(name)), m_wide(wide)
    {
    }

    bool Control(std::uint32_t, std::span<std::uint8_t>, std::uint32_t*,
                 std::uint32_t* error) override
    {
        *error = platform::kErrorInvalidFunction;
        return false;
    }

    bool Exchange(std::uint32_t code, std::span<const std::uint8_t> request,
                  std::span<std::uint8_t> reply, std::uint32_t* returned,
                  std::uint32_t* error) override
    {
        *error = m_driver.Serve(m_name, m_wide, code, request, reply, returned);
        return *error == platform::kErrorSuccess;
    }

private:
    SimLowLevelDriver& m_driver;
    std::string m_name;
    bool m_wide;
};

}  // namespace

// One request being served: its words, the reply area and the trace texts.
struct SimLowLevelDriver::Exchange {
    bool wide;
    std::uint32_t function;
    std::span<const std::uint8_t> request;
    std::span<std::uint8_t> reply;
    std::uint32_t returned = 0;
    platform::TraceText note;
    platform::TraceText answer;

    // The request has the words of its layout.
    bool Sized(std::size_t narrowWords, std::size_t wideWords) const
    {
        return request.size() == 4 * (wide ? wideWords : narrowWords);
    }

    std::uint32_t Word(std::size_t index) const
    {
        std::uint32_t value = 0;
        std::memcpy(&value, request.data() + index * 4, 4);
        return value;
    }

    // A physical address: one word, or low and high words in the 64-bit layout.
    std::uint64_t Address() const
    {
        return wide ? Word(0) | (std::uint64_t{Word(1)} << 32) : Word(0);
    }
    // The size or length after the address, widened to two words in the 64-bit layout.
    std::uint64_t Length() const
    {
        return wide ? Word(2) | (std::uint64_t{Word(3)} << 32) : Word(1);
    }
    // The word after the address and the length.
    std::uint32_t Value() const { return Word(wide ? 4 : 2); }
};

std::unique_ptr<platform::DeviceEndpoint> SimLowLevelDriver::Open(const std::string& name,
                                                                  std::uint32_t* error)
{
    std::lock_guard<std::recursive_mutex> guard(m_machine.Lock());
    const std::optional<bool> wide = m_machine.Services().RunningDriverLayout(name);
    if (!wide) {
        *error = platform::kErrorFileNotFound;
        m_machine.GetTrace().Append(name + " OPEN -> failed error=" + std::to_string(*error));
        return nullptr;
    }
    m_machine.GetTrace().Append(name + " OPEN");
    return std::make_unique<LowLevelEndpoint>(*this, name, *wide);
}

LowLevelFault* SimLowLevelDriver::DueFault(std::uint32_t function)
{
    for (LowLevelFault& fault : m_faults) {
        if (fault.function != 0 && fault.function != function) {
            continue;
        }
        if (fault.seen++ < fault.skip || (fault.count != 0 && fault.applied >= fault.count)) {
            continue;
        }
        ++fault.applied;
        return &fault;
    }
    return nullptr;
}

std::uint32_t SimLowLevelDriver::Serve(const std::string& driver, bool wide, std::uint32_t code,
                                       std::span<const std::uint8_t> request,
                                       std::span<std::uint8_t> reply, std::uint32_t* returned)
{
    std::lock_guard<std::recursive_mutex> guard(m_machine.Lock());
    Trace& trace = m_machine.GetTrace();
    const std::uint32_t function = ll::FunctionOf(code);
    Exchange exchange{wide,
                      function,
                      request,
                      reply,
                      0,
                      platform::TraceText(trace.Enabled()),
                      platform::TraceText(trace.Enabled())};
    LowLevelFault* fault = (code >> 16) == ll::kDeviceType ? DueFault(function) : nullptr;
    std::uint32_t error = platform::kErrorSuccess;
    if (fault != nullptr && fault->ioctlError != 0) {
        exchange.note.Word("REQUEST").Hex("code", code);
        error = fault->ioctlError;
    } else {
        error =
            (code >> 16) == ll::kDeviceType ? Dispatch(exchange) : platform::kErrorInvalidFunction;
        if (error == platform::kErrorSuccess && fault != nullptr && fault->returned) {
            exchange.returned = *fault->returned;
            exchange.answer.Word("fault");
        }
    }
    if (exchange.note.Text().empty()) {
        exchange.note.Word("REQUEST").Hex("code", code);
    }
    if (trace.Enabled()) {
        const std::string outcome =
            error == platform::kErrorSuccess
                ? "returned=" + std::to_string(exchange.returned) +
                      (exchange.answer.Text().empty() ? "" : " " + exchange.answer.Text())
                : "failed error=" + std::to_string(error);
        trace.Append(driver + " " + exchange.note.Text() + " -> " + outcome);
    }
    *returned = exchange.returned;
    return error;
}

std::uint32_t SimLowLevelDriver::Dispatch(Exchange& exchange)
{
    switch (exchange.function) {
    case ll::kPortRead:
        return PortRead(exchange);
    case ll::kPortWrite:
        return PortWrite(exchange);
    case ll::kPhysicalRegisterRead:
        return PhysicalRegisterRead(exchange);
    case ll::kPhysicalRegisterWrite:
        return PhysicalRegisterWrite(exchange);
    case ll::kConfigRead:
        return ConfigRead(exchange);
    case ll::kConfigWrite:
        return ConfigWrite(exchange);
    case ll::kMemoryRead:
        return MemoryRead(exchange, false);
    case ll::kMemoryWrite:
        return MemoryWrite(exchange);
    case ll::kMapMemory:
        return MapMemory(exchange);
    case ll::kMsrRead:
        return MsrRead(exchange);
    case ll::kMsrWrite:
        return MsrWrite(exchange);
    case ll::kKernelMemoryRead:
        return MemoryRead(exchange, true);
    default:
        return platform::kErrorInvalidFunction;
    }
}

std::uint32_t SimLowLevelDriver::PortRead(Exchange& exchange)
{
    exchange.note.Word("PORT_READ");
    if (!exchange.Sized(2, 2) || exchange.Word(0) > 0xFFFF || !IsWidth(exchange.Word(1)) ||
        exchange.reply.size() < 8) {
        return kInvalid;
    }
    const unsigned width = exchange.Word(1);
    exchange.note.Hex("port", exchange.Word(0)).Dec("size", width);
    std::uint32_t value = 0;
    const std::uint32_t error =
        m_target.ReadPort(static_cast<std::uint16_t>(exchange.Word(0)), width, &value);
    if (error == platform::kErrorSuccess) {
        PutWord(exchange.reply, 0, value);
        exchange.returned = width;
        exchange.answer.Hex("data", value);
    }
    return error;
}

std::uint32_t SimLowLevelDriver::PortWrite(Exchange& exchange)
{
    exchange.note.Word("PORT_WRITE");
    if (!exchange.Sized(3, 3) || exchange.Word(0) > 0xFFFF || !IsWidth(exchange.Word(1))) {
        return kInvalid;
    }
    exchange.note.Hex("port", exchange.Word(0))
        .Dec("size", exchange.Word(1))
        .Hex("data", exchange.Word(2));
    return m_target.WritePort(static_cast<std::uint16_t>(exchange.Word(0)), exchange.Word(1),
                              exchange.Word(2));
}

std::uint32_t SimLowLevelDriver::PhysicalRegisterRead(Exchange& exchange)
{
    exchange.note.Word("PHYS_READ");
    if (!exchange.Sized(2, 4)) {
        return kInvalid;
    }
    exchange.note.Hex("address", exchange.Address()).Dec("size", exchange.Length());
    if (!IsWidth(exchange.Length()) || exchange.reply.size() < (exchange.wide ? 16u : 8u)) {
        return kInvalid;
    }
    const auto width = static_cast<unsigned>(exchange.Length());
    std::uint8_t bytes[4] = {};
    const std::uint32_t error =
        m_target.ReadPhysical(exchange.Address(), std::span<std::uint8_t>(bytes, width));
    if (error == platform::kErrorSuccess) {
        std::memcpy(exchange.reply.data(), bytes, width);
        exchange.returned = width;
        std::uint32_t value = 0;
        std::memcpy(&value, bytes, width);
        exchange.answer.Hex("data", value);
    }
    return error;
}

std::uint32_t SimLowLevelDriver::PhysicalRegisterWrite(Exchange& exchange)
{
    exchange.note.Word("PHYS_WRITE");
    if (!exchange.Sized(3, 6)) {
        return kInvalid;
    }
    const std::uint32_t value = exchange.Value();
    exchange.note.Hex("address", exchange.Address())
        .Dec("size", exchange.Length())
        .Hex("data", value);
    if (!IsWidth(exchange.Length())) {
        return kInvalid;
    }
    const auto width = static_cast<unsigned>(exchange.Length());
    std::uint8_t bytes[4];
    std::memcpy(bytes, &value, 4);
    return m_target.WritePhysical(exchange.Address(), std::span<const std::uint8_t>(bytes, width));
}

namespace {

// The (bus << 16) + (devfn << 8) + register word of a configuration request.
platform::tools::ConfigAddress ConfigWord(std::uint32_t word)
{
    const auto devfn = static_cast<std::uint8_t>(word >> 8);
    return {0, static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(devfn >> 3),
            static_cast<std::uint8_t>(devfn & 7), static_cast<std::uint16_t>(word & 0xFF)};
}

void NoteConfig(platform::TraceText& note, const platform::tools::ConfigAddress& where,
                unsigned width)
{
    note.Hex("bus", where.bus)
        .Hex("device", where.device)
        .Hex("function", where.function)
        .Dec("size", width)
        .Hex("reg", where.reg);
}

}  // namespace

std::uint32_t SimLowLevelDriver::ConfigRead(Exchange& exchange)
{
    exchange.note.Word("PCI_READ");
    if (!exchange.Sized(2, 2) || exchange.Word(0) > 0xFFFFFF || !IsWidth(exchange.Word(1)) ||
        exchange.reply.size() < 8) {
        return kInvalid;
    }
    const platform::tools::ConfigAddress where = ConfigWord(exchange.Word(0));
    const unsigned width = exchange.Word(1);
    NoteConfig(exchange.note, where, width);
    if (where.reg + width > 256) {
        return kInvalid;
    }
    std::uint32_t value = 0;
    const std::uint32_t error = m_target.ReadConfig(where, width, &value);
    if (error == platform::kErrorSuccess) {
        PutWord(exchange.reply, 0, value);
        exchange.returned = width;
        exchange.answer.Hex("data", value);
    }
    return error;
}

std::uint32_t SimLowLevelDriver::ConfigWrite(Exchange& exchange)
{
    exchange.note.Word("PCI_WRITE");
    if (!exchange.Sized(3, 3) || exchange.Word(0) > 0xFFFFFF || !IsWidth(exchange.Word(1))) {
        return kInvalid;
    }
    const platform::tools::ConfigAddress where = ConfigWord(exchange.Word(0));
    const unsigned width = exchange.Word(1);
    NoteConfig(exchange.note, where, width);
    exchange.note.Hex("data", exchange.Word(2));
    if (where.reg + width > 256) {
        return kInvalid;
    }
    return m_target.WriteConfig(where, width, exchange.Word(2));
}

bool SimLowLevelDriver::ReadKernel(std::uint64_t address, std::span<std::uint8_t> out) const
{
    auto region = m_kernel.upper_bound(address);
    if (region == m_kernel.begin()) {
        return false;
    }
    --region;
    const std::uint64_t offset = address - region->first;
    if (offset > region->second.size() || out.size() > region->second.size() - offset) {
        return false;
    }
    std::copy_n(region->second.data() + offset, out.size(), out.data());
    return true;
}

std::uint32_t SimLowLevelDriver::MemoryRead(Exchange& exchange, bool kernel)
{
    exchange.note.Word(kernel ? "KVA_READ" : "MEM_READ");
    if (!exchange.Sized(2, 4) || exchange.Length() != exchange.reply.size()) {
        return kInvalid;
    }
    exchange.note.Hex("address", exchange.Address()).Dec("length", exchange.Length());
    if (kernel) {
        if (!ReadKernel(exchange.Address(), exchange.reply)) {
            return kInvalid;
        }
    } else if (const std::uint32_t error =
                   m_target.ReadPhysical(exchange.Address(), exchange.reply)) {
        return error;
    }
    exchange.returned = static_cast<std::uint32_t>(exchange.reply.size());
    return platform::kErrorSuccess;
}

// The data comes from the caller's process at the address the request names; a 32-bit process
// address cannot name memory of this process.
std::uint32_t SimLowLevelDriver::MemoryWrite(Exchange& exchange)
{
    exchange.note.Word("MEM_WRITE");
    if (!exchange.Sized(3, 6) || exchange.Length() > 0xFFFFFFFFu) {
        return kInvalid;
    }
    exchange.note.Hex("address", exchange.Address()).Dec("length", exchange.Length());
    if (!exchange.wide) {
        return kInvalid;
    }
    const std::uint64_t source = exchange.Word(4) | (std::uint64_t{exchange.Word(5)} << 32);
    exchange.note.Hex("data_address", source);
    if (source == 0 && exchange.Length() != 0) {
        return kInvalid;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(source));
    return m_target.WritePhysical(
        exchange.Address(),
        std::span<const std::uint8_t>(data, static_cast<std::size_t>(exchange.Length())));
}

std::uint32_t SimLowLevelDriver::MapMemory(Exchange& exchange)
{
    exchange.note.Word("MAP");
    const std::size_t replySize = exchange.wide ? 16 : 8;
    if (!exchange.Sized(2, 4) || exchange.Length() == 0 || exchange.Length() > 0xFFFFFFFFu ||
        exchange.reply.size() < replySize) {
        return kInvalid;
    }
    exchange.note.Hex("physical", exchange.Address()).Hex("length", exchange.Length());
    platform::tools::Mapping mapping;
    std::uint16_t status = 0;
    const std::uint32_t error = m_target.Map(
        exchange.Address(), static_cast<std::uint32_t>(exchange.Length()), 1, &mapping, &status);
    if (error != platform::kErrorSuccess || status != 0) {
        return error != platform::kErrorSuccess ? error : platform::kErrorNotEnoughMemory;
    }
    PutWord(exchange.reply, 0, static_cast<std::uint32_t>(mapping.address));
    if (exchange.wide) {
        PutWord(exchange.reply, 1, static_cast<std::uint32_t>(mapping.address >> 32));
    }
    exchange.returned = exchange.wide ? 8 : 4;
    exchange.answer.Hex("address", exchange.wide ? mapping.address : mapping.address & 0xFFFFFFFFu);
    return platform::kErrorSuccess;
}

std::uint32_t SimLowLevelDriver::MsrRead(Exchange& exchange)
{
    exchange.note.Word("MSR_READ");
    if (!exchange.Sized(1, 1) || exchange.reply.size() < 8) {
        return kInvalid;
    }
    exchange.note.Hex("msr", exchange.Word(0)).Hex("affinity", m_machine.Cpus().ThreadAffinity());
    std::uint64_t value = 0;
    const std::uint32_t error = m_target.ReadMsr(exchange.Word(0), &value);
    if (error == platform::kErrorSuccess) {
        PutWord(exchange.reply, 0, static_cast<std::uint32_t>(value));
        PutWord(exchange.reply, 1, static_cast<std::uint32_t>(value >> 32));
        exchange.returned = 8;
        exchange.answer.Hex("data", value);
    }
    return error;
}

std::uint32_t SimLowLevelDriver::MsrWrite(Exchange& exchange)
{
    exchange.note.Word("MSR_WRITE");
    if (!exchange.Sized(3, 3)) {
        return kInvalid;
    }
    const std::uint64_t value = exchange.Word(1) | (std::uint64_t{exchange.Word(2)} << 32);
    exchange.note.Hex("msr", exchange.Word(0))
        .Hex("data", value)
        .Hex("affinity", m_machine.Cpus().ThreadAffinity());
    return m_target.WriteMsr(exchange.Word(0), value);
}

}  // namespace pravik::sim
