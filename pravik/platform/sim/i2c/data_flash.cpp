/*
 * Decodes an SPI byte stream, framed by Select and Deselect, into flash commands. The first byte
 * latches the opcode and whether it is ignored, three more form the address where the opcode takes
 * one, and the rest go through DataByte at m_position. Work on the array waits for Deselect, which
 * passes a complete command to Execute; that moves data between m_memory and the two buffers and
 * sets m_readyAt. Busy compares that time with the injected clock, so nothing here sleeps.
 */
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

// The array starts erased. m_pageSize must stay declared before m_memory and m_buffers, whose
// sizes are computed from it.
DataFlash::DataFlash(const Config& flashConfig, Clock flashClock)
    : m_config(flashConfig),
      m_clock(std::move(flashClock)),
      m_pageSize(flashConfig.binaryPages ? 256u : 264u),
      m_memory(static_cast<std::size_t>(kPageCount) * m_pageSize, 0xFF),
      m_buffers{std::vector<std::uint8_t>(m_pageSize, kBufferFill),
                std::vector<std::uint8_t>(m_pageSize, kBufferFill)}
{
}

void DataFlash::Select()
{
    m_selected = true;
    // Makes the next byte an opcode; Begin then resets the rest of the command state.
    m_bytesIn = 0;
}

std::uint8_t DataFlash::Transfer(std::uint8_t mosi)
{
    if (!m_selected) {
        return 0xFF;
    }
    const std::uint32_t index = m_bytesIn++;
    if (index == 0) {
        Begin(mosi);
        return 0xFF;
    }
    if (m_ignored) {
        return 0xFF;
    }
    if (TakesAddress(m_opcode) && index <= kAddressBytes) {
        // The address arrives high byte first: 0x00, 0x0A, 0x05 gives 0x000A05.
        m_address = ((m_address << 8) | mosi) & 0xFFFFFFu;
        if (index == kAddressBytes) {
            AddressComplete();
        }
        return 0xFF;
    }
    // Data starts right after the opcode or address, with no dummy bytes in between.
    return DataByte(mosi);
}

void DataFlash::Deselect()
{
    if (!m_selected) {
        return;
    }
    m_selected = false;
    // A command cut off before its last address byte is dropped untraced. The zero test comes
    // first because without an opcode byte m_opcode still holds the previous command.
    if (m_bytesIn == 0 || (TakesAddress(m_opcode) && m_bytesIn <= kAddressBytes)) {
        return;
    }
    // Tracing first puts the command's line ahead of any content sink call that Execute causes.
    Trace();
    if (!m_ignored) {
        Execute();
    }
}

// With the default density code 7 this is 0x9C when ready and 0x1C when busy; 256-byte pages add
// bit 0.
std::uint8_t DataFlash::Status() const
{
    const std::uint8_t ready = Busy() ? 0x00 : 0x80;
    return static_cast<std::uint8_t>(ready | ((m_config.densityCode & 0x0Fu) << 2) |
                                     (m_config.binaryPages ? 0x01u : 0x00u));
}

bool DataFlash::Busy() const
{
    return m_clock() < m_readyAt;
}

std::span<const std::uint8_t> DataFlash::Page(std::uint32_t page) const
{
    // The view is of live memory, so later commands show through it. Page numbers wrap: 2048 is
    // page 0.
    return std::span<const std::uint8_t>(m_memory).subspan(
        static_cast<std::size_t>(page % kPageCount) * m_pageSize, m_pageSize);
}

std::span<const std::uint8_t> DataFlash::Buffer(std::uint32_t buffer) const
{
    return m_buffers[buffer & 1u];
}

void DataFlash::LoadPage(std::uint32_t page, std::span<const std::uint8_t> bytes)
{
    const std::size_t count = std::min<std::size_t>(bytes.size(), m_pageSize);
    // A short input leaves the rest of the page as it was. The bytes replace the cells outright,
    // without the bit-clearing rule of programming.
    std::copy_n(bytes.begin(), count, Cells(page % kPageCount).begin());
    ContentChanged();
}

void DataFlash::LoadContent(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() != m_memory.size()) {
        throw std::invalid_argument("DataFlash content of " + std::to_string(bytes.size()) +
                                    " bytes, the array has " + std::to_string(m_memory.size()));
    }
    // Does not call the content sink, so a sink that saves the array is not handed back what was
    // just loaded.
    std::copy(bytes.begin(), bytes.end(), m_memory.begin());
}

void DataFlash::FailProgramOfPage(std::uint32_t page)
{
    m_failingPages.insert(page % kPageCount);
}

void DataFlash::FlipBitOnRead(std::uint32_t page, std::uint32_t byte, std::uint8_t mask)
{
    // Keyed by array offset, as ArrayByte looks it up; a second call for the same byte replaces
    // the mask.
    m_flippedBits[(page % kPageCount) * m_pageSize + byte % m_pageSize] = mask;
}

void DataFlash::Begin(std::uint8_t command)
{
    m_opcode = command;
    // Decided once per command: one begun while busy stays ignored even if the busy time ends
    // before Deselect.
    m_ignored = Busy() && command != kStatusRead;
    m_address = 0;
    m_position = 0;
}

void DataFlash::AddressComplete()
{
    // A continuous read needs an offset into the whole array, other commands one within a page.
    // Address 0x000A05 is page 5, byte 5 with 264-byte pages, so a read starts at 5 * 264 + 5 =
    // 1325.
    m_position = m_opcode == kContinuousRead ? PageOf(m_address) * m_pageSize + ByteOf(m_address)
                                             : ByteOf(m_address);
}

std::uint8_t DataFlash::DataByte(std::uint8_t mosi)
{
    switch (m_opcode) {
    case kContinuousRead: {
        const std::uint8_t value = ArrayByte(m_position);
        // Reading runs on into the next page and from the array's end back to its start, while the
        // buffers below wrap within one page.
        m_position = static_cast<std::uint32_t>((m_position + 1u) % m_memory.size());
        return value;
    }
    case kBuffer1Read:
    case kBuffer2Read: {
        const std::uint8_t value = m_buffers[BufferOf(m_opcode)][m_position];
        m_position = (m_position + 1u) % m_pageSize;
        return value;
    }
    case kBuffer1Write:
    case kBuffer2Write:
        // Takes effect as each byte arrives, so Execute has nothing left to do for buffer writes.
        m_buffers[BufferOf(m_opcode)][m_position] = mosi;
        m_position = (m_position + 1u) % m_pageSize;
        return 0xFF;
    case kIdentify:
        return m_position < m_config.id.size() ? m_config.id[m_position++] : 0x00;
    case kStatusRead:
        // Computed for each byte, so a master can keep the chip selected and poll until ready.
        return Status();
    default:
        return 0xFF;
    }
}

// Reads, buffer writes and unknown opcodes fall to the default, as they have no work left at
// Deselect.
void DataFlash::Execute()
{
    const std::uint32_t page = PageOf(m_address);
    switch (m_opcode) {
    case kPageToBuffer1:
    case kPageToBuffer2:
        TransferPage(BufferOf(m_opcode), page);
        break;
    case kBuffer1ToPageErase:
    case kBuffer2ToPageErase:
        ProgramPage(BufferOf(m_opcode), page, true);
        break;
    case kBuffer1ToPage:
    case kBuffer2ToPage:
        ProgramPage(BufferOf(m_opcode), page, false);
        break;
    case kPageErase:
        BusyFor(m_config.eraseTime);
        ErasePage(page);
        break;
    default:
        break;
    }
}

void DataFlash::TransferPage(std::uint32_t buffer, std::uint32_t page)
{
    for (std::uint32_t byte = 0; byte < m_pageSize; ++byte) {
        // Reads through ArrayByte, so injected bit flips reach the buffer too.
        m_buffers[buffer][byte] = ArrayByte(page * m_pageSize + byte);
    }
    BusyFor(m_config.transferTime);
}

// Programming clears bits only; the built-in erase sets the page's bits first.
void DataFlash::ProgramPage(std::uint32_t buffer, std::uint32_t page, bool erase)
{
    // Set before the failure check, so a failing page shows the usual busy time and only its
    // content tells that the program did not happen.
    BusyFor(erase ? m_config.eraseTime + m_config.programTime : m_config.programTime);
    if (m_failingPages.contains(page)) {
        return;
    }
    const std::span<std::uint8_t> cells = Cells(page);
    bool changed = false;
    for (std::uint32_t byte = 0; byte < m_pageSize; ++byte) {
        // With cell 0xF0 and buffer byte 0x3C, programming alone leaves 0x30; with the erase it
        // gives 0x3C.
        const auto programmed =
            static_cast<std::uint8_t>((erase ? 0xFF : cells[byte]) & m_buffers[buffer][byte]);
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
    // Erasing a blank page changes nothing, so the sink is not called.
    if (std::all_of(cells.begin(), cells.end(), [](std::uint8_t cell) { return cell == 0xFF; })) {
        return;
    }
    std::fill(cells.begin(), cells.end(), 0xFF);
    ContentChanged();
}

std::span<std::uint8_t> DataFlash::Cells(std::uint32_t page)
{
    return std::span<std::uint8_t>(m_memory).subspan(static_cast<std::size_t>(page) * m_pageSize,
                                                     m_pageSize);
}

void DataFlash::ContentChanged() const
{
    if (m_contentSink) {
        m_contentSink(m_memory);
    }
}

void DataFlash::BusyFor(std::chrono::microseconds time)
{
    // The maximum time stands for never, as a later clock value cannot pass it. Otherwise the busy
    // time counts from now.
    m_readyAt = m_config.neverReady ? std::chrono::microseconds::max() : m_clock() + time;
}

void DataFlash::Trace() const
{
    if (!m_trace) {
        return;
    }
    char line[96];
    if (TakesAddress(m_opcode)) {
        // Deselect lets only commands with a full address get here, so the subtraction cannot wrap
        // below zero.
        std::snprintf(line, sizeof line, "DataFlash 0x%02X address 0x%06X data %u%s", m_opcode,
                      m_address, m_bytesIn - 1 - kAddressBytes, m_ignored ? " ignored, busy" : "");
    } else {
        std::snprintf(line, sizeof line, "DataFlash 0x%02X data %u%s", m_opcode, m_bytesIn - 1,
                      m_ignored ? " ignored, busy" : "");
    }
    m_trace(line);
}

std::uint32_t DataFlash::PageOf(std::uint32_t flashAddress) const
{
    // Offsets up to 263 need nine bits, so 264-byte pages are numbered from bit 9.
    return (m_config.binaryPages ? flashAddress >> 8 : flashAddress >> 9) % kPageCount;
}

std::uint32_t DataFlash::ByteOf(std::uint32_t flashAddress) const
{
    // The nine-bit field can hold up to 511; offsets past the page wrap, so 300 becomes 36.
    return (m_config.binaryPages ? flashAddress & 0xFFu : flashAddress & 0x1FFu) % m_pageSize;
}

std::uint8_t DataFlash::ArrayByte(std::uint32_t offset) const
{
    const auto flip = m_flippedBits.find(offset);
    // The flip affects the returned value only; m_memory, and so Page and Content, keep the true
    // byte.
    return static_cast<std::uint8_t>(m_memory[offset] ^
                                     (flip == m_flippedBits.end() ? 0 : flip->second));
}

bool DataFlash::TakesAddress(std::uint8_t command)
{
    // Unknown opcodes count as taking an address, so they are traced only after four bytes.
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
