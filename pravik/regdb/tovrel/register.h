#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "pravik/regdb/tovrel/ar_base_object.h"
#include "pravik/regdb/tovrel/field.h"
#include "pravik/regdb/tovrel/offset.h"

class TextPool;

// One register: its instances (offsets in address spaces) and its fields, in file order. The
// register, its lists and its texts live in the pool it was made with (the chip's); it owns
// nothing. References returned by the make-new operations stay valid until the next one is
// made or the list is replaced.
class cREGISTER : public cAR_BASE_OBJECT_CLASS {
public:
    static constexpr std::uint32_t kReadable = 0x1;
    static constexpr std::uint32_t kWritable = 0x2;
    static constexpr std::uint32_t kOverlap = 0x4000000;

    explicit cREGISTER(TextPool& textPool) : pool(&textPool) {}
    cREGISTER(const cREGISTER&) = delete;
    cREGISTER& operator=(const cREGISTER&) = delete;

    TextPool& texts() const { return *pool; }

    // Keeps a copy of the name in the pool, and its hash ignoring case for the register-name
    // index (taken while the name is at hand, so that the index reads no name again).
    void setName(std::string_view text);
    std::uint32_t nameHashNoCase() const { return nameHash; }

    // Stores the width; false (with the message) when it is not a whole number of bytes.
    bool setWidth(std::uint32_t bits);
    std::uint32_t countOffsets() const { return offsetCount; }

    // Each adds one to its list (copied into the pool one longer).
    cOFFSET& getNewOffsetObject();
    cFIELD& getNewFieldObject();
    // Take the list read for this register in one exactly sized copy in the pool.
    void setOffsets(std::span<const cOFFSET> built);
    void setFields(std::span<const cFIELD> built);

    std::span<const cOFFSET> getOffsets() const { return {offsetList, offsetCount}; }
    std::span<const cFIELD> getFields() const { return {fieldList, fieldCount}; }
    // First field with exactly this name, or null.
    const cFIELD* findField(std::string_view fieldName) const;

    std::uint32_t width = 0;
    std::uint32_t flags = 0;

private:
    std::uint32_t offsetCount = 0;
    std::uint32_t fieldCount = 0;
    std::uint32_t nameHash = 0;
    TextPool* pool;
    cOFFSET* offsetList = nullptr;
    cFIELD* fieldList = nullptr;
};
