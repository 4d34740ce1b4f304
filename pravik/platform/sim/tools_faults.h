#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace pravik::sim {

// One fault of the stand-in tools driver: requests with the code (0: any) after the first skip
// ones, count times (0: always), fail the I/O control with an error, or get a driver status, or
// (memory chunks) a reply length other than the one requested.
struct ToolsFault {
    enum class Kind { FailCall, DriverStatus, ChunkLength };

    Kind kind = Kind::FailCall;
    std::uint32_t code = 0;
    std::uint32_t skip = 0;
    std::uint32_t count = 0;
    std::uint32_t value = 0;  // the error, the status or the chunk length
    std::uint32_t seen = 0;
    std::uint32_t applied = 0;
};

class ToolsFaults {
public:
    void Add(const ToolsFault& fault);
    void Clear();

    // The I/O-control error due for this request, 0 for none.
    std::uint32_t CallError(std::uint32_t code);
    // Changes a served reply as the faults due for it say; true when one applied.
    bool AlterReply(std::uint32_t code, std::span<std::uint8_t> buffer);

private:
    bool Due(ToolsFault& fault, std::uint32_t code);

    std::mutex m_lock;
    std::vector<ToolsFault> m_faults;
    // Whether m_faults holds any, so that a request on a machine without faults skips the lock.
    std::atomic<bool> m_any{false};
};

}  // namespace pravik::sim
