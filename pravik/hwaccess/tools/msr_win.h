#pragma once

#include "pravik/hwaccess/msr.h"
#include "pravik/hwaccess/tools/tools_access_object.h"

class MSR_win : public MSR {
public:
    explicit MSR_win(const ProcessorRecord* processor = nullptr);

    void setCPU(const ProcessorRecord* processor) override;
    bool read(std::uint32_t msr, std::uint32_t* high, std::uint32_t* low, std::uint32_t maskHigh,
              std::uint32_t maskLow, bool noPin) override;
    bool write(std::uint32_t msr, std::uint32_t high, std::uint32_t low, std::uint32_t maskHigh,
               std::uint32_t maskLow, bool noPin) override;
    bool query() override;

private:
    ToolsAccessObject m_access;
};
