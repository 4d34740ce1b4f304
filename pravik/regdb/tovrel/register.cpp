/*
 * Fills a register's name and lists with copies taken from its pool, and looks fields up by name.
 * A list grows by copying itself to a new place one longer, and the old copy stays in the pool as
 * long as the pool lives. The set operations copy once, so they suit lists that are already
 * complete.
 */
#include "pravik/regdb/tovrel/register.h"

#include <cstdio>
#include <memory>

#include "pravik/regdb/tovrel/name_hash.h"
#include "pravik/regdb/tovrel/text_pool.h"

namespace {

// A copy of the list in the pool with room for extra more; null for none at all.
template <typename T>
T* CopyToPool(TextPool& pool, std::span<const T> list, std::size_t extra)
{
    if (list.empty() && extra == 0) {
        return nullptr;
    }
    T* copy = pool.allocate<T>(list.size() + extra);
    // The extra slots stay unconstructed; the getNew methods build their object there with
    // placement new.
    std::uninitialized_copy(list.begin(), list.end(), copy);
    return copy;
}

}  // namespace

void cREGISTER::setName(std::string_view text)
{
    cAR_BASE_OBJECT_CLASS::setName(pool->store(text));
    nameHash = hashNameNoCase(text);
}

bool cREGISTER::setWidth(std::uint32_t bits)
{
    // Stored before the test, so a register of 12 bits fails but still has width 12.
    width = bits;
    if (bits % 8 != 0) {
        std::printf("  ERROR:  Registers must be byte-widths wide.\n");
        return false;
    }
    return true;
}

cOFFSET& cREGISTER::getNewOffsetObject()
{
    offsetList = CopyToPool(*pool, getOffsets(), 1);
    return *::new (offsetList + offsetCount++) cOFFSET();
}

cFIELD& cREGISTER::getNewFieldObject()
{
    fieldList = CopyToPool(*pool, getFields(), 1);
    return *::new (fieldList + fieldCount++) cFIELD(this);
}

void cREGISTER::setOffsets(std::span<const cOFFSET> built)
{
    offsetList = CopyToPool(*pool, built, 0);
    offsetCount = static_cast<std::uint32_t>(built.size());
}

void cREGISTER::setFields(std::span<const cFIELD> built)
{
    fieldList = CopyToPool(*pool, built, 0);
    fieldCount = static_cast<std::uint32_t>(built.size());
}

const cFIELD* cREGISTER::findField(std::string_view fieldName) const
{
    for (const cFIELD& field : getFields()) {
        if (field.isNamed() && field.nameView() == fieldName) {
            return &field;
        }
    }
    return nullptr;
}
