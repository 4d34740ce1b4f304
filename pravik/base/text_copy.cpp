#include "pravik/base/text_copy.h"

#include <algorithm>
#include <cstring>

namespace pravik {

bool CopyTextToBuffer(std::string_view text, char* buffer, std::uint32_t size)
{
    if (buffer == nullptr || size == 0) {
        return false;
    }
    const std::size_t count = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), count);
    std::memset(buffer + count, 0, size - count);
    return true;
}

bool CopyTerminatedText(std::string_view text, char* buffer, std::uint32_t limit)
{
    if (buffer == nullptr || limit == 0) {
        return false;
    }
    const std::size_t count = std::min<std::size_t>(text.size(), limit - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return true;
}

}  // namespace pravik
