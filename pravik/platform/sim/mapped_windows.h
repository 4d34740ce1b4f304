#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace pravik::sim {

class AddressSpace;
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

    std::uint64_t Read(std::uint64_t address, unsigned width);
    void Write(std::uint64_t address, unsigned width, std::uint64_t value);
    void CopyIn(void* destination, std::uint64_t address, std::size_t length);
    void CopyOut(std::uint64_t address, const void* source, std::size_t length);

private:
    struct Window {
        std::atomic<bool> live{false};
        std::uint64_t physical = 0;
        std::uint32_t length = 0;
    };

    // The physical address of the range, or empty when it is not inside a live window.
    std::optional<std::uint64_t> Resolve(std::uint64_t address, std::uint64_t length) const;
    void NoteStale(const char* access, std::uint64_t address);

    AddressSpace& m_memory;
    Trace& m_trace;
    std::vector<Window> m_windows;
    mutable std::mutex m_allocation;
};

}  // namespace pravik::sim
