#pragma once

#include <atomic>
#include <cstdint>

#include <QThread>

class CPellowFlash;

// A worker that runs one paged flash transfer; its result is read after the thread ended.
class CFlashThread : public QThread {
    Q_OBJECT
public:
    CFlashThread(QObject* parent, CPellowFlash* flash, std::atomic<std::uint32_t>* percent,
                 std::uint32_t address, std::uint32_t count);

    bool Succeeded() const { return succeeded; }

protected:
    CPellowFlash* flash;
    std::atomic<std::uint32_t>* percent;
    std::uint32_t address;
    std::uint32_t count;
    bool succeeded = false;
};
