#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "pravik/platform/tools_driver_target.h"
#include "pravik/platform/trace_text.h"

// Decodes tools-driver requests byte by byte and serves them from a target machine. Parameters
// the protocol carries a status for are refused with a status; the others fail the I/O control.
namespace pravik::platform::tools {

// A decoded account of one request (its fields) and of the reply.
struct RequestNote {
    explicit RequestNote(bool enabled) : request(enabled), reply(enabled) {}
    TraceText request;
    TraceText reply;
};

class DriverServer {
public:
    explicit DriverServer(DriverTarget& target) : m_target(target) {}

    // Serves one request in place. Returns 0, or the error that fails the I/O control; a failed
    // call leaves the buffer as it was.
    std::uint32_t Serve(std::uint32_t code, std::span<std::uint8_t> buffer, RequestNote& note);

private:
    std::uint32_t ReadMsr(std::span<std::uint8_t> buffer, RequestNote& note);
    std::uint32_t WriteMsr(std::span<std::uint8_t> buffer, RequestNote& note);
    std::uint32_t AccessPort(std::span<std::uint8_t> buffer, bool write, RequestNote& note);
    std::uint32_t AccessMemory(std::span<std::uint8_t> buffer, bool write, RequestNote& note);
    std::uint32_t SearchMemory(std::span<std::uint8_t> buffer, RequestNote& note);
    std::uint32_t AccessConfig(std::span<std::uint8_t> buffer, bool write, RequestNote& note);
    std::uint32_t AccessConfigEx(std::span<std::uint8_t> buffer, bool write, RequestNote& note);
    std::uint32_t ServeConfig(std::span<std::uint8_t> buffer, const ConfigAddress& where, unsigned width,
                              bool write, std::size_t dataOffset, std::size_t statusOffset, unsigned limit,
                              RequestNote& note);
    std::uint32_t MapMemory(std::span<std::uint8_t> buffer, RequestNote& note);
    std::uint32_t UnmapMemory(std::span<std::uint8_t> buffer, RequestNote& note);

    DriverTarget& m_target;
};

}  // namespace pravik::platform::tools
