#pragma once

#include <cstdint>
#include <optional>

#include "pravik/board/smbus/smbus.h"

// The SMBus host controller of the maker's southbridge on PCI bus 0, driven register by
// register through port I/O from its I/O base. Controller 0 is the primary host, 1 the second.
// Every wait is bounded: a semaphore that is never granted, a host that stays busy or never
// completes fails the operation with an Error line.
class CZebSMBUS : public CSMBUS {
public:
    // Throws std::runtime_error when bus 0 has no such southbridge or the controller has no
    // I/O base, std::out_of_range for an index other than 0 and 1.
    explicit CZebSMBUS(std::uint32_t index);

    bool SingleBlockRead(std::uint8_t command, std::uint8_t* buffer, std::uint8_t address,
                         std::uint8_t count) override;
    bool SingleBlockWrite(std::uint8_t command, const std::uint8_t* buffer, std::uint8_t address,
                          std::uint8_t count) override;
    bool BlockWrite(std::uint8_t command, const std::uint8_t* buffer, std::uint8_t address,
                    std::uint8_t count) override;
    bool BlockRead(std::uint8_t command, std::uint8_t* buffer, std::uint8_t address,
                   std::uint8_t count) override;
    bool WordDataWrite(std::uint8_t command, std::uint16_t word, std::uint8_t address) override;
    bool WordDataRead(std::uint8_t command, std::uint16_t* word, std::uint8_t address) override;
    bool ByteDataWrite(std::uint8_t command, std::uint8_t data, std::uint8_t address) override;
    bool ByteDataRead(std::uint8_t command, std::uint8_t* data, std::uint8_t address) override;
    bool ByteWrite(std::uint8_t data, std::uint8_t address) override;
    bool ByteRead(std::uint8_t* data, std::uint8_t address) override;
    bool QuickWrite(std::uint8_t address) override;
    bool QuickRead(std::uint8_t address) override;
    bool SetHostMode(std::uint8_t mode) override;
    bool SetTiming(std::uint8_t value) override;
    bool GetTiming(std::uint8_t* value) override;

    std::uint16_t GetIOBase() const { return m_IOBase; }
    // At most nine bytes, else false without a port access; reported: the count the slave
    // gave, at most n.
    bool BlockWriteChunk(std::uint8_t command, const std::uint8_t* buffer, std::uint8_t address,
                         std::uint8_t n);
    bool BlockReadChunk(std::uint8_t command, std::uint8_t* buffer, std::uint8_t address,
                        std::uint8_t n, std::uint8_t* reported);

private:
    // What one transaction writes before its protocol code and reads after it.
    struct Transaction {
        std::uint8_t protocol = 0;
        std::uint8_t address = 0;
        std::optional<std::uint8_t> command;
        std::optional<std::uint8_t> data0;
        std::optional<std::uint8_t> data1;
        const std::uint8_t* blockOut = nullptr;
        std::uint8_t blockCount = 0;
    };
    static Transaction Of(std::uint8_t protocol, std::uint8_t address,
                          std::optional<std::uint8_t> command = std::nullopt);
    // Holds the busy flag for one operation; false when another one holds it.
    class BusyScope;
    // Holds the host semaphore; released at the end of the scope.
    class SemaphoreScope;

    void FindSouthbridge();
    std::uint16_t PMBase(std::uint8_t high, std::uint8_t low) const;
    std::uint16_t ConfigBase(std::uint32_t reg) const;

    bool Flagged(const Transaction& transaction, std::uint8_t* data0, std::uint8_t* data1);
    // The skeleton of a transaction, the semaphore held by the caller.
    bool Run(const Transaction& transaction);
    bool IdleWait();
    bool WaitForCompletion();
    bool AcquireSemaphore();
    void ReleaseSemaphore();
    bool SemaphoreUsed() const { return m_bRev39 || m_bRev40 || m_bHub; }

    std::uint8_t In(std::uint16_t offset);
    void Out(std::uint16_t offset, std::uint8_t value);

    std::uint16_t m_IOBase = 0;
    std::uint32_t m_Index;
    bool m_bBusy = false;
    bool m_bRev39 = false;
    bool m_bRev40 = false;
    bool m_bHub = false;
    std::uint8_t m_DevFn = 0;
    std::uint16_t m_DeviceId = 0;
    std::uint8_t m_Revision = 0;
};
