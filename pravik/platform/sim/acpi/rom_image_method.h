#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "pravik/platform/acpi_types.h"

namespace pravik::sim {

class Trace;

// How the firmware's video-ROM method serves its image.
struct RomImageBehaviour {
    std::vector<std::uint8_t> image;
    // Offset from which every call fails.
    std::optional<std::uint64_t> failFrom;
    // Offsets whose call returns an empty buffer.
    std::set<std::uint64_t> emptyAt;
    // Bytes a call returns in place of the length asked for.
    std::optional<std::uint32_t> chunkLength;
};

// The video-ROM control method (offset, length) -> buffer, run natively: it returns the image's
// bytes from the offset, fewer at the end of the image and none past it. Each call leaves an
// "acpi" trace line.
class RomImageMethod {
public:
    RomImageMethod(std::string path, RomImageBehaviour behaviour, Trace& trace);

    AcpiStatus operator()(const AcpiObjectList& arguments, AcpiBuffer* result) const;

private:
    AcpiStatus Serve(std::uint64_t offset, std::uint64_t length, AcpiBuffer* result) const;

    std::string m_path;
    RomImageBehaviour m_behaviour;
    Trace& m_trace;
};

}  // namespace pravik::sim
