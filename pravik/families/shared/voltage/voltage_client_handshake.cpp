/*
 * Flips a request's toggle bit and waits a bounded time for the acknowledge level that the caller,
 * not the request, names.
 */
#include "pravik/families/shared/voltage/voltage_client_handshake.h"

namespace {

bool Acknowledged(VoltageClientAccess& access, const VoltageClientRegisters& client, bool expected)
{
    return ((access.Read(client.acknowledge) & client.acknowledgeBit) != 0) == expected;
}

}  // namespace

bool WaitForClientAcknowledge(VoltageClientAccess& access, const VoltageClientRegisters& client,
                              bool expectedAcknowledge, const VoltageClientPolling& polling)
{
    if (Acknowledged(access, client, expectedAcknowledge)) {
        return true;
    }
    // By default a client that never answers costs 100 tested reads and 100 waits of 100
    // microseconds, 10 ms in all; a limit of 0 still tests once.
    for (std::uint32_t poll = 1; poll < polling.limit; ++poll) {
        access.Delay(polling.delayMicroseconds);
        if (Acknowledged(access, client, expectedAcknowledge)) {
            return true;
        }
    }
    access.Delay(polling.delayMicroseconds);
    access.Read(client.acknowledge);
    return false;
}

bool RequestThroughClient(VoltageClientAccess& access, const VoltageClientRegisters& client,
                          std::uint32_t request, bool expectedAcknowledge,
                          const VoltageClientPolling& polling)
{
    access.Write(client.request, request);
    // The two writes differ in the toggle bit alone, so the other request bits are in place before
    // it flips.
    access.Write(client.request, request ^ client.toggleBit);
    return WaitForClientAcknowledge(access, client, expectedAcknowledge, polling);
}
