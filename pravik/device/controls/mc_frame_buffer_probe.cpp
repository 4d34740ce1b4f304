#include "pravik/device/controls/mc_frame_buffer_probe.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

constexpr std::uint32_t kTestBlockFirst = 0x10000;
constexpr std::uint32_t kTestBlockEnd = 0x20000;
constexpr std::uint64_t kMegabyte = 0x100000;
constexpr std::uint32_t kMarkerBelowTop = 0x100;
constexpr std::uint32_t kMarkerStep = 0x100;

// Writes pattern(offset) over the test block, reads it back up to the first dword that differs
// and gives every dword back.
template <class Pattern>
bool TestBlockHolds(const FrameBufferAccess& memory, Pattern pattern)
{
    std::vector<std::uint32_t> saved;
    saved.reserve((kTestBlockEnd - kTestBlockFirst) / 4);
    for (std::uint32_t offset = kTestBlockFirst; offset < kTestBlockEnd; offset += 4) {
        saved.push_back(memory.read(offset));
        memory.write(offset, pattern(offset));
    }
    std::uint32_t offset = kTestBlockFirst;
    while (offset < kTestBlockEnd && memory.read(offset) == pattern(offset)) {
        offset += 4;
    }
    for (std::uint32_t i = 0; i < saved.size(); ++i) {
        memory.write(kTestBlockFirst + 4 * i, saved[i]);
    }
    return offset == kTestBlockEnd;
}

}  // namespace

bool FrameBufferTestBlockHolds(const FrameBufferAccess& memory)
{
    return TestBlockHolds(memory, [](std::uint32_t offset) { return offset; });
}

bool FrameBufferPatternBlockHolds(const FrameBufferAccess& memory)
{
    return TestBlockHolds(
        memory, [](std::uint32_t offset) { return (offset & 4) != 0 ? 0x55555555u : 0xAAAAAAAAu; });
}

std::uint32_t AnsweringMegabytes(const FrameBufferAccess& memory, std::uint64_t claimedMb)
{
    const auto address = [](std::uint64_t megabyte) {
        return megabyte * kMegabyte - kMarkerBelowTop;
    };
    std::vector<std::uint32_t> saved(claimedMb + 1);
    for (std::uint64_t k = claimedMb; k >= 1; --k) {
        saved[k] = memory.read(address(k));
        memory.write(address(k), static_cast<std::uint32_t>(k * kMarkerStep));
    }
    std::uint64_t size = 1;
    while (size + 1 <= claimedMb && memory.read(address(size + 1)) == (size + 1) * kMarkerStep) {
        ++size;
    }
    // In the reverse order of the saves, so that an aliased dword ends with what it held first.
    for (std::uint64_t k = 1; k <= claimedMb; ++k) {
        memory.write(address(k), saved[k]);
    }
    return static_cast<std::uint32_t>(size);
}

bool CFrameBufferCopy::Take(const FrameBufferAccess& memory, std::uint64_t begin, std::uint64_t end)
{
    m_begin = begin;
    m_chunks.clear();
    try {
        for (std::uint64_t chunk = begin; chunk < end; chunk += kMegabyte) {
            const std::uint64_t chunkEnd = std::min(end, chunk + kMegabyte);
            std::vector<std::uint32_t>& words = m_chunks.emplace_back();
            words.reserve((chunkEnd - chunk) / 4);
            for (std::uint64_t address = chunk; address < chunkEnd; address += 4) {
                words.push_back(memory.read(address));
            }
        }
    } catch (const std::bad_alloc&) {
        m_chunks.clear();
        return false;
    }
    return true;
}

void CFrameBufferCopy::GiveBack(const FrameBufferAccess& memory) const
{
    std::uint64_t address = m_begin;
    for (const std::vector<std::uint32_t>& words : m_chunks) {
        for (const std::uint32_t word : words) {
            memory.write(address, word);
            address += 4;
        }
    }
}
