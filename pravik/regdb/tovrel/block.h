#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "pravik/regdb/tovrel/ar_base_object.h"
#include "pravik/regdb/tovrel/register.h"
#include "pravik/regdb/tovrel/tovrel_string.h"

// A register block: its description and registers in file order.
class cBLOCK : public cAR_BASE_OBJECT_CLASS {
public:
    // Its registers keep their texts in the pool (the chip's).
    explicit cBLOCK(TextPool& textPool) : pool(&textPool) {}

    TextPool& texts() const { return *pool; }

    // Made in the pool; the block lists them in file order.
    cREGISTER& getNewRegisterObject();
    std::span<const cREGISTER* const> getRegisters() const { return registers; }

    // First register with exactly this name, or null.
    const cREGISTER* findRegister(std::string_view registerName) const;
    // The INDEX or DATA field that serves the named indirect space; the search ends at the
    // first field of that kind without a space name.
    const cFIELD* findIndex(std::string_view indirectSpace) const;
    const cFIELD* findData(std::string_view indirectSpace) const;

    String description;

private:
    const cFIELD* findIndirectField(std::uint32_t kind, std::string_view indirectSpace) const;

    TextPool* pool;
    std::vector<const cREGISTER*> registers;
};
