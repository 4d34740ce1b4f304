#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reads and writes the 32-bit registers of one register space by byte offset.
class CREGRW {
public:
    // Accessor kinds.
    static constexpr std::uint32_t kConfiguration = 0;
    static constexpr std::uint32_t kIo = 1;
    static constexpr std::uint32_t kMemoryMapped = 2;
    static constexpr std::uint32_t kIndirect = 3;

    // The name is kept in upper case.
    CREGRW(std::uint32_t kind, std::string_view name);
    CREGRW(const CREGRW&) = delete;
    CREGRW& operator=(const CREGRW&) = delete;
    virtual ~CREGRW() = default;

    // False is a failed access; callers stop.
    virtual bool Read(std::uint32_t offset, std::uint32_t* value) = 0;
    virtual bool Write(std::uint32_t offset, std::uint32_t value) = 0;

    std::uint32_t GetKind() const { return m_nKind; }
    const std::string& GetName() const { return m_strName; }

private:
    std::uint32_t m_nKind;
    std::string m_strName;
};
