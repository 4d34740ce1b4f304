/*
 * Passes the I2C engine's steps to the bus, applies the line's faults on the way and collects each
 * step as a word of the transaction. Start decides whether a transfer is blocked, and Stop ends
 * the transaction and emits the trace line.
 */
#include "pravik/platform/sim/i2c/display_i2c_line.h"

#include <cstdio>

#include "pravik/platform/sim/trace.h"

namespace pravik::sim {

namespace {

std::string ByteText(std::uint8_t value)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", unsigned{value});
    return text;
}

std::string Acknowledged(std::uint8_t value, bool ack)
{
    return ByteText(value) + (ack ? "+" : "-");
}

}  // namespace

DisplayI2CLine::DisplayI2CLine(std::string lineName, Trace& machineTrace)
    : name(std::move(lineName)), trace(machineTrace)
{
}

std::optional<DisplayI2CLine::Status> DisplayI2CLine::Blocked() const
{
    // A hang wins when both conditions are set.
    if (faults.hang) {
        return Status::kHang;
    }
    if (faults.timeout) {
        return Status::kTimeout;
    }
    return std::nullopt;
}

DisplayI2CLine::Status DisplayI2CLine::Start(std::uint8_t addressByte)
{
    Note(open ? "Sr" : "S");
    open = true;
    // Restarts the count for nakByte, also after a repeated START.
    bytesWritten = 0;
    if (const auto blocked = Blocked()) {
        Note(*blocked == Status::kHang ? "hang" : "timeout");
        return *blocked;
    }
    // With nakAddress set the bus is not called, so no chip sees the address.
    const bool ack = !faults.nakAddress && bus.Start(addressByte);
    Note(Acknowledged(addressByte, ack));
    return ack ? Status::kAck : Status::kNak;
}

DisplayI2CLine::Status DisplayI2CLine::Write(std::uint8_t value)
{
    // An empty nakByte equals no count. The increment happens even when the byte is not
    // acknowledged.
    const bool nakHere = faults.nakByte == bytesWritten++;
    // The bus gets the byte before the fault is applied, so a chip may act on a byte reported as
    // not acknowledged.
    const bool ack = bus.WriteByte(value) && !nakHere;
    Note(Acknowledged(value, ack));
    return ack ? Status::kAck : Status::kNak;
}

std::uint8_t DisplayI2CLine::Read()
{
    const std::uint8_t value = bus.ReadByte();
    Note("r:" + ByteText(value));
    return value;
}

void DisplayI2CLine::Stop()
{
    bus.Stop();
    Note("P");
    open = false;
    Flush();
}

void DisplayI2CLine::Note(const std::string& word)
{
    transaction += transaction.empty() ? word : " " + word;
}

void DisplayI2CLine::Flush()
{
    if (trace.Enabled()) {
        trace.Append("i2c " + name + " " + transaction);
    }
    // Cleared even with tracing off, or the words would pile up across transactions.
    transaction.clear();
}

}  // namespace pravik::sim
