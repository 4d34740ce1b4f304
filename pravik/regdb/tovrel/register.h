#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "pravik/regdb/tovrel/ar_base_object.h"
#include "pravik/regdb/tovrel/field.h"
#include "pravik/regdb/tovrel/offset.h"

// One register: its instances (offsets in address spaces) and its fields, in file order.
// References returned by the make-new operations stay valid until the next one is made.
class cREGISTER : public cAR_BASE_OBJECT_CLASS {
public:
    static constexpr std::uint32_t kReadable = 0x1;
    static constexpr std::uint32_t kWritable = 0x2;
    static constexpr std::uint32_t kOverlap = 0x4000000;

    cREGISTER() = default;
    cREGISTER(const cREGISTER&) = delete;
    cREGISTER& operator=(const cREGISTER&) = delete;

    // Stores the width; false (with the message) when it is not a whole number of bytes.
    bool setWidth(std::uint32_t bits);
    std::uint32_t countOffsets() const { return static_cast<std::uint32_t>(offsets.size()); }

    cOFFSET& getNewOffsetObject();
    cFIELD& getNewFieldObject();
    void reserveFields(std::size_t count) { fields.reserve(count); }
    // Drops the spare room of the lists once the register is complete.
    void shrinkToFit();

    const std::vector<cOFFSET>& getOffsets() const { return offsets; }
    const std::vector<cFIELD>& getFields() const { return fields; }
    // First field with exactly this name, or null.
    const cFIELD* findField(std::string_view fieldName) const;

    std::uint32_t width = 0;
    std::uint32_t flags = 0;

private:
    std::vector<cOFFSET> offsets;
    std::vector<cFIELD> fields;
};
