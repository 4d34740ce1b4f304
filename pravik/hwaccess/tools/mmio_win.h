#pragma once

#include "pravik/hwaccess/mmio.h"
#include "pravik/hwaccess/tools/tools_access_object.h"

class MMIO_win : public MMIO {
public:
    // Status returned by map when the request did not go through.
    static constexpr std::uint32_t kRequestFailed = 0xFFFFFFFF;

    explicit MMIO_win(const ProcessorRecord* processor = nullptr);

    void setCPU(const ProcessorRecord* processor) override;
    // Mode 1 maps with driver flag 0, every other mode with flag 1.
    std::uint32_t map(std::uint32_t physLow, std::uint32_t physHigh, std::uint32_t length,
                      std::uint64_t* address, std::uint64_t* handle, std::uint32_t mode) override;
    // Sends the handle only.
    std::uint32_t unmap(std::uint32_t addressLow, std::uint32_t addressHigh, std::uint32_t handleLow,
                        std::uint32_t handleHigh) override;
    bool readDWord(std::uint32_t physHigh, std::uint32_t physLow, std::uint32_t* value, bool noPin) override;
    bool writeDWord(std::uint32_t physHigh, std::uint32_t physLow, std::uint32_t value, bool noPin) override;

private:
    template <typename Access>
    bool WithMappedDWord(std::uint32_t physHigh, std::uint32_t physLow, bool noPin, Access access);

    ToolsAccessObject m_access;
};
