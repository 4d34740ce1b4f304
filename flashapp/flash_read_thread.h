#pragma once

#include "flashapp/flash_thread.h"

// Reads count bytes from the flash address into the destination, page by page.
class CFlashReadThread : public CFlashThread {
    Q_OBJECT
public:
    CFlashReadThread(QObject* parent, CPellowFlash* flash, std::atomic<std::uint32_t>* percent,
                     std::uint8_t* destination, std::uint32_t address, std::uint32_t count);

protected:
    void run() override;

private:
    std::uint8_t* destination;
};
