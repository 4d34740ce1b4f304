#include "pravik/families/tamsel/orlin_frame_buffer_save.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

std::string FormatFrameBufferSave(const std::vector<std::uint32_t>& words)
{
    std::string text;
    text.reserve(words.size() * 9);
    for (const std::uint32_t word : words) {
        char line[16];
        std::snprintf(line, sizeof line, "%x\n", word);
        text += line;
    }
    return text;
}

bool ParseFrameBufferSave(std::string_view text, std::size_t count,
                          std::vector<std::uint32_t>* words)
{
    words->clear();
    while (words->size() < count) {
        if (text.empty()) {
            return false;
        }
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        while (!line.empty() &&
               (line.front() == ' ' || line.front() == '\t' || line.front() == '\r')) {
            line.remove_prefix(1);
        }
        if (line.size() >= 2 && line[0] == '0' && (line[1] == 'x' || line[1] == 'X')) {
            line.remove_prefix(2);
        }
        std::uint32_t value = 0;
        const auto [next, error] =
            std::from_chars(line.data(), line.data() + line.size(), value, 16);
        if (error != std::errc() || next == line.data()) {
            return false;
        }
        words->push_back(value);
    }
    return true;
}
