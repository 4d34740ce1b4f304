#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pravik/regdb/regrw.h"
#include "pravik/regdb/register_expression.h"

class CTovrelWrapper;
struct AddressSpaceInfo;

// Evaluates register expressions against the chip's register database and the device's
// register spaces: one accessor per usable space of the database, built at construction.
class CRegisterAccess {
public:
    // Neither the wrapper nor the device accessors are owned.
    CRegisterAccess(CTovrelWrapper* wrapper, const std::vector<CREGRW*>& deviceAccessors);
    CRegisterAccess(const CRegisterAccess&) = delete;
    CRegisterAccess& operator=(const CRegisterAccess&) = delete;
    virtual ~CRegisterAccess();

    // The accessor of a space (compared in upper case); throws std::runtime_error for a
    // space without one.
    CREGRW* GetRegRW(const std::string& space);

    static bool ParseRegisterExpression(RegisterExpression& result, const std::string& expression);

    // Reads the register and returns the register or field value with its value name, or
    // writes the expression's value into the register or field.
    bool EvaluateExpression(const std::string& expression, std::uint32_t* offset, std::uint32_t* value,
                            std::string& valueName, bool* isRead);
    // Space kind, byte offset and bit range of the expression, without touching the hardware.
    bool RetrieveRegisterDetails(const std::string& expression, std::uint32_t* spaceKind, std::uint32_t* offset,
                                 std::uint32_t* startBit, std::uint32_t* endBit);
    // The database's name of a value of the expression's field.
    bool LookupFieldValueName(const std::string& expression, std::uint32_t value, std::uint32_t* valueOut,
                              std::string& valueName);

private:
    struct Bits {
        std::uint32_t start = 0;
        std::uint32_t end = 31;
    };

    void BuildRegRWList();
    CREGRW* FindDeviceAccessor(std::uint32_t kind) const;
    std::unique_ptr<CREGRW> MakeIndirectAccessor(const AddressSpaceInfo& space, CREGRW* memoryMapped);
    // The field's bits (the whole register without a field); false when the field is unknown
    // or its bits are not those of a 32-bit register.
    bool FieldBits(const std::string& space, const RegisterExpression& parsed, Bits& bits);
    // Narrows the bits by the expression's bit range; refuses bits beyond 31 or start > end.
    static bool ApplyBitRange(const RegisterExpression& parsed, const char* operation, const std::string& expression,
                              Bits& bits);
    bool Evaluate(const std::string& expression, std::uint32_t* offset, std::uint32_t* value, std::string& valueName,
                  bool* isRead);
    bool RetrieveDetails(const std::string& expression, std::uint32_t* spaceKind, std::uint32_t* offset,
                         std::uint32_t* startBit, std::uint32_t* endBit);
    bool LookupValueName(const std::string& expression, std::uint32_t value, std::uint32_t* valueOut,
                         std::string& valueName);
    // The value text of a write: hexadecimal after "0x", decimal, or a value name of the field.
    bool WriteValue(const std::string& space, const RegisterExpression& parsed, const std::string& expression,
                    std::uint32_t& value);
    std::string FieldValueName(const std::string& space, const RegisterExpression& parsed, std::uint32_t value);

    CTovrelWrapper* m_pWrapper;
    std::vector<CREGRW*> m_DeviceAccessors;
    std::vector<std::unique_ptr<CREGRW>> m_SpaceAccessors;
};
