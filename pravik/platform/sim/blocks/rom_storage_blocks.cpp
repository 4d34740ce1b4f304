/*
 * Reads two optional parameters and adds a block to the GPU model for each storage device they
 * describe. The flash is created before its controller, which works on it by reference, and stays
 * owned by this object; the controller and the pads are only pointed to here. A parameter that is
 * absent leaves its pointers null.
 */
#include "pravik/platform/sim/blocks/rom_storage_blocks.h"

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/gpu_register_model.h"
#include "pravik/platform/sim/i2c/bit_banged_i2c.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

const SerialFlashController::Layout kRomController = {
    Byte(1414), Byte(1415), Byte(1416), Byte(1417), 64, Byte(42), Byte(43)};

constexpr std::uint32_t kFirstDdcData = 8081;
constexpr std::uint32_t kDdcStride = 4;
constexpr std::uint32_t kSclPad = 0;
constexpr std::uint32_t kSdaPad = 8;
constexpr std::uint64_t kDdcAccessTicks = 10;

}  // namespace

RomStorageBlocks::RomStorageBlocks(GpuRegisterModel& model, Machine& machine)
{
    ModelParams& params = model.Params();
    if (const nlohmann::json* flash = params.Take("rom_flash")) {
        const std::string field = params.Field("rom_flash");
        // The controller drives the flash on a fixed set of pads, so a description that names its
        // own is refused rather than ignored.
        if (flash->is_object() && flash->contains("pads")) {
            throw MachineError(field + ".pads: the ROM controller chooses the flash's pads");
        }
        m_flash =
            SpiFlash::FromDescription(*flash, field, machine.Clock(), machine.GetTrace(), "rom");
        m_controller = &model.AddBlock<SerialFlashController>(kRomController, *m_flash);
    }
    for (const auto& [key, line] : params.Object("ddc_storage").items()) {
        const std::string field = params.Field("ddc_storage") + "." + key;
        const auto index = static_cast<std::uint32_t>(NumberAt(key, field, kDdcLines - 1));
        const std::uint32_t data = kFirstDdcData + kDdcStride * index;
        GpioPads& pads = model.AddOverlay<GpioPads>(
            GpioPads::Layout{Byte(data), Byte(data + 2), 0, kDdcAccessTicks, Byte(data + 1)},
            machine.Clock());
        // The description is const, so the pad numbers go into a copy, where they replace any that
        // it gave. A value that is no object is passed on as it stands.
        nlohmann::json bus = line;
        if (bus.is_object()) {
            bus["scl"] = kSclPad;
            bus["sda"] = kSdaPad;
        }
        pads.Attach(BitBangedI2C::FromDescription(machine, bus, field, "ddc" + key));
        m_ddcLines[index] = &pads;
    }
}

}  // namespace pravik::sim
