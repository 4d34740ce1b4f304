/*
 * Breaks bulk accesses into one-byte ones at rising offsets, so a model that reacts to accesses
 * reacts once for each byte.
 */
#include "pravik/platform/sim/model.h"

namespace pravik::sim {

void Model::ReadBytes(std::uint64_t offset, std::span<std::uint8_t> out)
{
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<std::uint8_t>(Read(offset + i, 1));
    }
}

void Model::WriteBytes(std::uint64_t offset, std::span<const std::uint8_t> in)
{
    for (std::size_t i = 0; i < in.size(); ++i) {
        Write(offset + i, 1, in[i]);
    }
}

}  // namespace pravik::sim
