/*
 * Holds the faults to inject and applies those due to a request, as an error for the call or as a
 * change to its reply. Both paths test an atomic flag before they lock, then walk the faults in
 * the order they were added. The counters live in the stored faults, so each query that matches
 * uses up part of a fault's schedule.
 */
#include "pravik/platform/sim/tools_faults.h"

#include "pravik/platform/byte_fields.h"
#include "pravik/platform/tools_protocol.h"

namespace pravik::sim {

namespace tools = platform::tools;

void ToolsFaults::Add(const ToolsFault& fault)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_faults.push_back(fault);
    m_any.store(true, std::memory_order_release);
}

void ToolsFaults::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_faults.clear();
    m_any.store(false, std::memory_order_release);
}

// Needs the lock held, as it changes the counters. With skip 2 and count 1, the first two matching
// requests pass, the third is due and the fourth is not. A request with another code is not
// counted.
bool ToolsFaults::Due(ToolsFault& fault, std::uint32_t code)
{
    if (fault.code != 0 && fault.code != code) {
        return false;
    }
    const bool due = fault.seen++ >= fault.skip && (fault.count == 0 || fault.applied < fault.count);
    fault.applied += due ? 1 : 0;
    return due;
}

std::uint32_t ToolsFaults::CallError(std::uint32_t code)
{
    if (!m_any.load(std::memory_order_acquire)) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    for (ToolsFault& fault : m_faults) {
        // The kind is tested first so that other faults do not count this request. The first due
        // fault ends the walk, and those behind it do not count it either.
        if (fault.kind == ToolsFault::Kind::FailCall && Due(fault, code)) {
            return fault.value;
        }
    }
    return 0;
}

bool ToolsFaults::AlterReply(std::uint32_t code, std::span<std::uint8_t> buffer)
{
    if (!m_any.load(std::memory_order_acquire)) {
        return false;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    bool altered = false;
    // Unlike CallError this goes through the whole list, so of two due faults on the same field
    // the later one wins.
    for (ToolsFault& fault : m_faults) {
        if (fault.kind == ToolsFault::Kind::DriverStatus) {
            const tools::StatusField field = tools::StatusFieldOf(code);
            // A code without a status field has width 0 and leaves the fault's counters alone.
            if (field.width != 0 && Due(fault, code)) {
                platform::PutField(buffer, field.offset, field.width, fault.value);
                altered = true;
            }
        } else if (fault.kind == ToolsFault::Kind::ChunkLength) {
            const bool chunk = code == tools::kReadMemory || code == tools::kWriteMemory;
            if (chunk && Due(fault, code)) {
                // The length field has 16 bits: a value of 0x10004 is written as 4.
                platform::Put16(buffer, tools::chunk::kLength, static_cast<std::uint16_t>(fault.value));
                altered = true;
            }
        }
    }
    return altered;
}

}  // namespace pravik::sim
