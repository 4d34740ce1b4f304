#include "pravik/regdb/tovrel/block.h"

cREGISTER& cBLOCK::getNewRegisterObject()
{
    return *registers.emplace_back(std::make_unique<cREGISTER>(*pool));
}

const cREGISTER* cBLOCK::findRegister(std::string_view registerName) const
{
    for (const auto& reg : registers) {
        if (reg->isNamed() && reg->nameView() == registerName) {
            return reg.get();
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
    for (const auto& reg : registers) {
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
