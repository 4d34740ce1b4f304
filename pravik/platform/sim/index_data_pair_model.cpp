#include "pravik/platform/sim/index_data_pair_model.h"

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/address_space.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/sim/model_registry.h"
#include "pravik/platform/sim/register_space.h"

namespace pravik::sim {

namespace {

const ModelRegistration<IndexDataPairModel> kRegistration("index_data_pair");

constexpr std::uint64_t kU64 = ~std::uint64_t{0};

}  // namespace

IndexDataPairModel::IndexDataPairModel(const ModelSetup& setup)
    : machine(setup.machine)
{
    const std::string where = setup.where + ".params";
    CheckObject(setup.params, where, {"target", "index", "data", "path"});
    if (!setup.params.contains("target")) {
        throw MachineError(where + ".target: the address of the register space is needed");
    }
    target = NumberAt(setup.params["target"], where + ".target", kU64);
    indexOffset = NumberOr(setup.params, "index", where, setup.size - 4, 0);
    dataOffset = NumberOr(setup.params, "data", where, setup.size - 4, 4);
    path = TextOr(setup.params, "path", where, "io_pair");
    if (indexOffset == dataOffset) {
        throw MachineError(where + ": index and data registers at the same offset");
    }
}

RegisterSpace* IndexDataPairModel::Target()
{
    if (space == nullptr) {
        Region* region = machine.Memory().Find(target, 4);
        space = region == nullptr ? nullptr : dynamic_cast<RegisterSpace*>(region->model.get());
    }
    return space;
}

std::uint64_t IndexDataPairModel::Read(std::uint64_t offset, unsigned width)
{
    if (offset == indexOffset && width == 4) {
        return index;
    }
    RegisterSpace* registers = Target();
    if (offset == dataOffset && width == 4 && registers != nullptr) {
        return registers->ReadRegister(index, path.c_str());
    }
    return width >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * width)) - 1;
}

void IndexDataPairModel::Write(std::uint64_t offset, unsigned width, std::uint64_t value)
{
    if (width != 4) {
        return;
    }
    if (offset == indexOffset) {
        index = static_cast<std::uint32_t>(value);
        return;
    }
    RegisterSpace* registers = Target();
    if (offset == dataOffset && registers != nullptr) {
        registers->WriteRegister(index, static_cast<std::uint32_t>(value), path.c_str());
    }
}

}  // namespace pravik::sim
