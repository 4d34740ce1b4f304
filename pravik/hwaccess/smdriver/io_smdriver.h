#pragma once

#include "pravik/hwaccess/io.h"

class CSMDriverServices;

// Port I/O over the low-level driver; the calling thread is never pinned.
class IO_smdriver : public IO {
public:
    explicit IO_smdriver(CSMDriverServices* services);

    // The processor is not used: no request is bound to one.
    void setCPU(const ProcessorRecord* processor) override;
    bool readByte(std::uint16_t port, std::uint8_t* value, bool noPin) override;
    bool writeByte(std::uint16_t port, std::uint8_t value, bool noPin) override;
    bool readWord(std::uint16_t port, std::uint16_t* value, bool noPin) override;
    bool writeWord(std::uint16_t port, std::uint16_t value, bool noPin) override;
    bool readDWord(std::uint16_t port, std::uint32_t* value, bool noPin) override;
    bool writeDWord(std::uint16_t port, std::uint32_t value, bool noPin) override;

private:
    CSMDriverServices* m_pServices;
};
