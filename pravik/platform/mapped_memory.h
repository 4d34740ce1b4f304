#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

// Reads and writes of mapped physical ranges. A mapped address from the host back end is a
// real pointer (one volatile load or store); one from the simulated machine carries a tag in
// its top 16 bits and is served by the model behind the mapping.
namespace pravik::platform {

namespace detail {

constexpr std::uint64_t kSimAddressTag = 0x5A5A;

inline bool IsSimAddress(std::uint64_t address)
{
    return (address >> 48) == kSimAddressTag;
}

std::uint64_t SimMappedRead(std::uint64_t address, unsigned width);
void SimMappedWrite(std::uint64_t address, unsigned width, std::uint64_t value);
void SimMappedReadMany32(std::uint64_t address, std::span<std::uint32_t> values);
void SimMappedCopyIn(void* destination, std::uint64_t address, std::size_t length);
void SimMappedCopyOut(std::uint64_t address, const void* source, std::size_t length);

template <typename T>
inline T MappedRead(std::uint64_t address)
{
    if (IsSimAddress(address)) [[unlikely]] {
        return static_cast<T>(SimMappedRead(address, sizeof(T)));
    }
    return *reinterpret_cast<const volatile T*>(static_cast<std::uintptr_t>(address));
}

template <typename T>
inline void MappedWrite(std::uint64_t address, T value)
{
    if (IsSimAddress(address)) [[unlikely]] {
        SimMappedWrite(address, sizeof(T), value);
        return;
    }
    *reinterpret_cast<volatile T*>(static_cast<std::uintptr_t>(address)) = value;
}

}  // namespace detail

inline std::uint8_t Read8(std::uint64_t address) { return detail::MappedRead<std::uint8_t>(address); }
inline std::uint16_t Read16(std::uint64_t address) { return detail::MappedRead<std::uint16_t>(address); }
inline std::uint32_t Read32(std::uint64_t address) { return detail::MappedRead<std::uint32_t>(address); }
inline std::uint64_t Read64(std::uint64_t address) { return detail::MappedRead<std::uint64_t>(address); }

// Consecutive 32-bit registers from address on, in order: each read as Read32 reads it (on the
// simulated machine under one hold of its lock).
inline void ReadMany32(std::uint64_t address, std::span<std::uint32_t> values)
{
    if (detail::IsSimAddress(address)) [[unlikely]] {
        detail::SimMappedReadMany32(address, values);
        return;
    }
    for (std::size_t k = 0; k < values.size(); ++k) {
        values[k] = detail::MappedRead<std::uint32_t>(address + 4 * k);
    }
}

inline void Write8(std::uint64_t address, std::uint8_t value) { detail::MappedWrite(address, value); }
inline void Write16(std::uint64_t address, std::uint16_t value) { detail::MappedWrite(address, value); }
inline void Write32(std::uint64_t address, std::uint32_t value) { detail::MappedWrite(address, value); }
inline void Write64(std::uint64_t address, std::uint64_t value) { detail::MappedWrite(address, value); }

// Bulk copies for plain memory (tables, frame buffer); registers use the sized accessors.
inline void CopyFromMapped(void* destination, std::uint64_t address, std::size_t length)
{
    if (detail::IsSimAddress(address)) {
        detail::SimMappedCopyIn(destination, address, length);
        return;
    }
    std::memcpy(destination, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(address)), length);
}

inline void CopyToMapped(std::uint64_t address, const void* source, std::size_t length)
{
    if (detail::IsSimAddress(address)) {
        detail::SimMappedCopyOut(address, source, length);
        return;
    }
    std::memcpy(reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)), source, length);
}

}  // namespace pravik::platform
