/*
 * Runs whole I2C transactions over either a plain simulated bus or a display line, whichever the
 * constructor was given; the other pointer stays null and selects the branch in each primitive.
 * Write() and WriteRead() chain Start(), Send() and Stop(), carrying the first status that is not
 * kAck through to the caller. The register accessors are built on those two.
 */
#include "tests/support/i2c_master.h"

namespace pravik::test {

namespace {

using Status = I2CMaster::Status;

Status Acknowledged(bool ack)
{
    return ack ? Status::kAck : Status::kNak;
}

}  // namespace

Status I2CMaster::Start(std::uint8_t addressByte)
{
    return line != nullptr ? line->Start(addressByte) : Acknowledged(bus->Start(addressByte));
}

Status I2CMaster::Send(const Bytes& bytes)
{
    // Nothing is sent after the first byte that is not acknowledged; an empty list counts as
    // acknowledged.
    for (const std::uint8_t byte : bytes) {
        const Status status = line != nullptr ? line->Write(byte) : Acknowledged(bus->WriteByte(byte));
        if (status != Status::kAck) {
            return status;
        }
    }
    return Status::kAck;
}

// Hands its argument back, so a transaction can end with STOP and still return its earlier result.
Status I2CMaster::Stop(Status status)
{
    if (line != nullptr) {
        line->Stop();
    } else {
        bus->Stop();
    }
    return status;
}

Status I2CMaster::Write(std::uint8_t address, const Bytes& bytes)
{
    Status status = Start(address);
    if (status == Status::kAck) {
        status = Send(bytes);
    }
    return Stop(status);
}

Status I2CMaster::WriteRead(std::uint8_t address, const Bytes& bytes, std::size_t count, Bytes* read)
{
    read->clear();
    Status status = Start(address);
    if (status == Status::kAck) {
        status = Send(bytes);
    }
    if (status == Status::kAck) {
        // A second START without a STOP between keeps the register pointer's transaction open. Bit
        // 0 selects reading: 0xA0 becomes 0xA1.
        status = Start(static_cast<std::uint8_t>(address | 1u));
    }
    for (std::size_t i = 0; status == Status::kAck && i < count; ++i) {
        read->push_back(line != nullptr ? line->Read() : bus->ReadByte());
    }
    return Stop(status);
}

Status I2CMaster::Set8(std::uint8_t address, std::uint8_t reg, std::uint8_t value)
{
    return Write(address, {reg, value});
}

Status I2CMaster::Get8(std::uint8_t address, std::uint8_t reg, std::uint8_t* value)
{
    Bytes read;
    const Status status = WriteRead(address, {reg}, 1, &read);
    // On failure the buffer is empty, so it is not indexed and *value keeps what it held.
    if (status == Status::kAck) {
        *value = read[0];
    }
    return status;
}

Status I2CMaster::Set16(std::uint8_t address, std::uint8_t reg, std::uint16_t value, ByteOrder order)
{
    const auto low = static_cast<std::uint8_t>(value);
    const auto high = static_cast<std::uint8_t>(value >> 8);
    // For 0x1234, kLowFirst sends 0x34 then 0x12 after the register, and kHighFirst the reverse.
    return Write(address, order == ByteOrder::kLowFirst ? Bytes{reg, low, high} : Bytes{reg, high, low});
}

Status I2CMaster::Get16(std::uint8_t address, std::uint8_t reg, std::uint16_t* value, ByteOrder order)
{
    Bytes read;
    const Status status = WriteRead(address, {reg}, 2, &read);
    if (status == Status::kAck) {
        const std::uint8_t first = read[0];
        const std::uint8_t second = read[1];
        *value = static_cast<std::uint16_t>(order == ByteOrder::kLowFirst ? first | second << 8 : first << 8 | second);
    }
    return status;
}

}  // namespace pravik::test
