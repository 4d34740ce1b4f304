#pragma once

#include <cstdint>
#include <string_view>

namespace pravik {

// Copies at most size - 1 characters of text into buffer, zero-fills the rest and terminates
// it inside the buffer. A size of 0 writes nothing and returns false.
bool CopyTextToBuffer(std::string_view text, char* buffer, std::uint32_t size);

}  // namespace pravik
