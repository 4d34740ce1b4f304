#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace pravik::sim {

// Serial DataFlash of the 4-Mbit size, as an SPI slave: 2048 pages of 264 bytes (256 bytes with
// the page-size bit set), two SRAM buffers of one page, and busy times measured on an injected
// clock. While busy only the status read is accepted; every other command is ignored.
// Programming only clears bits: the page is erased to 0xFF first by the commands with
// built-in erase.
class DataFlash {
public:
    using Clock = std::function<std::chrono::microseconds()>;
    using TraceSink = std::function<void(const std::string&)>;
    using ContentSink = std::function<void(std::span<const std::uint8_t>)>;

    struct Config {
        bool binaryPages = false;  // status bit 0: 256-byte pages
        std::array<std::uint8_t, 4> id{0x1F, 0x24, 0x00, 0x00};
        std::uint8_t densityCode = 0x7;  // status bits 5-2
        std::chrono::microseconds transferTime{200};  // page to buffer
        std::chrono::microseconds eraseTime{15000};   // page erase
        std::chrono::microseconds programTime{3000};  // buffer to page, without the erase
        bool neverReady = false;  // busy for good from the first command that makes it busy
    };

    static constexpr std::uint32_t kPageCount = 2048;
    // The buffers' content at power-up is undefined on the part; a fixed non-erased pattern
    // makes bytes that were never written stand out.
    static constexpr std::uint8_t kBufferFill = 0xA5;

    DataFlash(const Config& config, Clock clock);

    void Select();
    std::uint8_t Transfer(std::uint8_t mosi);
    void Deselect();

    std::uint32_t PageSize() const { return m_pageSize; }
    std::uint8_t Status() const;
    bool Busy() const;
    std::span<const std::uint8_t> Page(std::uint32_t page) const;
    std::span<const std::uint8_t> Buffer(std::uint32_t buffer) const;
    // Puts bytes at the start of a page directly, as a programmer in the factory would.
    void LoadPage(std::uint32_t page, std::span<const std::uint8_t> bytes);
    // The whole array, page after page; LoadContent replaces it with bytes of its size (throws
    // std::invalid_argument for another size).
    std::span<const std::uint8_t> Content() const { return m_memory; }
    void LoadContent(std::span<const std::uint8_t> bytes);
    // Called with the whole array after each command or page load that changed it.
    void SetContentSink(ContentSink sink) { m_contentSink = std::move(sink); }

    // Faults: programs of the page leave it as it was; array reads of the byte return it
    // with the bits of the mask inverted.
    void FailProgramOfPage(std::uint32_t page);
    void FlipBitOnRead(std::uint32_t page, std::uint32_t byte, std::uint8_t mask);
    void SetTrace(TraceSink sink) { m_trace = std::move(sink); }

private:
    void Begin(std::uint8_t command);
    void AddressComplete();
    std::uint8_t DataByte(std::uint8_t mosi);
    void Execute();
    void TransferPage(std::uint32_t buffer, std::uint32_t page);
    void ProgramPage(std::uint32_t buffer, std::uint32_t page, bool erase);
    void ErasePage(std::uint32_t page);
    std::span<std::uint8_t> Cells(std::uint32_t page);
    void ContentChanged() const;
    void BusyFor(std::chrono::microseconds time);
    void Trace() const;
    std::uint32_t PageOf(std::uint32_t address) const;
    std::uint32_t ByteOf(std::uint32_t address) const;
    std::uint8_t ArrayByte(std::uint32_t offset) const;
    static bool TakesAddress(std::uint8_t command);
    static std::uint32_t BufferOf(std::uint8_t command);

    Config m_config;
    Clock m_clock;
    std::uint32_t m_pageSize;
    std::vector<std::uint8_t> m_memory;
    std::array<std::vector<std::uint8_t>, 2> m_buffers;
    std::chrono::microseconds m_readyAt{0};
    std::set<std::uint32_t> m_failingPages;
    std::map<std::uint32_t, std::uint8_t> m_flippedBits;
    TraceSink m_trace;
    ContentSink m_contentSink;

    bool m_selected = false;
    bool m_ignored = false;
    std::uint8_t m_opcode = 0;
    std::uint32_t m_bytesIn = 0;
    std::uint32_t m_address = 0;
    std::uint32_t m_position = 0;
};

}  // namespace pravik::sim
