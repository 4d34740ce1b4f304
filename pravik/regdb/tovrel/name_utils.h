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

// The name and path utilities over C texts. A null argument prints its message to the standard
// output and gives none (false for compareNames). The texts given back live in a buffer of
// kNameBufferBytes of each function's own, valid until its next call; a result that would not
// fit prints its message and gives none.
inline constexpr std::size_t kNameBufferBytes = 4096;

// Whether both names are given and equal (case-sensitive).
bool compareNames(const char* first, const char* second);

// The part after the last "/" (a pointer into the path).
const char* stripPath(const char* fullPath);

// A copy without trailing blanks.
const char* stripTail(const char* text);

// A copy without trailing blanks, its first character kept even when it is a blank.
const char* stripTrailingSpace(const char* text);

// A copy of the file name whose part after its last "." is the extension; without a "." in
// the name, "." and the extension are appended.
const char* fileExtension(const char* file, const char* extension);

// The directory of a path, as above; empty without a separator.
const char* filePath(const char* fullPath);

// The name after its directory, up to its first ".".
const char* extractFileName(const char* fullPath);

// extractFileName in upper case.
const char* extractUpperFileName(const char* fullPath);

// An upper-cased copy (a..z only), kept until the next call.
const char* toUpperCase(const char* text);

// False after setting the flag when it was clear; true, with the redefinition message naming
// the label and the line, when it was set already. A null label prints its message and gives
// true.
bool checkRedefinition(bool& seen, const char* label, std::uint32_t line);
