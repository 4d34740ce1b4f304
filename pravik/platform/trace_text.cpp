#include "pravik/platform/trace_text.h"

namespace pravik::platform {

void TraceText::AppendWord(std::string_view word)
{
    Separate();
    m_text.append(word);
}

void TraceText::AppendHexField(std::string_view key, std::uint64_t value)
{
    Separate();
    m_text.append(key).append("=0x");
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

void TraceText::AppendDecField(std::string_view key, std::uint64_t value)
{
    Separate();
    m_text.append(key).append("=").append(std::to_string(value));
}

void TraceText::Separate()
{
    if (!m_text.empty()) {
        m_text.push_back(' ');
    }
}

}  // namespace pravik::platform
