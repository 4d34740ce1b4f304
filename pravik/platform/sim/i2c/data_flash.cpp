#include "pravik/platform/sim/i2c/data_flash.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace pravik::sim {

namespace {

constexpr std::uint8_t kContinuousRead = 0x03;
constexpr std::uint8_t kStatusRead = 0xD7;
constexpr std::uint8_t kIdentify = 0x9F;
constexpr std::uint8_t kBuffer1Read = 0xD1;
constexpr std::uint8_t kBuffer2Read = 0xD3;
constexpr std::uint8_t kBuffer1Write = 0x84;
constexpr std::uint8_t kBuffer2Write = 0x87;
constexpr std::uint8_t kPageToBuffer1 = 0x53;
constexpr std::uint8_t kPageToBuffer2 = 0x55;
constexpr std::uint8_t kBuffer1ToPageErase = 0x83;
constexpr std::uint8_t kBuffer2ToPageErase = 0x86;
constexpr std::uint8_t kBuffer1ToPage = 0x88;
constexpr std::uint8_t kBuffer2ToPage = 0x89;
constexpr std::uint8_t kPageErase = 0x81;
constexpr std::uint32_t kAddressBytes = 3;

}  // namespace

DataFlash::DataFlash(const Config& flashConfig, Clock flashClock)
    : config(flashConfig),
      clock(std::move(flashClock)),
      pageSize(flashConfig.binaryPages ? 256u : 264u),
      memory(static_cast<std::size_t>(kPageCount) * pageSize, 0xFF),
      buffers{std::vector<std::uint8_t>(pageSize, kBufferFill),
              std::vector<std::uint8_t>(pageSize, kBufferFill)}
{
}

void DataFlash::Select()
{
    selected = true;
    bytesIn = 0;
}

std::uint8_t DataFlash::Transfer(std::uint8_t mosi)
{
    if (!selected) {
        return 0xFF;
    }
    const std::uint32_t index = bytesIn++;
    if (index == 0) {
        Begin(mosi);
        return 0xFF;
    }
    if (ignored) {
        return 0xFF;
    }
    if (TakesAddress(opcode) && index <= kAddressBytes) {
        address = ((address << 8) | mosi) & 0xFFFFFFu;
        if (index == kAddressBytes) {
            AddressComplete();
        }
        return 0xFF;
    }
    return DataByte(mosi);
}

void DataFlash::Deselect()
{
    if (!selected) {
        return;
    }
    selected = false;
    if (bytesIn == 0 || (TakesAddress(opcode) && bytesIn <= kAddressBytes)) {
        return;
    }
    Trace();
    if (!ignored) {
        Execute();
    }
}

std::uint8_t DataFlash::Status() const
{
    const std::uint8_t ready = Busy() ? 0x00 : 0x80;
    return static_cast<std::uint8_t>(ready | ((config.densityCode & 0x0Fu) << 2) |
                                     (config.binaryPages ? 0x01u : 0x00u));
}

bool DataFlash::Busy() const
{
    return clock() < readyAt;
}

std::span<const std::uint8_t> DataFlash::Page(std::uint32_t page) const
{
    return std::span<const std::uint8_t>(memory).subspan(
        static_cast<std::size_t>(page % kPageCount) * pageSize, pageSize);
}

std::span<const std::uint8_t> DataFlash::Buffer(std::uint32_t buffer) const
{
    return buffers[buffer & 1u];
}

void DataFlash::LoadPage(std::uint32_t page, std::span<const std::uint8_t> bytes)
{
    const std::size_t count = std::min<std::size_t>(bytes.size(), pageSize);
    std::copy_n(bytes.begin(), count, Cells(page % kPageCount).begin());
    ContentChanged();
}

void DataFlash::LoadContent(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() != memory.size()) {
        throw std::invalid_argument("DataFlash content of " + std::to_string(bytes.size()) +
                                    " bytes, the array has " + std::to_string(memory.size()));
    }
    std::copy(bytes.begin(), bytes.end(), memory.begin());
}

void DataFlash::FailProgramOfPage(std::uint32_t page)
{
    failingPages.insert(page % kPageCount);
}

void DataFlash::FlipBitOnRead(std::uint32_t page, std::uint32_t byte, std::uint8_t mask)
{
    flippedBits[(page % kPageCount) * pageSize + byte % pageSize] = mask;
}

void DataFlash::Begin(std::uint8_t command)
{
    opcode = command;
    ignored = Busy() && command != kStatusRead;
    address = 0;
    position = 0;
}

void DataFlash::AddressComplete()
{
    position = opcode == kContinuousRead ? PageOf(address) * pageSize + ByteOf(address)
                                         : ByteOf(address);
}

std::uint8_t DataFlash::DataByte(std::uint8_t mosi)
{
    switch (opcode) {
    case kContinuousRead: {
        const std::uint8_t value = ArrayByte(position);
        position = static_cast<std::uint32_t>((position + 1u) % memory.size());
        return value;
    }
    case kBuffer1Read:
    case kBuffer2Read: {
        const std::uint8_t value = buffers[BufferOf(opcode)][position];
        position = (position + 1u) % pageSize;
        return value;
    }
    case kBuffer1Write:
    case kBuffer2Write:
        buffers[BufferOf(opcode)][position] = mosi;
        position = (position + 1u) % pageSize;
        return 0xFF;
    case kIdentify:
        return position < config.id.size() ? config.id[position++] : 0x00;
    case kStatusRead:
        return Status();
    default:
        return 0xFF;
    }
}

void DataFlash::Execute()
{
    const std::uint32_t page = PageOf(address);
    switch (opcode) {
    case kPageToBuffer1:
    case kPageToBuffer2:
        TransferPage(BufferOf(opcode), page);
        break;
    case kBuffer1ToPageErase:
    case kBuffer2ToPageErase:
        ProgramPage(BufferOf(opcode), page, true);
        break;
    case kBuffer1ToPage:
    case kBuffer2ToPage:
        ProgramPage(BufferOf(opcode), page, false);
        break;
    case kPageErase:
        BusyFor(config.eraseTime);
        ErasePage(page);
        break;
    default:
        break;
    }
}

void DataFlash::TransferPage(std::uint32_t buffer, std::uint32_t page)
{
    for (std::uint32_t byte = 0; byte < pageSize; ++byte) {
        buffers[buffer][byte] = ArrayByte(page * pageSize + byte);
    }
    BusyFor(config.transferTime);
}

// Programming clears bits only; the built-in erase sets the page's bits first.
void DataFlash::ProgramPage(std::uint32_t buffer, std::uint32_t page, bool erase)
{
    BusyFor(erase ? config.eraseTime + config.programTime : config.programTime);
    if (failingPages.contains(page)) {
        return;
    }
    const std::span<std::uint8_t> cells = Cells(page);
    bool changed = false;
    for (std::uint32_t byte = 0; byte < pageSize; ++byte) {
        const auto programmed =
            static_cast<std::uint8_t>((erase ? 0xFF : cells[byte]) & buffers[buffer][byte]);
        changed = changed || programmed != cells[byte];
        cells[byte] = programmed;
    }
    if (changed) {
        ContentChanged();
    }
}

void DataFlash::ErasePage(std::uint32_t page)
{
    const std::span<std::uint8_t> cells = Cells(page);
    if (std::all_of(cells.begin(), cells.end(), [](std::uint8_t cell) { return cell == 0xFF; })) {
        return;
    }
    std::fill(cells.begin(), cells.end(), 0xFF);
    ContentChanged();
}

std::span<std::uint8_t> DataFlash::Cells(std::uint32_t page)
{
    return std::span<std::uint8_t>(memory).subspan(static_cast<std::size_t>(page) * pageSize,
                                                   pageSize);
}

void DataFlash::ContentChanged() const
{
    if (contentSink) {
        contentSink(memory);
    }
}

void DataFlash::BusyFor(std::chrono::microseconds time)
{
    readyAt = config.neverReady ? std::chrono::microseconds::max() : clock() + time;
}

void DataFlash::Trace() const
{
    if (!trace) {
        return;
    }
    char line[96];
    if (TakesAddress(opcode)) {
        std::snprintf(line, sizeof line, "DataFlash 0x%02X address 0x%06X data %u%s", opcode,
                      address, bytesIn - 1 - kAddressBytes, ignored ? " ignored, busy" : "");
    } else {
        std::snprintf(line, sizeof line, "DataFlash 0x%02X data %u%s", opcode, bytesIn - 1,
                      ignored ? " ignored, busy" : "");
    }
    trace(line);
}

std::uint32_t DataFlash::PageOf(std::uint32_t flashAddress) const
{
    return (config.binaryPages ? flashAddress >> 8 : flashAddress >> 9) % kPageCount;
}

std::uint32_t DataFlash::ByteOf(std::uint32_t flashAddress) const
{
    return (config.binaryPages ? flashAddress & 0xFFu : flashAddress & 0x1FFu) % pageSize;
}

std::uint8_t DataFlash::ArrayByte(std::uint32_t offset) const
{
    const auto flip = flippedBits.find(offset);
    return static_cast<std::uint8_t>(memory[offset] ^ (flip == flippedBits.end() ? 0 : flip->second));
}

bool DataFlash::TakesAddress(std::uint8_t command)
{
    return command != kIdentify && command != kStatusRead;
}

std::uint32_t DataFlash::BufferOf(std::uint8_t command)
{
    switch (command) {
    case kBuffer2Read:
    case kBuffer2Write:
    case kPageToBuffer2:
    case kBuffer2ToPageErase:
    case kBuffer2ToPage:
        return 1;
    default:
        return 0;
    }
}

}  // namespace pravik::sim
