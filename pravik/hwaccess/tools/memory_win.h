#pragma once

#include "pravik/hwaccess/memory.h"
#include "pravik/hwaccess/tools/tools_access_object.h"

class memory_win : public memory {
public:
    explicit memory_win(const ProcessorRecord* processor = nullptr);

    void setCPU(const ProcessorRecord* processor) override;
    bool read(std::uint32_t high, std::uint32_t low, std::uint8_t* buffer, std::uint32_t length,
              bool noPin) override;
    bool write(std::uint32_t high, std::uint32_t low, const std::uint8_t* buffer, std::uint32_t length,
               bool noPin) override;
    bool searchMemory(std::int32_t start, std::uint32_t rangeLength, const std::uint8_t* pattern,
                      std::uint32_t patternLength, std::uint32_t step, std::uint8_t* out,
                      std::uint32_t outLength, std::uint32_t* found, bool noPin) override;

private:
    ToolsAccessObject m_access;
};
