#pragma once

#include <cstdint>

#include "pravik/families/shared/mc/mc_register_catalogue.h"

// The register-access operations of a memory-controller control over its register catalogue,
// for the controls whose rows match whatever flag the caller gives (RegOffToName and ReadRegList
// see every row) and whose register-list writes have no follow-up. Base is the family's control
// interface; the family gives its catalogue.
template <class Base>
class CCatalogueMcOperations : public Base {
public:
    using Base::Base;

    bool ReadReg(std::uint32_t offset, std::uint32_t* value) override
    {
        return Catalogue().ReadReg(offset, value);
    }
    bool WriteReg(std::uint32_t offset, std::uint32_t value) override
    {
        return Catalogue().WriteReg(offset, value);
    }
    bool RegOffToName(std::uint32_t offset, std::uint32_t selector, std::uint32_t /*flag*/,
                      char* name) override
    {
        return Catalogue().RegOffToName(offset, selector, 1, name);
    }
    bool RegNameToOff(const char* name, std::uint32_t* offset) override
    {
        return Catalogue().RegNameToOff(name, offset);
    }
    bool GetRegList(std::uint32_t* offsets, std::uint32_t* selectors, std::uint32_t includeAll,
                    std::uint32_t* count) override
    {
        return Catalogue().GetRegList(offsets, selectors, includeAll, count);
    }
    bool ReadRegList(const std::uint32_t* offsets, const std::uint32_t* selectors,
                     std::uint32_t /*flag*/, std::uint32_t* values, std::uint32_t* count) override
    {
        return Catalogue().ReadRegList(offsets, selectors, 1, values, count);
    }
    bool WriteRegList(const std::uint32_t* offsets, const std::uint32_t* selectors,
                      const std::uint32_t* values, std::uint32_t* count) override
    {
        return Catalogue().WriteRegList(offsets, selectors, values, count, [] {});
    }
    bool ReadRegGroup(std::uint32_t offset, std::uint32_t* offsets, std::uint32_t* selectors,
                      std::uint32_t includeAll, std::uint32_t* values,
                      std::uint32_t* count) override
    {
        return Catalogue().ReadRegGroup(offset, offsets, selectors, includeAll, values, count);
    }
    bool WriteRegGroup(std::uint32_t offset, std::uint32_t value, std::uint32_t* offsets,
                       std::uint32_t* selectors, std::uint32_t includeAll,
                       std::uint32_t* count) override
    {
        return Catalogue().WriteRegGroup(offset, value, offsets, selectors, includeAll, count);
    }
    bool RegOffToGroupName(std::uint32_t offset, std::int32_t flag, char* name) override
    {
        return Catalogue().RegOffToGroupName(offset, flag != 0 ? 1 : 0, name);
    }
    bool RegGroupNameToOff(const char* name, std::uint32_t* offset, std::uint32_t flag) override
    {
        return Catalogue().RegGroupNameToOff(name, offset, flag);
    }

protected:
    virtual CMcRegisterCatalogue& Catalogue() = 0;
};
