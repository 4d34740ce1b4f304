#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pravik/regdb/tovrel/pool_text.h"

// Base of every object of a register specification: its name and where it was defined. The
// name is a text of the chip's pool and the path one that the pool keeps, so the object owns
// nothing and copies for free.
class cAR_BASE_OBJECT_CLASS {
public:
    static constexpr std::uint32_t kNoSourceLine = 0xCDCDCDCD;

    cAR_BASE_OBJECT_CLASS() = default;
    explicit cAR_BASE_OBJECT_CLASS(PoolText text) : name(text) {}

    void setName(PoolText text) { name = text; }
    // The name, or null for an unnamed object.
    const char* getName() const { return name.text(); }
    std::string_view nameView() const { return name.view(); }
    PoolText nameText() const { return name; }
    bool isNamed() const { return name.isSet(); }

    // The file and the line that defined the object. The path must outlive the object: the
    // readers keep it in the chip's pool (TextPool::keepPath) before they stamp.
    void setSource(const std::shared_ptr<const std::string>& path, std::uint32_t line)
    {
        sourcePath = path.get();
        sourceLine = line;
    }
    void copySource(const cAR_BASE_OBJECT_CLASS& other)
    {
        sourcePath = other.sourcePath;
        sourceLine = other.sourceLine;
    }
    bool hasSource() const { return sourcePath != nullptr; }
    const char* getSourcePath() const { return sourcePath ? sourcePath->c_str() : nullptr; }
    std::uint32_t getSourceLine() const { return sourceLine; }

protected:
    // Objects are never deleted through the base, so it needs no virtual destructor.
    ~cAR_BASE_OBJECT_CLASS() = default;
    cAR_BASE_OBJECT_CLASS(const cAR_BASE_OBJECT_CLASS&) = default;
    cAR_BASE_OBJECT_CLASS& operator=(const cAR_BASE_OBJECT_CLASS&) = default;

private:
    PoolText name;
    const std::string* sourcePath = nullptr;
    std::uint32_t sourceLine = kNoSourceLine;
};
