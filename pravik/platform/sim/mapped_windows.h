#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "pravik/platform/mapped_memory.h"
#include "pravik/platform/sim/address_space.h"

namespace pravik::sim {

class Trace;

// Physical ranges mapped into the process. A mapped address is the tag (top 16 bits), the
// window number (bits 47:32) and the offset in the window (bits 31:0); accesses through it reach
// the physical address space. Accesses outside a live window read all ones, write nothing and
// leave a trace line.
class MappedWindows {
public:
    static constexpr std::uint32_t kCount = 4096;

    MappedWindows(AddressSpace& memory, Trace& trace);

    // The window number, or empty when every window is in use.
    std::optional<std::uint32_t> Map(std::uint64_t physical, std::uint32_t length);
    bool Unmap(std::uint32_t window);
    std::uint32_t LiveCount() const;

    static std::uint64_t AddressOf(std::uint32_t window);

    std::uint64_t Read(std::uint64_t address, unsigned width)
    {
        if (const auto physical = Resolve(address, width)) {
            return m_memory.Read(*physical, width);
        }
        return StaleRead(address, width);
    }
    void Write(std::uint64_t address, unsigned width, std::uint64_t value)
    {
        if (const auto physical = Resolve(address, width)) {
            m_memory.Write(*physical, width, value);
            return;
        }
        NoteStale("WRITE", address);
    }
    void CopyIn(void* destination, std::uint64_t address, std::size_t length);
    void CopyOut(std::uint64_t address, const void* source, std::size_t length);

private:
    struct Window {
        std::atomic<bool> live{false};
        std::uint64_t physical = 0;
        std::uint32_t length = 0;
    };

    // The physical address of the range, or empty when it is not inside a live window.
    std::optional<std::uint64_t> Resolve(std::uint64_t address, std::uint64_t length) const
    {
        const auto index = static_cast<std::uint32_t>((address >> 32) & 0xFFFF);
        const std::uint64_t offset = address & 0xFFFFFFFFu;
        if (!platform::detail::IsSimAddress(address) || index >= kCount) {
            return std::nullopt;
        }
        const Window& window = m_windows[index];
        if (!window.live.load(std::memory_order_acquire) || offset > window.length ||
            length > window.length - offset) {
            return std::nullopt;
        }
        return window.physical + offset;
    }
    void NoteStale(const char* access, std::uint64_t address);
    // What a read outside every live window finds (all ones), noted.
    std::uint64_t StaleRead(std::uint64_t address, unsigned width);

    AddressSpace& m_memory;
    Trace& m_trace;
    std::vector<Window> m_windows;
    mutable std::mutex m_allocation;
};

}  // namespace pravik::sim
