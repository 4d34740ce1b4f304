#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pravik/regdb/tovrel/tovrel_string.h"

// Base of every object of a register specification: its name and where it was defined.
class cAR_BASE_OBJECT_CLASS {
public:
    static constexpr std::uint32_t kNoSourceLine = 0xCDCDCDCD;

    cAR_BASE_OBJECT_CLASS() = default;
    explicit cAR_BASE_OBJECT_CLASS(std::string_view text) : name(text) {}
    cAR_BASE_OBJECT_CLASS(const cAR_BASE_OBJECT_CLASS&) = default;
    cAR_BASE_OBJECT_CLASS& operator=(const cAR_BASE_OBJECT_CLASS&) = default;
    cAR_BASE_OBJECT_CLASS(cAR_BASE_OBJECT_CLASS&&) noexcept = default;
    cAR_BASE_OBJECT_CLASS& operator=(cAR_BASE_OBJECT_CLASS&&) noexcept = default;
    virtual ~cAR_BASE_OBJECT_CLASS() = default;

    void setName(std::string_view text) { name.set(text); }
    // The name, or null for an unnamed object.
    const char* getName() const { return name.text(); }
    std::string_view nameView() const { return name.view(); }
    bool isNamed() const { return name.isSet(); }

    // The file (shared by every object read from it) and the line that defined the object.
    void setSource(std::shared_ptr<const std::string> path, std::uint32_t line);
    void copySource(const cAR_BASE_OBJECT_CLASS& other);
    bool hasSource() const { return sourcePath != nullptr; }
    const char* getSourcePath() const { return sourcePath ? sourcePath->c_str() : nullptr; }
    std::uint32_t getSourceLine() const { return sourceLine; }

private:
    String name;
    std::shared_ptr<const std::string> sourcePath;
    std::uint32_t sourceLine = kNoSourceLine;
};
