// Feeds bytes as a capture log taken elsewhere: the register-capture control of a device
// dumps it and replays it through golden features into a report. Every length, count and
// offset of the file is outside input; none may lead a read out of its bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/capture_fuzz_device.h"
#include "pravik/regdb/reg_capture_control.h"

namespace {

constexpr const char* kInput =
    "REGISTRY : EnableUlps\nGPUF0REG:CG_CTRL\nGPUINFO : DPM_STATE\n[ONETIME]\n"
    "GPUINFO : MCLK\nCGIND:CG_STATUS\n";
constexpr const char* kGolden =
    "Gating : ENABLED\nGPUF0REG:CG_CTRL.ENABLE == 1\nCGIND:CG_STATUS.GATED == 1\n\n"
    "Mode : VALUE\nGPUF0REG:CG_CTRL.MODE\n\nUlps : AVERAGE\nREGISTRY : EnableUlps\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CGraphicsDevice& device = capturefuzz::Device();
    capturefuzz::WriteFile("fuzz_input.zri", kInput);
    capturefuzz::WriteFile("fuzz_golden.zrg", kGolden);
    capturefuzz::WriteFile("fuzz_log.zlog", data, size);
    CRegCaptureControl control(&device);
    std::string error;
    if (!control.RegCaptureOpenInputFile(capturefuzz::Path("fuzz_input.zri"), false, error) ||
        !control.RegCaptureOpenGoldenFile(capturefuzz::Path("fuzz_golden.zrg"), error)) {
        std::abort();
    }
    control.RegCaptureDumpLogFile(capturefuzz::Path("fuzz_log.zlog"),
                                  capturefuzz::Path("fuzz_log.txt"));
    if (control.RegCaptureGenerateReport(capturefuzz::Path("fuzz_log.zlog"), error)) {
        control.RegCaptureSaveReport(capturefuzz::Path("fuzz_log.csv"), error);
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
