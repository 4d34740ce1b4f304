// Feeds bytes as both ring-oscillator definition files of a device's capture control, then
// asks for every type and instance it loaded and the log file of each type.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/capture_fuzz_device.h"
#include "pravik/regdb/ro_capture_control.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CGraphicsDevice& device = capturefuzz::Device();
    capturefuzz::WriteFile(CROCaptureControl::kROSTypeFile, data, size);
    capturefuzz::WriteFile(CROCaptureControl::kROInstanceFile, data, size);
    CROCaptureControl control(&device);
    control.SetDefinitionDirectory(capturefuzz::Directory());
    const std::uint32_t types = control.GetROSTypeCount();
    std::int32_t id = 0;
    std::string name;
    for (std::uint32_t position = 0; position < types; ++position) {
        if (!control.GetROSTypeInfo(position, &id, name)) {
            std::abort();
        }
        std::uint32_t configId = 0;
        std::uint32_t derived = 0;
        control.GetROSInstanceConfig(position, &configId, &derived);
    }
    double x = 0;
    double y = 0;
    for (std::uint32_t index = 0; index < control.GetROSInstanceCount(); ++index) {
        if (!control.GetROInstanceInfo(index, &id, name, &x, &y)) {
            std::abort();
        }
    }
    if (types > 0 && control.EnableROSType(0, true) &&
        control.SetOutputDirectory(capturefuzz::Path("no_such_directory"))) {
        control.LogReset();
        control.LogClose();
    }
    return 0;
}
