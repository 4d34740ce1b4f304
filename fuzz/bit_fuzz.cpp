// Feeds arbitrary bytes to the .BIT reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "flashapp/core/xilinx_bit_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CXilinxBITFile reader;
    reader.SetData(data, size);
    if (!reader.Parse()) {
        if (reader.GetBitstream() != nullptr || reader.GetLog().empty()) {
            std::abort();
        }
        return 0;
    }
    const std::uint32_t length = reader.GetBitstreamLength();
    if (length < 2 || length > size) {
        std::abort();
    }
    // The whole bitstream lies within the copy: the sanitizer sees any byte that does not.
    volatile std::uint8_t edges = reader.GetBitstream()[0] ^ reader.GetBitstream()[length - 1];
    (void)edges;
    return 0;
}
