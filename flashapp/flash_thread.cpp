#include "flashapp/flash_thread.h"

CFlashThread::CFlashThread(QObject* parent, CPellowFlash* pellowFlash,
                           std::atomic<std::uint32_t>* sharedPercent, std::uint32_t flashAddress,
                           std::uint32_t byteCount)
    : QThread(parent),
      flash(pellowFlash),
      percent(sharedPercent),
      address(flashAddress),
      count(byteCount)
{
}
