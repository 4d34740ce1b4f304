#pragma once

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "pravik/powerstate/common/host.h"

// Display paths of the host context as the APU back ends read them for their PHYs.
namespace pravik::test {

// A display path's PHY ids and lane masks in bytes 20 to 23 of its record, and the word at
// bytes 24 to 27.
inline KIVO_DisplayEntry Path(std::int8_t primary, std::uint8_t primaryLanes, std::int8_t secondary,
                              std::uint8_t secondaryLanes, std::uint32_t word = 0)
{
    KIVO_DisplayEntry entry{};
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(primary), primaryLanes,
                                   static_cast<std::uint8_t>(secondary), secondaryLanes};
    std::memcpy(&entry.pathWords[2], bytes, sizeof bytes);
    entry.pathWords[3] = word;
    return entry;
}

// The paths as the host's display list until Clear.
class HostDisplayPaths {
public:
    void Set(KIVO_Context* host, std::vector<KIVO_DisplayEntry> list)
    {
        m_paths = std::move(list);
        host->displayList = m_paths.data();
        host->displayCount = static_cast<std::uint32_t>(m_paths.size());
    }
    static void Clear(KIVO_Context* host)
    {
        host->displayList = nullptr;
        host->displayCount = 0;
    }

private:
    std::vector<KIVO_DisplayEntry> m_paths;
};

}  // namespace pravik::test
