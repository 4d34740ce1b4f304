/*
 * Turns bus bytes into register accesses: Start arms the pointer byte for a write, and the bytes
 * that follow go through the virtual hooks, which derived chips override. Register and SetRegister
 * reach the stored bytes directly, past the hooks.
 */
#include "pravik/platform/sim/i2c/register_pointer_chip.h"

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"

namespace pravik::sim {

namespace {

const ChipRegistration<RegisterPointerChip> kRegistration("register_pointer");

constexpr std::uint64_t kU8 = 0xFF;

}  // namespace

RegisterPointerChip::RegisterPointerChip(const ChipSetup& setup)
    : RegisterPointerChip(setup, {"chip", "address", "registers"})
{
}

RegisterPointerChip::RegisterPointerChip(const ChipSetup& setup,
                                         std::initializer_list<const char*> fields)
    : RegisterPointerChip(setup, fields, {})
{
}

RegisterPointerChip::RegisterPointerChip(
    const ChipSetup& setup, std::initializer_list<const char*> fields,
    std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> defaults)
{
    // Defaults go in first so that the machine file's registers overwrite them. SetRegister is not
    // virtual, so a derived chip's WriteRegister does not see these start values.
    for (const auto& [index, value] : defaults) {
        SetRegister(index, value);
    }
    CheckObject(setup.description, setup.where, fields);
    for (const auto& [key, value] : ObjectOr(setup.description, "registers", setup.where).items()) {
        const std::string field = setup.where + ".registers." + key;
        SetRegister(static_cast<std::uint8_t>(NumberAt(key, field, kU8)), static_cast<std::uint8_t>(NumberAt(value, field, kU8)));
    }
}

bool RegisterPointerChip::Start(bool read)
{
    // A read leaves the pointer where it was, so a one-byte write followed by a read START selects
    // the register to read.
    pointerPending = !read;
    return true;
}

bool RegisterPointerChip::WriteByte(std::uint8_t value)
{
    if (pointerPending) {
        pointer = value;
        pointerPending = false;
        return true;
    }
    // The 8-bit pointer wraps from 255 to 0, and has already moved on when the hook runs.
    WriteRegister(pointer++, value);
    return true;
}

std::uint8_t RegisterPointerChip::ReadByte()
{
    return ReadRegister(pointer++);
}

void RegisterPointerChip::Stop()
{
    pointerPending = false;
}

}  // namespace pravik::sim
