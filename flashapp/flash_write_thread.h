#pragma once

#include "flashapp/flash_thread.h"

// Programs count bytes from the source at the flash address, page by page.
class CFlashWriteThread : public CFlashThread {
    Q_OBJECT
public:
    CFlashWriteThread(QObject* parent, CPellowFlash* flash, std::atomic<std::uint32_t>* percent,
                      const std::uint8_t* source, std::uint32_t address, std::uint32_t count);

protected:
    void run() override;

private:
    const std::uint8_t* source;
};
