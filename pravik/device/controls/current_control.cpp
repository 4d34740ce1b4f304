/*
 * Answers a firmware query with one fixed text, cut to size - 1 characters plus a NUL, so size 4
 * yields "Uns".
 */
#include "pravik/device/controls/current_control.h"

#include <algorithm>
#include <cstring>

void CCurrentControl::GetFirmwareVersion(char* text, std::uint32_t size)
{
    static constexpr char kUnsupported[] = "Unsupported !";
    // With size 0 the unsigned size - 1 below would wrap to its maximum and the copy would overrun
    // the buffer.
    if (size == 0) {
        return;
    }
    const std::size_t length = std::min<std::size_t>(std::strlen(kUnsupported), size - 1);
    std::memcpy(text, kUnsupported, length);
    text[length] = '\0';
}
