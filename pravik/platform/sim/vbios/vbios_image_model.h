#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/model.h"

namespace pravik::sim {

// A read-only range holding a video BIOS image built from its description ("image", see
// vbios_image_description.h): the legacy shadow copy at 0xC0000 or the contents of a device's
// expansion ROM. Bytes past the image read as "fill" (0xFF by default, erased flash); writes
// are dropped.
class VbiosImageModel : public Model {
public:
    explicit VbiosImageModel(const ModelSetup& setup);

    std::uint64_t Read(std::uint64_t offset, unsigned width) override;
    void Write(std::uint64_t offset, unsigned width, std::uint64_t value) override;

private:
    std::uint8_t ByteAt(std::uint64_t offset) const;

    std::vector<std::uint8_t> m_image;
    std::uint8_t m_fill;
};

}  // namespace pravik::sim
