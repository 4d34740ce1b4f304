#include "pravik/hwaccess/tools/memory_win.h"

#include <algorithm>

#include "pravik/hwaccess/tools/thread_pin.h"

namespace {

// The driver's transfers carry a 16-bit length; longer ones go in pieces.
constexpr std::uint32_t kPiece = 0x8000;

std::uint64_t Combine(std::uint32_t low, std::uint32_t high)
{
    return (std::uint64_t{high} << 32) | low;
}

template <typename Buffer, typename Transfer>
bool InPieces(std::uint64_t address, Buffer buffer, std::uint32_t length, Transfer transfer)
{
    std::uint32_t done = 0;
    do {
        const auto piece = static_cast<std::uint16_t>(std::min(length - done, kPiece));
        RequestStatus status;
        const std::uint64_t at = address + done;
        const bool called = transfer(static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(at >> 32), piece,
                                     buffer + done, &status);
        if (!Succeeded(called, status)) {
            return false;
        }
        done += piece;
    } while (done < length);
    return true;
}

}  // namespace

memory_win::memory_win(const ProcessorRecord* processor) : m_access(processor) {}

void memory_win::setCPU(const ProcessorRecord* processor)
{
    m_access.SetProcessor(processor);
}

bool memory_win::read(std::uint32_t high, std::uint32_t low, std::uint8_t* buffer, std::uint32_t length, bool noPin)
{
    const ThreadPin pin(m_access.Processor(), noPin);
    ToolsInterface& driver = m_access.Driver();
    return InPieces(Combine(low, high), buffer, length,
                    [&driver](std::uint32_t lo, std::uint32_t hi, std::uint16_t piece, std::uint8_t* at,
                              RequestStatus* status) { return driver.IoctlReadMemory(lo, hi, piece, at, status); });
}

bool memory_win::write(std::uint32_t high, std::uint32_t low, const std::uint8_t* buffer, std::uint32_t length,
                       bool noPin)
{
    const ThreadPin pin(m_access.Processor(), noPin);
    ToolsInterface& driver = m_access.Driver();
    return InPieces(Combine(low, high), buffer, length,
                    [&driver](std::uint32_t lo, std::uint32_t hi, std::uint16_t piece, const std::uint8_t* at,
                              RequestStatus* status) { return driver.IoctlWriteMemory(lo, hi, piece, at, status); });
}

// The start is a 32-bit physical address (zero-extended).
bool memory_win::searchMemory(std::int32_t start, std::uint32_t rangeLength, const std::uint8_t* pattern,
                              std::uint32_t patternLength, std::uint32_t step, std::uint8_t* out,
                              std::uint32_t outLength, std::uint32_t* found, bool noPin)
{
    const ThreadPin pin(m_access.Processor(), noPin);
    std::uint64_t where = 0;
    RequestStatus status;
    const bool called = m_access.Driver().IoctlSearchMemory(static_cast<std::uint32_t>(start), 0, rangeLength, pattern,
                                                            patternLength, step, &where, out, outLength, &status);
    if (!Succeeded(called, status)) {
        return false;
    }
    *found = static_cast<std::uint32_t>(where);
    return true;
}
