#pragma once

#include <cstdint>

#include "pravik/regdb/tovrel/ar_base_object.h"
#include "pravik/regdb/tovrel/pool_text.h"

class cREGISTER;

// One instance of a register in one address space; named after its register.
class cOFFSET : public cAR_BASE_OBJECT_CLASS {
public:
    void setRegister(cREGISTER* owner);
    cREGISTER* getRegister() const { return owner; }
    // Last byte of the instance: offset + width in bytes - 1; 0 without a register.
    std::uint32_t getEndOffset() const;

    // The offset first: it fills the room at the end of the base.
    std::uint32_t offset = 0;
    PoolText spaceName;

private:
    cREGISTER* owner = nullptr;
};
