/*
 * Turns accesses to one address range into register accesses in another model. Read() and Write()
 * sort an access in the same order: the index/data pair first, then the mirror if it is enabled;
 * what fits neither reads all ones or is dropped. Both routes end in the same TargetSpace, which
 * finds the register space and passes on the path name.
 */
#include "pravik/platform/sim/index_data_pair_model.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/sim/model_registry.h"
#include "pravik/platform/sim/register_space.h"

namespace pravik::sim {

namespace {

const ModelRegistration<IndexDataPairModel> kRegistration("index_data_pair");

constexpr std::uint64_t kU64 = ~std::uint64_t{0};
// The highest aligned offset that fits 32 bits; offsets checked against it can be narrowed without
// loss.
constexpr std::uint64_t kLastDword = 0xFFFFFFFC;

}  // namespace

IndexDataPairModel::Params IndexDataPairModel::ParamsOf(const ModelSetup& setup)
{
    const std::string where = setup.where + ".params";
    CheckObject(setup.params, where, {"target", "index", "data", "path", "mirror"});
    if (!setup.params.contains("target")) {
        throw MachineError(where + ".target: the address of the register space is needed");
    }
    Params params;
    params.target = NumberAt(setup.params["target"], where + ".target", kU64);
    // The last offset at which a whole dword still fits: 0xFC for a range of 0x100 bytes.
    const std::uint64_t last = std::min(setup.size - 4, kLastDword);
    params.layout.index =
        static_cast<std::uint32_t>(NumberOr(setup.params, "index", where, last, 0));
    params.layout.data = static_cast<std::uint32_t>(NumberOr(setup.params, "data", where, last, 4));
    params.path = TextOr(setup.params, "path", where, "io_pair");
    params.mirror = BoolOr(setup.params, "mirror", where, false);
    if (params.layout.index == params.layout.data) {
        throw MachineError(where + ": index and data registers at the same offset");
    }
    return params;
}

IndexDataPairModel::TargetSpace::TargetSpace(Machine& owner, std::uint64_t target,
                                             std::string pathName)
    : machine(owner), address(target), path(std::move(pathName))
{
}

// Only a successful lookup is kept. While no register space is found, each access looks again,
// reads return all ones and writes are lost.
RegisterSpace* IndexDataPairModel::TargetSpace::Target()
{
    if (space == nullptr) {
        space = FindModel<RegisterSpace>(machine, address);
    }
    return space;
}

std::uint32_t IndexDataPairModel::TargetSpace::Read(std::uint32_t offset)
{
    RegisterSpace* registers = Target();
    return registers != nullptr ? registers->ReadRegister(offset, path.c_str()) : 0xFFFFFFFFu;
}

void IndexDataPairModel::TargetSpace::Write(std::uint32_t offset, std::uint32_t value)
{
    if (RegisterSpace* registers = Target()) {
        registers->WriteRegister(offset, value, path.c_str());
    }
}

// Delegates so that the parameters are parsed once and checked before any member is built.
IndexDataPairModel::IndexDataPairModel(const ModelSetup& setup)
    : IndexDataPairModel(setup.machine, ParamsOf(setup))
{
}

IndexDataPairModel::IndexDataPairModel(Machine& machine, const Params& params)
    : target(machine, params.target, params.path), pair(params.layout), mirror(params.mirror)
{
    pair.AddSpace(0, target);
}

// The bound is tested before the narrowing cast; without it offset 0x100000000 would become 0 and
// could pass for a register of the pair.
bool IndexDataPairModel::IsPairAccess(std::uint64_t offset, unsigned width) const
{
    return width == 4 && offset <= kLastDword && pair.Serves(static_cast<std::uint32_t>(offset));
}

// The pair's own offsets pass this test too, so callers must try IsPairAccess() first; otherwise
// the mirror would take over the index and data registers.
bool IndexDataPairModel::IsMirrorAccess(std::uint64_t offset, unsigned width) const
{
    return mirror && width == 4 && offset % 4 == 0 && offset <= kLastDword;
}

std::uint64_t IndexDataPairModel::Read(std::uint64_t offset, unsigned width)
{
    if (IsPairAccess(offset, width)) {
        return pair.Read(static_cast<std::uint32_t>(offset));
    }
    if (IsMirrorAccess(offset, width)) {
        return target.Read(static_cast<std::uint32_t>(offset));
    }
    // All ones in the access width: 0xFF for one byte, 0xFFFF for two. Eight bytes are handled
    // apart because shifting a 64-bit value by 64 is undefined.
    return width >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * width)) - 1;
}

void IndexDataPairModel::Write(std::uint64_t offset, unsigned width, std::uint64_t value)
{
    if (IsPairAccess(offset, width)) {
        pair.Write(static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(value));
    } else if (IsMirrorAccess(offset, width)) {
        target.Write(static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(value));
    }
}

}  // namespace pravik::sim
