#pragma once

#include <cstdint>
#include <string_view>

#include "pravik/regdb/regrw.h"

// A named register space of the database served by one of the device accessors.
class CREGRWDirect : public CREGRW {
public:
    // The target is not owned; the accessor takes its kind.
    CREGRWDirect(CREGRW* target, std::string_view name);

    bool Read(std::uint32_t offset, std::uint32_t* value) override;
    bool Write(std::uint32_t offset, std::uint32_t value) override;

private:
    CREGRW* m_pTarget;
};
