/*
 * Builds the image once, when the model is constructed, and then answers reads from that buffer
 * one byte at a time. A std::exception raised while the image is built leaves as a MachineError
 * that names the params path.
 */
#include "pravik/platform/sim/vbios/vbios_image_model.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/sim/model_registry.h"
#include "pravik/platform/sim/vbios/vbios_image_description.h"

namespace pravik::sim {

namespace {

const ModelRegistration<VbiosImageModel> kRegistration("vbios_image");

std::vector<std::uint8_t> BuildImage(const ModelSetup& setup)
{
    const std::string where = setup.where + ".params";
    CheckObject(setup.params, where, {"image", "fill"});
    try {
        std::vector<std::uint8_t> image = BuildVbiosImage(ObjectOr(setup.params, "image", where));
        if (image.size() > setup.size) {
            throw MachineError(where + ".image: the image of " + std::to_string(image.size()) +
                               " bytes does not fit in the range");
        }
        return image;
    } catch (const MachineError&) {
        // Kept apart from the handler below so that a message that already has its path is not
        // prefixed again.
        throw;
    } catch (const std::exception& error) {
        throw MachineError(where + ".image: " + error.what());
    }
}

}  // namespace

VbiosImageModel::VbiosImageModel(const ModelSetup& setup)
    : m_image(BuildImage(setup)),
      m_fill(static_cast<std::uint8_t>(
          NumberOr(setup.params, "fill", setup.where + ".params", 0xFF, 0xFF)))
{
}

std::uint8_t VbiosImageModel::ByteAt(std::uint64_t offset) const
{
    return offset < m_image.size() ? m_image[offset] : m_fill;
}

std::uint64_t VbiosImageModel::Read(std::uint64_t offset, unsigned width)
{
    std::uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i) {
        // Little-endian: bytes 0x55, 0xAA read with width 2 give 0xAA55. A read across the end of
        // the image takes its upper bytes from the fill, and width must stay within 8 bytes.
        value |= std::uint64_t{ByteAt(offset + i)} << (8 * i);
    }
    return value;
}

void VbiosImageModel::Write(std::uint64_t /*offset*/, unsigned /*width*/, std::uint64_t /*value*/)
{
}

}  // namespace pravik::sim
