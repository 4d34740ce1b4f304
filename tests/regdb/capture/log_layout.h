#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Binary files described as text, so that an expected capture log can be written by hand:
// one item a line, "#" starts a comment.
//   u32 N / u16 N     a little-endian number (decimal or 0x hexadecimal)
//   f32 X             a little-endian IEEE single
//   text W "T"        the text, zero-terminated and zero-filled to W bytes
//   zeros N           N zero bytes
//   bytes XX XX ...   bytes in hexadecimal
// A line "expect: T" anywhere gives the text the reader of the file is expected to report.
namespace pravik::test {

struct LogLayout {
    std::vector<std::uint8_t> bytes;
    std::string expectation;
};

// Throws std::runtime_error for a line it cannot read, naming the line.
LogLayout ReadLogLayout(const std::string& path);

}  // namespace pravik::test
