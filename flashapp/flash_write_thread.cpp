#include "flashapp/flash_write_thread.h"

#include "flashapp/core/pellow_flash.h"

CFlashWriteThread::CFlashWriteThread(QObject* parent, CPellowFlash* pellowFlash,
                                     std::atomic<std::uint32_t>* sharedPercent,
                                     const std::uint8_t* writeSource, std::uint32_t flashAddress,
                                     std::uint32_t byteCount)
    : CFlashThread(parent, pellowFlash, sharedPercent, flashAddress, byteCount),
      source(writeSource)
{
}

void CFlashWriteThread::run()
{
    succeeded = flash->WriteFlashPages(source, address, count, *percent);
}
