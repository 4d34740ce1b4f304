#include "pravik/platform/sim/i2c/eeprom_24cxx.h"

#include <algorithm>
#include <stdexcept>

namespace pravik::sim {

namespace {

constexpr std::uint8_t kErased = 0xFF;

}  // namespace

Eeprom24Cxx::Eeprom24Cxx(const Config& setup, Clock time)
    : config(setup), clock(std::move(time)), memory(setup.size, kErased),
      pageBuffer(setup.pageSize), pageWritten(setup.pageSize)
{
    if (config.size == 0 || config.pageSize == 0 || config.size % config.pageSize != 0 ||
        (config.addressBytes != 1 && config.addressBytes != 2) ||
        config.size > (std::uint64_t{1} << (8 * config.addressBytes))) {
        throw std::invalid_argument("EEPROM geometry: size a multiple of the page, one or two address bytes that reach it");
    }
}

bool Eeprom24Cxx::Busy() const
{
    return clock() < readyAt;
}

bool Eeprom24Cxx::Start(bool read)
{
    if (Busy()) {
        return false;
    }
    writing = !read;
    addressBytesPending = writing ? config.addressBytes : 0;
    std::fill(pageWritten.begin(), pageWritten.end(), false);
    return true;
}

bool Eeprom24Cxx::WriteByte(std::uint8_t value)
{
    if (!writing) {
        return false;
    }
    if (addressBytesPending > 0) {
        address = addressBytesPending == config.addressBytes ? value : ((address << 8) | value);
        if (--addressBytesPending == 0) {
            address %= config.size;
            pageBase = address - address % config.pageSize;
            std::copy_n(memory.begin() + pageBase, config.pageSize, pageBuffer.begin());
        }
        return true;
    }
    const std::uint32_t inPage = address - pageBase;
    pageBuffer[inPage] = value;
    pageWritten[inPage] = true;
    address = pageBase + (inPage + 1) % config.pageSize;
    return true;
}

std::uint8_t Eeprom24Cxx::ReadByte()
{
    const std::uint8_t value = memory[address];
    address = (address + 1) % config.size;
    return value;
}

void Eeprom24Cxx::Stop()
{
    if (writing && addressBytesPending == 0 &&
        std::find(pageWritten.begin(), pageWritten.end(), true) != pageWritten.end()) {
        Commit();
    }
    writing = false;
}

void Eeprom24Cxx::Commit()
{
    for (std::uint32_t i = 0; i < config.pageSize; ++i) {
        if (pageWritten[i]) {
            memory[pageBase + i] = pageBuffer[i];
        }
    }
    readyAt = clock() + config.writeCycleMicroseconds;
}

void Eeprom24Cxx::Load(std::uint32_t start, std::span<const std::uint8_t> bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        memory[(start + i) % config.size] = bytes[i];
    }
}

}  // namespace pravik::sim
