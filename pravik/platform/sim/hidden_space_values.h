#pragma once

#include <cstdint>
#include <optional>

namespace pravik::sim {

class ModelParams;
class RoutedSpace;

// The fuse words of a controller's space, first to last address (both included).
struct FuseWordRange {
    std::uint32_t first;
    std::uint32_t last;
};

// Throws MachineError for a start value of the parameter key ({address: value} of the space's
// plain words) that the space's routes would hide: at a word a route wholly serves, or setting
// bits a route shows in place of the plain ones. The error names a fuse word as one.
void RefuseHiddenSpaceValues(ModelParams& params, const char* key, const RoutedSpace& space,
                             std::optional<FuseWordRange> fuses = std::nullopt);

}  // namespace pravik::sim
