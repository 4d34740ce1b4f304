#include "pravik/platform/sim/mapped_windows.h"

#include <cstring>
#include <vector>

#include "pravik/platform/mapped_memory.h"
#include "pravik/platform/sim/address_space.h"
#include "pravik/platform/sim/trace.h"
#include "pravik/platform/trace_text.h"

namespace pravik::sim {

MappedWindows::MappedWindows(AddressSpace& memory, Trace& trace) : m_memory(memory), m_trace(trace), m_windows(kCount)
{
}

std::optional<std::uint32_t> MappedWindows::Map(std::uint64_t physical, std::uint32_t length)
{
    std::lock_guard<std::mutex> guard(m_allocation);
    for (std::uint32_t i = 0; i < kCount; ++i) {
        Window& window = m_windows[i];
        if (!window.live.load(std::memory_order_relaxed)) {
            window.physical = physical;
            window.length = length;
            window.live.store(true, std::memory_order_release);
            return i;
        }
    }
    return std::nullopt;
}

bool MappedWindows::Unmap(std::uint32_t window)
{
    std::lock_guard<std::mutex> guard(m_allocation);
    return window < kCount && m_windows[window].live.exchange(false, std::memory_order_acq_rel);
}

std::uint32_t MappedWindows::LiveCount() const
{
    std::lock_guard<std::mutex> guard(m_allocation);
    std::uint32_t count = 0;
    for (const Window& window : m_windows) {
        count += window.live.load(std::memory_order_relaxed) ? 1 : 0;
    }
    return count;
}

std::uint64_t MappedWindows::AddressOf(std::uint32_t window)
{
    return (platform::detail::kSimAddressTag << 48) | (std::uint64_t{window} << 32);
}

void MappedWindows::NoteStale(const char* access, std::uint64_t address)
{
    if (m_trace.Enabled()) {
        m_trace.Append(platform::TraceText().Word("mmio").Word(access).Hex("address", address).Word("unmapped").Text());
    }
}

std::uint64_t MappedWindows::StaleRead(std::uint64_t address, unsigned width)
{
    NoteStale("READ", address);
    return width == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * width)) - 1;
}

void MappedWindows::CopyIn(void* destination, std::uint64_t address, std::size_t length)
{
    auto* bytes = static_cast<std::uint8_t*>(destination);
    if (const auto physical = Resolve(address, length)) {
        m_memory.ReadBytes(*physical, std::span(bytes, length));
        return;
    }
    NoteStale("READ", address);
    std::memset(bytes, 0xFF, length);
}

void MappedWindows::CopyOut(std::uint64_t address, const void* source, std::size_t length)
{
    if (const auto physical = Resolve(address, length)) {
        m_memory.WriteBytes(*physical, std::span(static_cast<const std::uint8_t*>(source), length));
        return;
    }
    NoteStale("WRITE", address);
}

}  // namespace pravik::sim
