#pragma once

#include <cstdint>

#include "pravik/device/register_bits.h"

// A field of a memory-controller register, named once beside its register in the registers_*
// headers, and the reads and writes of a register value through it.
namespace pravik::mc {

// The field record and its operations, which a source takes at once with
// `using namespace pravik::mc::fields;`.
inline namespace fields {

using ::Bits;

// Bits shift to shift + length - 1 of the register at dword index reg; a length of 32 is the
// whole register.
struct RegField {
    std::uint32_t reg;
    unsigned shift;
    unsigned length;
};

constexpr unsigned HighBit(RegField field)
{
    return field.shift + field.length - 1;
}

// The field of a register value, shifted down.
constexpr std::uint32_t FieldOf(std::uint32_t value, RegField field)
{
    return ::Bits(value, HighBit(field), field.shift);
}

constexpr bool IsSet(std::uint32_t value, RegField field)
{
    return FieldOf(value, field) != 0;
}

// The register value with the field replaced by part (its bits beyond the field dropped).
constexpr std::uint32_t WithField(std::uint32_t value, RegField field, std::uint32_t part)
{
    return ::WithBits(value, HighBit(field), field.shift, part);
}

// The field's bits in their place in the register.
constexpr std::uint32_t MaskOf(RegField field)
{
    return WithField(0, field, 0xFFFFFFFF);
}

// part in the field's place, alone.
constexpr std::uint32_t InField(RegField field, std::uint32_t part)
{
    return WithField(0, field, part);
}

// The index-th of fields of one width side by side in a register, the first of them first.
constexpr RegField Nth(RegField first, unsigned index)
{
    return {first.reg, first.shift + index * first.length, first.length};
}

// The field at the same place in another register laid out alike.
constexpr RegField SameFieldOf(std::uint32_t reg, RegField field)
{
    return {reg, field.shift, field.length};
}

}  // namespace fields

}  // namespace pravik::mc
