#include "pravik/regdb/tovrel/block.h"

#include "pravik/regdb/tovrel/text_pool.h"

cREGISTER& cBLOCK::getNewRegisterObject()
{
    cREGISTER& reg = pool->make<cREGISTER>(*pool);
    registers.push_back(&reg);
    return reg;
}

const cREGISTER* cBLOCK::findRegister(std::string_view registerName) const
{
    for (const cREGISTER* reg : registers) {
        if (reg->isNamed() && reg->nameView() == registerName) {
            return reg;
        }
    }
    return nullptr;
}

const cFIELD* cBLOCK::findIndex(std::string_view indirectSpace) const
{
    return findIndirectField(cFIELD::kIndex, indirectSpace);
}

const cFIELD* cBLOCK::findData(std::string_view indirectSpace) const
{
    return findIndirectField(cFIELD::kData, indirectSpace);
}

const cFIELD* cBLOCK::findIndirectField(std::uint32_t kind, std::string_view indirectSpace) const
{
    for (const cREGISTER* reg : registers) {
        for (const cFIELD& field : reg->getFields()) {
            if (field.kind != kind) {
                continue;
            }
            if (!field.indirectSpaceName.isSet()) {
                return nullptr;
            }
            if (field.indirectSpaceName.view() == indirectSpace) {
                return &field;
            }
        }
    }
    return nullptr;
}
