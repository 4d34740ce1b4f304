#include "pravik/platform/sim/i2c/flash_bridge.h"

namespace pravik::sim {

namespace {

constexpr std::uint8_t kCommandRegister = 0x30;
constexpr std::uint8_t kAddressRegister = 0x31;
constexpr std::uint8_t kDataPort = 0x3F;
constexpr std::uint8_t kStartByte = 0x01;
constexpr std::uint8_t kIdentify = 0x9F;
constexpr std::uint8_t kStatusRead = 0xD7;

bool IsBufferWrite(std::uint8_t command)
{
    return command == 0x84 || command == 0x87;
}

bool IsStartedCommand(std::uint8_t command)
{
    switch (command) {
    case 0x53:
    case 0x55:
    case 0x83:
    case 0x86:
    case 0x88:
    case 0x89:
    case 0x81:
        return true;
    default:
        return false;
    }
}

bool IsAddressRegister(std::uint8_t pointer)
{
    return pointer >= kAddressRegister && pointer < kAddressRegister + 3;
}

bool IsRead(std::uint8_t command)
{
    return command == 0x03 || command == 0xD1 || command == 0xD3 || command == kIdentify ||
           command == kStatusRead;
}

}  // namespace

FlashBridge::FlashBridge(DataFlash& dataFlash) : flash(dataFlash)
{
}

bool FlashBridge::Start(bool read)
{
    if (!StartAcknowledged(read)) {
        return false;
    }
    pointerPending = !read;
    return true;
}

bool FlashBridge::WriteByte(std::uint8_t value)
{
    if (pointerPending) {
        pointer = value;
        pointerPending = false;
    } else {
        WriteRegister(value);
    }
    return true;
}

std::uint8_t FlashBridge::ReadByte()
{
    if (pointer == kDataPort) {
        return ReadDataPort();
    }
    if (pointer == kCommandRegister) {
        return command;
    }
    if (IsAddressRegister(pointer)) {
        return address[pointer - kAddressRegister];
    }
    return 0xFF;
}

void FlashBridge::Stop()
{
    pointerPending = false;
}

void FlashBridge::NakStartAfter(std::uint32_t starts)
{
    startsBeforeNak = starts;
    nakPending = true;
}

void FlashBridge::FailStatusReads(std::uint32_t count, std::uint32_t skip)
{
    statusReadsToPass = skip;
    statusReadsToFail = count;
}

bool FlashBridge::StartAcknowledged(bool read)
{
    if (nakPending) {
        if (startsBeforeNak == 0) {
            nakPending = false;
            return false;
        }
        --startsBeforeNak;
    }
    if (!read || command != kStatusRead || pointer != kDataPort || statusReadsToFail == 0) {
        return true;
    }
    if (statusReadsToPass > 0) {
        --statusReadsToPass;
        return true;
    }
    --statusReadsToFail;
    return false;
}

void FlashBridge::WriteRegister(std::uint8_t value)
{
    if (pointer == kCommandRegister) {
        CloseCommand();
        command = value;
    } else if (IsAddressRegister(pointer)) {
        address[pointer - kAddressRegister] = value;
    } else if (pointer == kDataPort) {
        WriteDataPort(value);
    }
}

void FlashBridge::WriteDataPort(std::uint8_t value)
{
    if (IsBufferWrite(command)) {
        if (!commandOpen) {
            OpenCommand();
        }
        flash.Transfer(value);
    } else if (IsStartedCommand(command) && value == kStartByte) {
        CloseCommand();
        OpenCommand();
        CloseCommand();
    }
}

std::uint8_t FlashBridge::ReadDataPort()
{
    if (!IsRead(command)) {
        return 0xFF;
    }
    if (!commandOpen) {
        OpenCommand();
    }
    return flash.Transfer(0x00);
}

void FlashBridge::OpenCommand()
{
    flash.Select();
    flash.Transfer(command);
    commandOpen = true;
    if (command == kIdentify) {
        for (std::uint8_t skipped = 0; skipped < address[0]; ++skipped) {
            flash.Transfer(0x00);
        }
    } else if (command != kStatusRead) {
        const std::uint32_t flashAddress = Address();
        flash.Transfer(static_cast<std::uint8_t>(flashAddress >> 16));
        flash.Transfer(static_cast<std::uint8_t>(flashAddress >> 8));
        flash.Transfer(static_cast<std::uint8_t>(flashAddress));
    }
}

void FlashBridge::CloseCommand()
{
    if (commandOpen) {
        flash.Deselect();
        commandOpen = false;
    }
}

std::uint32_t FlashBridge::Address() const
{
    return static_cast<std::uint32_t>(address[0]) | (static_cast<std::uint32_t>(address[1]) << 8) |
           (static_cast<std::uint32_t>(address[2]) << 16);
}

}  // namespace pravik::sim
