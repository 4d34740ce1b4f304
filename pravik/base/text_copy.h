#pragma once

#include <cstdint>
#include <string_view>

namespace pravik {

// Copies at most size - 1 characters of text into buffer, zero-fills the rest and terminates
// it inside the buffer. A size of 0 writes nothing and returns false.
bool CopyTextToBuffer(std::string_view text, char* buffer, std::uint32_t size);

// Copies at most limit - 1 characters of text and a terminator into buffer and writes nothing
// past them: for a caller's buffer of no stated size, which holds texts of up to limit bytes.
// A limit of 0 writes nothing and returns false.
bool CopyTerminatedText(std::string_view text, char* buffer, std::uint32_t limit);

}  // namespace pravik
