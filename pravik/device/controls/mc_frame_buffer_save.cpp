#include "pravik/device/controls/mc_frame_buffer_save.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

constexpr std::size_t kMostDigits = 8;

// The next line of text without its "\n", which is taken off the text.
std::string_view TakeLine(std::string_view* text)
{
    const std::size_t end = std::min(text->find('\n'), text->size());
    const std::string_view line = text->substr(0, end);
    text->remove_prefix(std::min(end + 1, text->size()));
    return line;
}

bool ParseDword(std::string_view digits, std::uint32_t* value)
{
    const auto [next, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), *value, 16);
    return error == std::errc() && next != digits.data();
}

bool ParseExactLine(std::string_view line, std::uint32_t* value)
{
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    const bool allHex = std::all_of(line.begin(), line.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
    return allHex && !line.empty() && line.size() <= kMostDigits && ParseDword(line, value);
}

}  // namespace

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
        std::string_view line = TakeLine(&text);
        while (!line.empty() &&
               (line.front() == ' ' || line.front() == '\t' || line.front() == '\r')) {
            line.remove_prefix(1);
        }
        if (line.size() >= 2 && line[0] == '0' && (line[1] == 'x' || line[1] == 'X')) {
            line.remove_prefix(2);
        }
        std::uint32_t value = 0;
        if (!ParseDword(line, &value)) {
            return false;
        }
        words->push_back(value);
    }
    return true;
}

std::size_t ParseWholeFrameBufferSave(std::string_view text, std::size_t count,
                                      std::vector<std::uint32_t>* words)
{
    words->clear();
    words->reserve(count);
    while (words->size() < count) {
        std::uint32_t value = 0;
        if (text.empty() || !ParseExactLine(TakeLine(&text), &value)) {
            const std::size_t line = words->size() + 1;
            words->clear();
            return line;
        }
        words->push_back(value);
    }
    if (!text.empty()) {
        words->clear();
        return count + 1;
    }
    return 0;
}
