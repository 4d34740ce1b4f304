#include "pravik/regdb/tovrel/name_utils.h"

#include <algorithm>
#include <cstdio>

std::string_view stripTail(std::string_view text)
{
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string filePath(std::string_view path)
{
    const std::size_t separator = path.find_last_of("\\/");
    return std::string(separator == std::string_view::npos ? std::string_view() : path.substr(0, separator + 1));
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upperAscii(x) == upperAscii(y); });
}

bool checkRedefinition(bool& seen, const char* label, std::uint32_t line)
{
    if (!seen) {
        seen = true;
        return false;
    }
    std::printf("  ERROR:  %s redefined on line %u\n", label, line);
    return true;
}
