// Feeds bytes as both ring-oscillator definition files of a capture control, the Morvane
// device's and each Gorvale chip's, then asks for every type and instance it loaded and the
// log file of each type: whatever the files hold, no log is written in the process's
// directory, whose output directory is missing, nor below it where a type name could point.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "fuzz/capture_fuzz_device.h"
#include "pravik/families/gorvale/gv_ro_capture_control.h"
#include "pravik/regdb/ro_capture_control.h"

namespace {

struct Chip {
    const char* rosTypeFile;
    const char* roInstanceFile;
    std::function<std::unique_ptr<CROCaptureControl>(CGraphicsDevice*)> make;
};

template <class Control>
std::unique_ptr<CROCaptureControl> Make(CGraphicsDevice* device)
{
    return std::make_unique<Control>(device);
}

const Chip kChips[] = {
    {CROCaptureControl::kROSTypeFile, CROCaptureControl::kROInstanceFile, Make<CROCaptureControl>},
    {"borrak_ROS_INSTANCES.csv", "borrak_RO_LIST.csv", Make<CGVROCaptureControl>},
    {"quarn_ROS_INSTANCES.csv", "quarn_RO_LIST.csv", Make<CGVQuarnROCaptureControl>},
    {"lumet_ROS_INSTANCES.csv", "lumet_RO_LIST.csv", Make<CGVLumetROCaptureControl>},
    {"ostrel_ROS_INSTANCES.csv", "ostrel_RO_LIST.csv", Make<CGVOstrelROCaptureControl>},
};

std::size_t FilesBelow(const std::filesystem::path& directory)
{
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
        files += entry.is_regular_file() ? 1 : 0;
    }
    return files;
}

void Exercise(CROCaptureControl& control)
{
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
        const std::size_t files = FilesBelow(capturefuzz::Directory());
        control.LogReset();
        control.LogClose();
        if (FilesBelow(capturefuzz::Directory()) != files) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CGraphicsDevice& device = capturefuzz::Device();
    for (const Chip& chip : kChips) {
        capturefuzz::WriteFile(chip.rosTypeFile, data, size);
        capturefuzz::WriteFile(chip.roInstanceFile, data, size);
        const std::unique_ptr<CROCaptureControl> control = chip.make(&device);
        control->SetDefinitionDirectory(capturefuzz::Directory());
        Exercise(*control);
    }
    return 0;
}
