#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The text without trailing blanks (a view into the text).
std::string_view stripTail(std::string_view text);

// The text without trailing blanks, but its first character is kept even when it is a blank.
inline std::string_view stripTrailingSpace(std::string_view text)
{
    std::size_t end = text.size();
    while (end > 1 && text[end - 1] == ' ') {
        --end;
    }
    return text.substr(0, end);
}

// The directory of a path: up to and including its last "\" or "/"; empty without one.
std::string filePath(std::string_view path);

// a..z in upper case; every other character as it is.
constexpr char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Equal texts when a..z and A..Z are taken as the same.
bool equalsNoCase(std::string_view a, std::string_view b);

// False after setting the flag when it was clear; true, with the redefinition message naming
// the label and the line, when it was set already.
bool checkRedefinition(bool& seen, const char* label, std::uint32_t line);
