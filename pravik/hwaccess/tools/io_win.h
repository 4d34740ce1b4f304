#pragma once

#include "pravik/hwaccess/io.h"
#include "pravik/hwaccess/tools/tools_access_object.h"

class IO_win : public IO {
public:
    explicit IO_win(const ProcessorRecord* processor = nullptr);

    void setCPU(const ProcessorRecord* processor) override;
    bool readByte(std::uint16_t port, std::uint8_t* value, bool noPin) override;
    bool writeByte(std::uint16_t port, std::uint8_t value, bool noPin) override;
    bool readWord(std::uint16_t port, std::uint16_t* value, bool noPin) override;
    bool writeWord(std::uint16_t port, std::uint16_t value, bool noPin) override;
    bool readDWord(std::uint16_t port, std::uint32_t* value, bool noPin) override;
    bool writeDWord(std::uint16_t port, std::uint32_t value, bool noPin) override;

private:
    template <typename T>
    bool Read(std::uint16_t port, T* value, bool noPin);
    template <typename T>
    bool Write(std::uint16_t port, T value, bool noPin);

    ToolsAccessObject m_access;
};
