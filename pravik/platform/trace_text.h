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

    // The checks are inline so that a disabled builder costs its callers a test and no call.
    TraceText& Word(std::string_view word)
    {
        if (m_enabled) {
            AppendWord(word);
        }
        return *this;
    }

    TraceText& Hex(std::string_view key, std::uint64_t value)
    {
        if (m_enabled) {
            AppendHexField(key, value);
        }
        return *this;
    }

    TraceText& Dec(std::string_view key, std::uint64_t value)
    {
        if (m_enabled) {
            AppendDecField(key, value);
        }
        return *this;
    }

    const std::string& Text() const { return m_text; }

private:
    void AppendWord(std::string_view word);
    void AppendHexField(std::string_view key, std::uint64_t value);
    void AppendDecField(std::string_view key, std::uint64_t value);
    void Separate();

    bool m_enabled;
    std::string m_text;
};

}  // namespace pravik::platform
