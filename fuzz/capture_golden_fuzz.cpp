// Feeds bytes as a golden file to the register-capture control of a device, after an input
// file that names registry values, and dumps a capture of that input so that every feature
// and expression read is printed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/capture_fuzz_device.h"
#include "pravik/regdb/reg_capture_control.h"

namespace {

constexpr const char* kInput =
    "REGISTRY : EnableUlps\nREGISTRY : Other\nGPUF0REG:CG_CTRL\nGPUINFO : DPM_STATE\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CGraphicsDevice& device = capturefuzz::Device();
    capturefuzz::WriteFile("fuzz_input.zri", kInput);
    capturefuzz::WriteFile("fuzz_golden.zrg", data, size);
    CRegCaptureControl control(&device);
    std::string error;
    if (!control.RegCaptureOpenInputFile(capturefuzz::Path("fuzz_input.zri"), false, error)) {
        std::abort();
    }
    const bool loaded =
        control.RegCaptureOpenGoldenFile(capturefuzz::Path("fuzz_golden.zrg"), error);
    if (loaded != error.empty()) {
        std::abort();
    }
    control.SetOutputFileName(capturefuzz::Path("fuzz_golden.zlog"));
    if (control.RegCaptureReset() && control.CloseLog()) {
        control.RegCaptureDumpLogFile(capturefuzz::Path("fuzz_golden.zlog"),
                                      capturefuzz::Path("fuzz_golden.txt"));
    }
    return 0;
}
