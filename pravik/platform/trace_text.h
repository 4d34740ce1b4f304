#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Builds the text of one trace line as space-separated words and key=value fields; numbers in
// hexadecimal are upper case with a "0x" prefix. A disabled builder does no formatting at all.
namespace pravik::platform {

class TraceText {
public:
    explicit TraceText(bool enabled = true) : m_enabled(enabled) {}

    bool Enabled() const { return m_enabled; }

    TraceText& Word(std::string_view word)
    {
        if (m_enabled) {
            Separate();
            m_text.append(word);
        }
        return *this;
    }

    TraceText& Hex(std::string_view key, std::uint64_t value)
    {
        if (m_enabled) {
            Separate();
            m_text.append(key).append("=0x");
            AppendHex(value);
        }
        return *this;
    }

    TraceText& Dec(std::string_view key, std::uint64_t value)
    {
        if (m_enabled) {
            Separate();
            m_text.append(key).append("=").append(std::to_string(value));
        }
        return *this;
    }

    const std::string& Text() const { return m_text; }

private:
    void Separate()
    {
        if (!m_text.empty()) {
            m_text.push_back(' ');
        }
    }

    void AppendHex(std::uint64_t value)
    {
        char digits[16];
        int count = 0;
        do {
            digits[count++] = "0123456789ABCDEF"[value & 0xF];
            value >>= 4;
        } while (value != 0);
        while (count > 0) {
            m_text.push_back(digits[--count]);
        }
    }

    bool m_enabled;
    std::string m_text;
};

}  // namespace pravik::platform
