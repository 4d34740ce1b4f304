#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>

#include "flashapp/core/pravik_imports.h"

// The synchronisation board's SPI DataFlash, reached through the board's FPGA flash bridge on
// a display I2C line of the graphics card. Every failure is reported as text in the object's
// log. The paged read and write run on a worker thread; the abort flag and the percent value
// are the only data they share with the GUI thread.
class CPellowFlash {
public:
    using MillisecondClock = std::function<std::uint64_t()>;
    // Bytes done so far and the total, after each page of the whole-flash debug read.
    using Progress = std::function<void(std::uint32_t done, std::uint32_t total)>;

    static std::uint64_t SteadyMilliseconds();

    explicit CPellowFlash(const PravikImports& pravik, MillisecondClock clock = SteadyMilliseconds);
    virtual ~CPellowFlash();

    CPellowFlash(const CPellowFlash&) = delete;
    CPellowFlash& operator=(const CPellowFlash&) = delete;

    bool Detect();
    // After a Detect that failed because the library did not start: the library's reason.
    bool InitializationFailed() const { return initializeFailed; }
    const std::string& GetInitializationError() const { return initializeError; }
    bool ReadID(DeviceHandle device, std::uint32_t index, std::uint32_t* value);
    bool ReadStatus(std::uint8_t* status);
    std::uint32_t GetFlashSizeCode();

    bool SetSPIAddress(std::uint32_t address);
    bool ReadFlash(std::uint8_t* destination, std::uint32_t address, std::uint32_t count);
    bool SPIWriteToBuffer(std::uint32_t buffer, std::uint32_t offset, const std::uint8_t* source,
                          std::uint32_t count);
    bool SPIReadFromBuffer(std::uint32_t buffer, std::uint32_t offset, std::uint8_t* destination,
                           std::uint32_t count);
    bool SPIPageToBuffer(std::uint32_t buffer, std::uint32_t pageAddress);
    bool SPIBufferToPage(std::uint32_t buffer, std::uint32_t pageAddress);
    bool SPIPollReady(std::uint32_t timeoutMs);
    std::uint32_t ToFlashAddress(std::uint32_t offset);
    // The bytes from the flash address to the end of the flash; 0 past the end.
    std::uint32_t BytesFrom(std::uint32_t address) const;
    // False, with a log line, for a range of flash addresses that does not lie inside the
    // flash; the paged transfers refuse such a range whole.
    bool RangeFitsFlash(std::uint32_t address, std::uint32_t count);

    bool ReadFlashToBuffer(std::uint8_t* destination, std::uint32_t address, std::uint32_t count,
                           const Progress& progress);
    bool ReadFlashPages(std::uint8_t* destination, std::uint32_t address, std::uint32_t count,
                        std::atomic<std::uint32_t>& percent);
    bool WriteFlashPages(const std::uint8_t* source, std::uint32_t address, std::uint32_t count,
                         std::atomic<std::uint32_t>& percent);

    // One message to a line, each ending in a line break.
    std::string GetLog() const { return log.str(); }
    void ClearLog() { log.str(std::string()); }

    std::uint32_t GetPageSize() const { return pageSize; }
    std::uint32_t GetUserOffset() const { return userOffset; }
    std::uint32_t GetPageCount() const { return pageCount; }
    // Asked from the GUI thread; the paged operations stop at the next page.
    void RequestAbort() { abort.store(true, std::memory_order_relaxed); }

private:
    struct CommandTexts {
        const char* command;
        const char* address;
    };
    struct ReadTexts {
        const char* select;
        const char* read;
    };
    struct PageTexts {
        const char* name;
        const char* command;
        const char* address;
        const char* poll;
    };

    void SelectLine(DeviceHandle device);
    bool WriteRegister(DeviceHandle device, std::uint8_t reg, std::uint8_t value);
    bool WriteDataPort(const std::uint8_t* bytes, std::uint32_t count);
    bool ReadDataPort(DeviceHandle device, std::uint8_t* destination, std::uint32_t count,
                      const ReadTexts& texts);
    bool ReadAnswerByte(DeviceHandle device, std::uint8_t* value);
    bool StartCommand(std::uint8_t opcode, std::uint32_t address, const CommandTexts& texts);
    bool RunPageCommand(std::uint8_t opcode, std::uint32_t pageAddress, const PageTexts& texts);
    bool AcceptDevice(DeviceHandle device);
    // One pass of a paged transfer: the page's address, the offset in it, the bytes moved
    // before and the bytes of this pass.
    using PagePass = std::function<bool(std::uint32_t page, std::uint32_t inPage,
                                        std::uint32_t done, std::uint32_t chunk)>;
    bool RunPaged(std::uint32_t address, std::uint32_t count, std::atomic<std::uint32_t>& percent,
                  const char* abortedText, const PagePass& pass);

    std::uint32_t PageStride() const;
    std::uint32_t InPageMask() const { return PageStride() - 1; }
    bool Aborted() const;

    const PravikImports pravik;
    MillisecondClock clock;
    DeviceHandle handle = 0;
    std::atomic<bool> abort{false};
    std::uint32_t chunkSize = 8;
    std::stringstream log;
    std::uint32_t savedClock = 0;
    std::uint32_t detected = 0;
    std::uint32_t densityCode = 0;
    std::uint32_t pageSize = 0;
    std::uint32_t userOffset = 0;
    std::uint32_t pageCount = 0;
    std::uint32_t line = 8;
    bool initializeFailed = false;
    std::string initializeError;
};
