// Feeds bytes as a capture input file to the register-capture control of a device, then
// starts no capture: only the reader, its tokens and the list sizes are exercised.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/capture_fuzz_device.h"
#include "pravik/regdb/reg_capture_control.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CGraphicsDevice& device = capturefuzz::Device();
    capturefuzz::WriteFile("fuzz_input.zri", data, size);
    CRegCaptureControl control(&device);
    std::string error;
    const bool loaded =
        control.RegCaptureOpenInputFile(capturefuzz::Path("fuzz_input.zri"), false, error);
    if (loaded != error.empty()) {
        std::abort();
    }
    return 0;
}
