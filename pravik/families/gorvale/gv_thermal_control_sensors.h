#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

class CDevice;

namespace pravik::gorvale {

// The die extent of a Gorvale chip, in the units of its sensor positions.
struct DieExtent {
    double xMin;
    double yMin;
    double xMax;
    double yMax;
};

// The thermal sensors' positions on the chip's die; empty for a device outside the family.
std::map<std::uint32_t, std::pair<double, double>> SensorLocationsOf(CDevice* device);
std::optional<DieExtent> DieExtentOf(CDevice* device);

}  // namespace pravik::gorvale
