#pragma once

#include <cstdint>

// A GNB voltage-request client of the APUs: a request register whose toggle bit starts a request
// and an acknowledge register whose bit answers it by following the toggle.
struct VoltageClientRegisters {
    std::uint32_t request;
    std::uint32_t toggleBit;
    std::uint32_t acknowledge;
    std::uint32_t acknowledgeBit;
};

// Where a client's registers are reached (MM dwords, NBMISC registers) and the wait between two
// polls.
class VoltageClientAccess {
public:
    virtual ~VoltageClientAccess() = default;
    virtual std::uint32_t Read(std::uint32_t reg) = 0;
    virtual void Write(std::uint32_t reg, std::uint32_t value) = 0;
    virtual void Delay(std::uint32_t microseconds) = 0;
};

struct VoltageClientPolling {
    std::uint32_t limit = 100;
    std::uint32_t delayMicroseconds = 100;
};

// Writes the request, then the request with its toggle inverted, and polls the acknowledge bit
// until it reads expectedAcknowledge: one read before the first wait, then a wait and a read per
// poll, the read that reaches the limit untested. False after the limit.
bool RequestThroughClient(VoltageClientAccess& access, const VoltageClientRegisters& client,
                          std::uint32_t request, bool expectedAcknowledge,
                          const VoltageClientPolling& polling);
// Polls alone, for a request already written.
bool WaitForClientAcknowledge(VoltageClientAccess& access, const VoltageClientRegisters& client,
                              bool expectedAcknowledge, const VoltageClientPolling& polling);
