#include "flashapp/flash_read_thread.h"

#include "flashapp/core/pellow_flash.h"

CFlashReadThread::CFlashReadThread(QObject* parent, CPellowFlash* pellowFlash,
                                   std::atomic<std::uint32_t>* sharedPercent,
                                   std::uint8_t* readDestination, std::uint32_t flashAddress,
                                   std::uint32_t byteCount)
    : CFlashThread(parent, pellowFlash, sharedPercent, flashAddress, byteCount),
      destination(readDestination)
{
}

void CFlashReadThread::run()
{
    succeeded = flash->ReadFlashPages(destination, address, count, *percent);
}
