#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Little-endian fields of request buffers. The caller keeps offset + width inside the buffer.
namespace pravik::platform {

inline std::uint64_t GetField(std::span<const std::uint8_t> buffer, std::size_t offset, unsigned width)
{
    std::uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i) {
        value |= std::uint64_t{buffer[offset + i]} << (8 * i);
    }
    return value;
}

inline void PutField(std::span<std::uint8_t> buffer, std::size_t offset, unsigned width, std::uint64_t value)
{
    for (unsigned i = 0; i < width; ++i) {
        buffer[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

inline std::uint8_t Get8(std::span<const std::uint8_t> b, std::size_t o) { return static_cast<std::uint8_t>(GetField(b, o, 1)); }
inline std::uint16_t Get16(std::span<const std::uint8_t> b, std::size_t o) { return static_cast<std::uint16_t>(GetField(b, o, 2)); }
inline std::uint32_t Get32(std::span<const std::uint8_t> b, std::size_t o) { return static_cast<std::uint32_t>(GetField(b, o, 4)); }
inline std::uint64_t Get64(std::span<const std::uint8_t> b, std::size_t o) { return GetField(b, o, 8); }

inline void Put8(std::span<std::uint8_t> b, std::size_t o, std::uint8_t v) { PutField(b, o, 1, v); }
inline void Put16(std::span<std::uint8_t> b, std::size_t o, std::uint16_t v) { PutField(b, o, 2, v); }
inline void Put32(std::span<std::uint8_t> b, std::size_t o, std::uint32_t v) { PutField(b, o, 4, v); }
inline void Put64(std::span<std::uint8_t> b, std::size_t o, std::uint64_t v) { PutField(b, o, 8, v); }

}  // namespace pravik::platform
