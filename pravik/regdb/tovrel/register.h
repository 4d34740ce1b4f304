#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "pravik/regdb/tovrel/ar_base_object.h"
#include "pravik/regdb/tovrel/field.h"
#include "pravik/regdb/tovrel/offset.h"

class TextPool;

// One register: its instances (offsets in address spaces) and its fields, in file order. Its
// texts live in the pool it was made with (the chip's). References returned by the make-new
// operations stay valid until the next one is made or the fields are replaced.
class cREGISTER : public cAR_BASE_OBJECT_CLASS {
public:
    static constexpr std::uint32_t kReadable = 0x1;
    static constexpr std::uint32_t kWritable = 0x2;
    static constexpr std::uint32_t kOverlap = 0x4000000;

    explicit cREGISTER(TextPool& textPool) : pool(&textPool) {}
    cREGISTER(const cREGISTER&) = delete;
    cREGISTER& operator=(const cREGISTER&) = delete;

    TextPool& texts() const { return *pool; }

    // Stores the width; false (with the message) when it is not a whole number of bytes.
    bool setWidth(std::uint32_t bits);
    std::uint32_t countOffsets() const { return static_cast<std::uint32_t>(offsets.size()); }

    cOFFSET& getNewOffsetObject();
    cFIELD& getNewFieldObject();
    // Takes the fields read for this register in one exactly sized list; built is left empty
    // for the next register.
    void setFields(std::vector<cFIELD>& built);

    const std::vector<cOFFSET>& getOffsets() const { return offsets; }
    const std::vector<cFIELD>& getFields() const { return fields; }
    // First field with exactly this name, or null.
    const cFIELD* findField(std::string_view fieldName) const;

    std::uint32_t width = 0;
    std::uint32_t flags = 0;

private:
    TextPool* pool;
    std::vector<cOFFSET> offsets;
    std::vector<cFIELD> fields;
};
