/*
 * Walks the entries of one parameter, sets each value against the bits the space's routes hide at
 * that address, and throws at the first entry that would be lost.
 */
#include "pravik/platform/sim/hidden_space_values.h"

#include <string>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/blocks/routed_space.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/sim/model_params.h"
#include "pravik/platform/trace_text.h"

namespace pravik::sim {

namespace {

constexpr std::uint64_t kU32 = 0xFFFFFFFF;

}  // namespace

void RefuseHiddenSpaceValues(ModelParams& params, const char* key, const RoutedSpace& space,
                             std::optional<FuseWordRange> fuses)
{
    const std::string field = params.Field(key);
    for (const auto& [given, value] : params.Object(key).items()) {
        const std::string where = field + "." + given;
        // The entry's key is a byte address, rounded down to its word: 0x1006 is checked as
        // 0x1004.
        const auto address = static_cast<std::uint32_t>(NumberAt(given, where, kU32) & ~3u);
        const std::uint32_t hidden = space.HiddenBits(address);
        // With hidden bits 0xFF00, the value 0x00FF passes and 0x0100 is refused. A wholly hidden
        // word is refused even for the value 0, which the mask test alone would let through.
        if (hidden != IndexedSpace::kAllBits && (hidden & NumberAt(value, where, kU32)) == 0) {
            continue;
        }
        // This picks the wording of the error; the entry is refused either way.
        const bool fuse = fuses && address >= fuses->first && address <= fuses->last;
        throw MachineError(
            where + ": " +
            platform::TraceText()
                .Hex("address", address)
                .Word(fuse ? "is a fuse word (\"fuses\")" : "is served by a block of the space")
                .Word("and would hide the value")
                .Text());
    }
}

}  // namespace pravik::sim
