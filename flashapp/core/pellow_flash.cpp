#include "flashapp/core/pellow_flash.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace {

constexpr std::uint8_t kBridgeWrite = 0xE0;
constexpr std::uint8_t kBridgeRead = 0xE1;
constexpr std::uint8_t kCommandRegister = 0x30;
constexpr std::uint8_t kAddressLow = 0x31;
constexpr std::uint8_t kAddressMiddle = 0x32;
constexpr std::uint8_t kAddressHigh = 0x33;
constexpr std::uint8_t kDataPort = 0x3F;
constexpr std::uint8_t kStartByte = 0x01;

constexpr std::uint32_t kModeStartStop = 0;
constexpr std::uint32_t kModeNoStop = 1;

constexpr std::uint8_t kIdentify = 0x9F;
constexpr std::uint8_t kStatusRead = 0xD7;
constexpr std::uint8_t kContinuousRead = 0x03;
constexpr std::uint8_t kStatusReady = 0x80;
constexpr std::uint8_t kManufacturerId = 0x1F;
constexpr std::uint32_t kDensity4Mbit = 7;
constexpr std::uint32_t kPollTimeoutMs = 100;

constexpr std::uint8_t BufferWrite(std::uint32_t buffer) { return buffer == 0 ? 0x84 : 0x87; }
constexpr std::uint8_t BufferRead(std::uint32_t buffer) { return buffer == 0 ? 0xD1 : 0xD3; }
constexpr std::uint8_t PageToBuffer(std::uint32_t buffer) { return buffer == 0 ? 0x53 : 0x55; }
constexpr std::uint8_t BufferToPage(std::uint32_t buffer) { return buffer == 0 ? 0x83 : 0x86; }

}  // namespace

std::uint64_t CPellowFlash::SteadyMilliseconds()
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

CPellowFlash::CPellowFlash(const PravikImports& imports, MillisecondClock millisecondClock)
    : pravik(imports), clock(std::move(millisecondClock))
{
}

CPellowFlash::~CPellowFlash()
{
    if (savedClock != 0) {
        pravik.SetI2CClock(handle, savedClock);
    }
}

bool CPellowFlash::Detect()
{
    std::array<char, 256> errorText{};
    if (pravik.InitializePravik(errorText.data()) != PRAVIK_RESULT_OK) {
        errorText.back() = '\0';
        initializeError = errorText.data();
        initializeFailed = true;
        log << "Pravik initialization failed" << (initializeError.empty() ? "" : ": ")
            << initializeError << "\n";
        return false;
    }
    for (DeviceHandle device = pravik.EnumerateDevices(); device != 0;
         device = pravik.EnumerateDevices()) {
        if (AcceptDevice(device)) {
            return true;
        }
    }
    log << "supported GPU not found\n";
    handle = 0;
    return false;
}

bool CPellowFlash::AcceptDevice(DeviceHandle device)
{
    std::uint32_t manufacturer = 0;
    if (!ReadID(device, 0, &manufacturer)) {
        log << "failed to read SPI status\n";
        return false;
    }
    if (manufacturer != kManufacturerId) {
        log << "SPI_STATUS incorrect = " << std::hex << manufacturer << "\n";
        return false;
    }
    handle = device;
    savedClock = pravik.GetI2CClock(device);
    log << "Current I2C clock speed = " << std::dec << pravik.GetI2CClock(device) << "\n";

    std::uint8_t status = 0;
    if (!ReadStatus(&status)) {
        log << "Failed to read SPI flash status register\n";
        return false;
    }
    densityCode = (status >> 2) & 0x0Fu;
    pageSize = (status & 0x01u) != 0 ? 256 : 264;
    if (densityCode == kDensity4Mbit) {
        pageCount = 2048;
        userOffset = 0x80000;
        detected = 1;
        return true;
    }
    log << "SPI flash device returned unexpected status, ISF mem size code = 0x" << std::hex
        << densityCode << "\n";
    return false;
}

bool CPellowFlash::ReadID(DeviceHandle device, std::uint32_t index, std::uint32_t* value)
{
    if (device == 0) {
        return false;
    }
    SelectLine(device);
    if (!WriteRegister(device, kCommandRegister, kIdentify)) {
        log << "failed to set SPI command register to 0x9f\n";
        return false;
    }
    if (!WriteRegister(device, kAddressLow, static_cast<std::uint8_t>(index))) {
        log << "failed to set byte offset\n";
        return false;
    }
    std::uint8_t byte = 0;
    if (!ReadAnswerByte(device, &byte)) {
        return false;
    }
    *value = byte;
    return true;
}

bool CPellowFlash::ReadStatus(std::uint8_t* status)
{
    if (handle == 0) {
        return false;
    }
    SelectLine(handle);
    return WriteRegister(handle, kCommandRegister, kStatusRead) && ReadAnswerByte(handle, status);
}

std::uint32_t CPellowFlash::GetFlashSizeCode()
{
    std::uint32_t value = 0;
    return ReadID(handle, 1, &value) ? (value & 0x1Fu) : 0;
}

bool CPellowFlash::SetSPIAddress(std::uint32_t address)
{
    return handle != 0 &&
           WriteRegister(handle, kAddressLow, static_cast<std::uint8_t>(address)) &&
           WriteRegister(handle, kAddressMiddle, static_cast<std::uint8_t>(address >> 8)) &&
           WriteRegister(handle, kAddressHigh, static_cast<std::uint8_t>(address >> 16));
}

bool CPellowFlash::ReadFlash(std::uint8_t* destination, std::uint32_t address, std::uint32_t count)
{
    return StartCommand(kContinuousRead, address,
                        {"ReadFlash(), error while writing to address",
                         "ReadFlash(), error while writing SPI address"}) &&
           ReadDataPort(handle, destination, count,
                        {"ReadFlash(), error occurred while trying to prepared for data byte read",
                         "ReadFlash(), error occurred while reading flash data bytes from device"});
}

bool CPellowFlash::SPIWriteToBuffer(std::uint32_t buffer, std::uint32_t offset,
                                    const std::uint8_t* source, std::uint32_t count)
{
    if (!StartCommand(BufferWrite(buffer), offset,
                      {"SPIWriteToBuffer(), error occurred while writing to SPI device",
                       "SPIWriteToBuffer(), error occurred while writing SPI address"})) {
        return false;
    }
    for (std::uint32_t done = 0; done < count;) {
        const std::uint32_t chunk = std::min(chunkSize, count - done);
        if (!WriteDataPort(source + done, chunk)) {
            log << "SPIWriteToBuffer(), error occurred while writing data bytes to SPI buffer\n";
            return false;
        }
        done += chunk;
    }
    return true;
}

bool CPellowFlash::SPIReadFromBuffer(std::uint32_t buffer, std::uint32_t offset,
                                     std::uint8_t* destination, std::uint32_t count)
{
    return StartCommand(BufferRead(buffer), offset,
                        {"SPIReadFromBuffer(), error occurred while writing to SPI device",
                         "SPIReadFromBuffer(), error occurred while writing SPI address"}) &&
           ReadDataPort(handle, destination, count,
                        {"SPIReadFromBuffer(), error occurred while writing to SPI data address",
                         "SPIReadFromBuffer(), error occurred while reading data bytes"});
}

bool CPellowFlash::SPIPageToBuffer(std::uint32_t buffer, std::uint32_t pageAddress)
{
    return RunPageCommand(PageToBuffer(buffer), pageAddress,
                          {"SPIPageToBuffer",
                           "SPIPageToBuffer(), error occurred while writing to SPI device",
                           "SPIPageToBuffer(), error occurred while writing SPI address",
                           "SPIPageToBuffer(), timeout occurred while polling for SPI ready"});
}

bool CPellowFlash::SPIBufferToPage(std::uint32_t buffer, std::uint32_t pageAddress)
{
    return RunPageCommand(BufferToPage(buffer), pageAddress,
                          {"SPIBufferToPage",
                           "SPIBufferToPage(), error occurred while writing to SPI device",
                           "SPIBufferToPage(), error occurred while writing SPI address",
                           "SPIBufferToPage(), timeout occurred while polling for SPI ready"});
}

// The ready bit is tested before the time, so a program that ends on the last poll counts.
bool CPellowFlash::SPIPollReady(std::uint32_t timeoutMs)
{
    const std::uint64_t start = clock();
    for (;;) {
        std::uint8_t status = 0;
        if (!ReadStatus(&status)) {
            log << "SPIPollReady(), error reading SPI status register\n";
            return false;
        }
        if ((status & kStatusReady) != 0) {
            return true;
        }
        if (clock() - start >= timeoutMs) {
            log << "SPIPollReady(), timeout occurred\n";
            return false;
        }
    }
}

std::uint32_t CPellowFlash::ToFlashAddress(std::uint32_t offset)
{
    log.clear();
    if (pageSize == 264) {
        return offset + (offset / 264) * 248;
    }
    if (pageSize != 256) {
        log << "ERROR! current SPI page size = " << std::dec << pageSize << " not supported!\n";
    }
    return offset;
}

bool CPellowFlash::ReadFlashToBuffer(std::uint8_t* destination, std::uint32_t address,
                                     std::uint32_t count, const Progress& progress)
{
    progress(0, count);
    if (count != 0 && !RangeFitsFlash(address, count)) {
        return false;
    }
    std::uint32_t done = 0;
    if ((address & InPageMask()) != 0) {
        done = std::min(count, pageSize - (address & InPageMask()));
        if (!ReadFlash(destination, address, done)) {
            log << "Error while reading first page\n";
            return false;
        }
        address = (address & ~InPageMask()) + PageStride();
    }
    while (done < count) {
        const std::uint32_t chunk = std::min(count - done, pageSize);
        if (!ReadFlash(destination + done, address, chunk)) {
            log << "Error while reading a page at address = 0x" << std::hex << address << "\n";
            return false;
        }
        done += chunk;
        address += PageStride();
        progress(done, count);
    }
    return true;
}

bool CPellowFlash::ReadFlashPages(std::uint8_t* destination, std::uint32_t address,
                                  std::uint32_t count, std::atomic<std::uint32_t>& percent)
{
    return RunPaged(
        address, count, percent, "Read Flash in bitstream using pages aborted\n",
        [&](std::uint32_t page, std::uint32_t inPage, std::uint32_t done, std::uint32_t chunk) {
            if (!SPIPageToBuffer(0, page)) {
                log << "Error while reading a page at address = 0x" << std::hex << page << "\n";
                return false;
            }
            if (!SPIReadFromBuffer(0, inPage, destination + done, chunk)) {
                log << "Error while reading from buffer at address = 0x" << std::hex << page
                    << "\n";
                return false;
            }
            return true;
        });
}

// A pass that fills only part of a page first brings the page into buffer 1, so the page's
// other bytes are programmed back as they were.
bool CPellowFlash::WriteFlashPages(const std::uint8_t* source, std::uint32_t address,
                                   std::uint32_t count, std::atomic<std::uint32_t>& percent)
{
    return RunPaged(
        address, count, percent, "Write Flash in bitstream using pages aborted\n",
        [&](std::uint32_t page, std::uint32_t inPage, std::uint32_t done, std::uint32_t chunk) {
            if (chunk < pageSize && !SPIPageToBuffer(0, page)) {
                log << "Error while reading a page at address = 0x" << std::hex << page << "\n";
                return false;
            }
            if (!SPIWriteToBuffer(0, inPage, source + done, chunk)) {
                log << "Error while write to buffer at address = 0x" << std::hex << page << "\n";
                return false;
            }
            if (!SPIBufferToPage(0, page)) {
                log << "Error while writing to a page at address = 0x" << std::hex << page << "\n";
                return false;
            }
            return true;
        });
}

// Moves the range page by page through buffer 1: each pass covers the rest of one page, sets
// the percent value and stops at an abort request.
bool CPellowFlash::RunPaged(std::uint32_t address, std::uint32_t count,
                            std::atomic<std::uint32_t>& percent, const char* abortedText,
                            const PagePass& pass)
{
    abort.store(false, std::memory_order_relaxed);
    log.clear();
    if (count == 0) {
        return true;
    }
    if (!RangeFitsFlash(address, count)) {
        return false;
    }
    for (std::uint32_t done = 0;;) {
        const std::uint32_t page = address & ~InPageMask();
        const std::uint32_t inPage = address & InPageMask();
        const std::uint32_t chunk = std::min(count - done, pageSize - inPage);
        if (!pass(page, inPage, done, chunk)) {
            return false;
        }
        done += chunk;
        percent.store(static_cast<std::uint32_t>(std::uint64_t{done} * 100 / count),
                      std::memory_order_relaxed);
        if (Aborted()) {
            log << abortedText;
            return false;
        }
        if (done == count) {
            return true;
        }
        address = page + PageStride();
    }
}

void CPellowFlash::SelectLine(DeviceHandle device)
{
    pravik.DCI2C_SetLine(device, static_cast<std::uint8_t>(line));
}

bool CPellowFlash::WriteRegister(DeviceHandle device, std::uint8_t reg, std::uint8_t value)
{
    std::array<std::uint8_t, 3> bytes{kBridgeWrite, reg, value};
    std::uint32_t status = 0;
    return pravik.DCI2C_SetData(device, bytes.size(), bytes.data(), kModeStartStop, &status) ==
           PRAVIK_RESULT_OK;
}

bool CPellowFlash::WriteDataPort(const std::uint8_t* source, std::uint32_t count)
{
    std::array<std::uint8_t, 2 + 8> bytes{kBridgeWrite, kDataPort};
    std::copy_n(source, count, bytes.begin() + 2);
    std::uint32_t status = 0;
    return pravik.DCI2C_SetData(handle, count + 2, bytes.data(), kModeStartStop, &status) ==
           PRAVIK_RESULT_OK;
}

bool CPellowFlash::ReadDataPort(DeviceHandle device, std::uint8_t* destination,
                                std::uint32_t count, const ReadTexts& texts)
{
    for (std::uint32_t done = 0; done < count;) {
        const std::uint32_t chunk = std::min(chunkSize, count - done);
        std::array<std::uint8_t, 2> select{kBridgeWrite, kDataPort};
        std::uint32_t status = 0;
        if (pravik.DCI2C_SetData(device, select.size(), select.data(), kModeNoStop, &status) !=
            PRAVIK_RESULT_OK) {
            log << texts.select << '\n';
            return false;
        }
        if (pravik.DCI2C_GetData(device, kBridgeRead, chunk, destination + done, kModeStartStop,
                                 &status) != PRAVIK_RESULT_OK) {
            log << texts.read << '\n';
            return false;
        }
        done += chunk;
    }
    return true;
}

bool CPellowFlash::ReadAnswerByte(DeviceHandle device, std::uint8_t* value)
{
    return ReadDataPort(device, value, 1,
                        {"failed to send command to read SPI data", "failed to read SPI data"});
}

bool CPellowFlash::StartCommand(std::uint8_t opcode, std::uint32_t address,
                                const CommandTexts& texts)
{
    if (handle == 0) {
        return false;
    }
    SelectLine(handle);
    if (!WriteRegister(handle, kCommandRegister, opcode)) {
        log << texts.command << '\n';
        return false;
    }
    if (!SetSPIAddress(address)) {
        log << texts.address << '\n';
        return false;
    }
    return true;
}

bool CPellowFlash::RunPageCommand(std::uint8_t opcode, std::uint32_t pageAddress,
                                  const PageTexts& texts)
{
    if (handle == 0) {
        return false;
    }
    if ((pageAddress & InPageMask()) != 0) {
        log << texts.name << "(), Address specified is invalid page address = 0x" << std::hex
            << pageAddress << "\n";
    }
    if (!StartCommand(opcode, pageAddress, {texts.command, texts.address})) {
        return false;
    }
    if (!WriteRegister(handle, kDataPort, kStartByte)) {
        log << texts.command << '\n';
        return false;
    }
    if (!SPIPollReady(kPollTimeoutMs)) {
        log << texts.poll << '\n';
        return false;
    }
    return true;
}

std::uint32_t CPellowFlash::PageStride() const
{
    return pageSize == 256 ? 256 : 512;
}

// Counted in the flash's own bytes: an address between the end of a page and the next page
// holds none.
std::uint32_t CPellowFlash::BytesFrom(std::uint32_t address) const
{
    const std::uint32_t inPage = address & InPageMask();
    const std::uint64_t start = std::uint64_t{address / PageStride()} * pageSize + inPage;
    const std::uint64_t size = std::uint64_t{pageCount} * pageSize;
    return inPage < pageSize && start < size ? static_cast<std::uint32_t>(size - start) : 0;
}

// Page addresses past the last page would reach the start of the flash: such a range is
// refused whole.
bool CPellowFlash::RangeFitsFlash(std::uint32_t address, std::uint32_t count)
{
    if (count <= BytesFrom(address)) {
        return true;
    }
    log << "Flash range at address = 0x" << std::hex << address << ", length = " << std::dec
        << count << " passes the end of the flash\n";
    return false;
}

bool CPellowFlash::Aborted() const
{
    return abort.load(std::memory_order_relaxed);
}
