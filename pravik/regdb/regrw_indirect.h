#pragma once

#include <cstdint>
#include <string_view>

#include "pravik/regdb/regrw.h"

// Bits start to end of one register of another space.
struct RegisterField {
    std::uint32_t offset = 0;
    std::uint32_t startBit = 0;
    std::uint32_t endBit = 0;
};

// The registers of an indirect space: the register number goes into the index field, the
// value comes from (or goes into) the data field. Bits outside both fields are kept.
class CREGRWIndirect : public CREGRW {
public:
    // The accessors are not owned; field bits are 0 to 31 with start <= end.
    CREGRWIndirect(std::string_view name, CREGRW* indexAccessor, CREGRW* dataAccessor, const RegisterField& index,
                   const RegisterField& data);

    bool Read(std::uint32_t offset, std::uint32_t* value) override;
    bool Write(std::uint32_t offset, std::uint32_t value) override;

private:
    // Reads the index register and writes it back with the offset in its field.
    bool SelectRegister(std::uint32_t offset);

    CREGRW* m_pIndex;
    CREGRW* m_pData;
    RegisterField m_Index;
    RegisterField m_Data;
};
