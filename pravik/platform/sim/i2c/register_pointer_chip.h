#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "pravik/platform/sim/i2c/i2c_chip.h"

namespace pravik::sim {

struct ChipSetup;

// An I2C slave with 256 byte registers behind a register pointer, the way most sensors and
// regulators work: the first byte of a write sets the pointer, the bytes after it are written
// from there on; a read returns bytes from the pointer on. The pointer moves on by one per
// byte and wraps at 256. Machine files name it "register_pointer", with "registers"
// ({register: byte}) the values it holds at start.
//
// Chips whose registers behave build on it: they read and write their registers through the
// two hooks, which hold plain bytes here.
class RegisterPointerChip : public I2CChip {
public:
    explicit RegisterPointerChip(const ChipSetup& setup);

    bool Start(bool read) override;
    bool WriteByte(std::uint8_t value) override;
    std::uint8_t ReadByte() override;
    void Stop() override;

    std::uint8_t Register(std::uint8_t index) const { return registers[index]; }
    void SetRegister(std::uint8_t index, std::uint8_t value) { registers[index] = value; }
    std::uint8_t Pointer() const { return pointer; }

protected:
    // fields: every field the machine-file entry may have ("chip", "address", "registers" and
    // the derived chip's own).
    RegisterPointerChip(const ChipSetup& setup, std::initializer_list<const char*> fields);
    // defaults: {register, value} the chip holds at power-on, before the machine file's.
    RegisterPointerChip(const ChipSetup& setup, std::initializer_list<const char*> fields,
                        std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> defaults);

    virtual std::uint8_t ReadRegister(std::uint8_t index) { return registers[index]; }
    virtual void WriteRegister(std::uint8_t index, std::uint8_t value) { registers[index] = value; }

private:
    std::array<std::uint8_t, 256> registers{};
    std::uint8_t pointer = 0;
    bool pointerPending = false;
};

}  // namespace pravik::sim
