#pragma once

#include <array>
#include <cstdint>

class CGraphicsDevice;

// Selections, information items and miscellaneous functions of the ROM interface: data the
// library exports under these names (callers read the codes from it rather than compile them
// in), and the codes the ROM controls compare with.
#pragma GCC visibility push(default)
extern "C" {
extern const std::uint32_t ROM_SEL_BIOSSTORAGE;
extern const std::uint32_t ROM_SEL_DDCSTORAGE;
extern const std::uint32_t ROM_INFOS_CATEGORY;
extern const std::uint32_t ROM_INFOS_DEVTYPE;
extern const std::uint32_t ROM_INFOV_SIZE;
extern const std::uint32_t ROM_INFOV_MINREADSIZE;
extern const std::uint32_t ROM_INFOV_MINWRITESIZE;
extern const std::uint32_t ROM_INFOV_MINERASESIZE;
extern const std::uint32_t ROM_INFOV_ERASEREQUIRED;
extern const std::uint32_t ROM_MISC_FLASHREADID;
extern const std::uint32_t ROM_MISC_FLASHREADSTAT;
extern const std::uint32_t ROM_MISC_FLASHWRITESTAT;
}
#pragma GCC visibility pop

// One command of a serial flash: its opcode (0: the part has no such command) and the address
// and dummy bytes that follow it.
struct FlashCommand {
    std::uint8_t opcode;
    std::uint8_t addressBytes;
    std::uint8_t dummyBytes;
};

// A status pattern: the status matches when (status & mask) == value.
struct FlashStatusPattern {
    std::uint8_t mask;
    std::uint8_t value;
};

struct FlashCommandSet {
    FlashCommand readId;
    FlashCommand chipErase;
    FlashCommand sectorErase;
    FlashCommand writeEnable;
    FlashCommand writeDisable;
    FlashCommand readStatus;
    FlashCommand writeStatus;
    FlashCommand enableStatusWrite;
    FlashCommand read;
    FlashCommand program;
    FlashStatusPattern busy;
    FlashStatusPattern writeEnableLatch;
    FlashStatusPattern unprotected;
};

struct FlashPartInfo {
    const char* name;  // null ends the table
    std::uint32_t size;
    std::uint32_t pageSize;
    std::uint32_t sectorSize;
    std::uint8_t id[4];  // a zero byte matches any byte
    const FlashCommandSet* commands;
};

// The serial flash parts a board's video BIOS may sit in, in the order they are tried, ended by
// a record with a null name.
const FlashPartInfo* FlashPartTable();

// A pin of the board's general-purpose pads that software drives or reads: the register that
// holds it (a dword index, as MMRegRead32 takes it) and its bit. An I2C line's bit field carries
// the position in its low five bits and marks an inverted line with any higher bit; an SPI line
// has its own invert word.
struct BitBangLine {
    std::uint32_t reg = 0;
    std::uint32_t bit = 0;
    std::uint32_t invert = 0;
};

// The address phase of an I2C transfer: the address bytes sent before the data, with a START
// or STOP after any of them, and where each bit of the byte offset goes: offsetMap[i] is the
// address bit (bit m % 8, from the least significant, of byte m / 8) that receives offset bit
// i, or any number from count * 8 on when offset bit i is not sent.
struct I2CAddressTemplate {
    std::uint32_t count = 0;
    std::array<std::uint8_t, 16> bytes{};
    std::array<std::uint32_t, 16> startAfter{};
    std::array<std::uint32_t, 16> stopAfter{};
    std::array<std::uint32_t, 32> offsetMap{};
};

// The storage chip on a board's general-purpose pads: the serial flash that holds the video
// BIOS (selection ROM_SEL_BIOSSTORAGE, over SPI) or a small I2C EEPROM (ROM_SEL_DDCSTORAGE).
// Every clock edge and data bit is a read-modify-write of a pad register through the device.
// The base holds the bit-banged SPI transaction, the table of flash parts, part
// identification, paged read, erase and page program with status polling, and a bit-banged
// I2C master whose paged read and write fold the byte offset into the address bytes. A family
// chooses the selection, fills in the pins, units and templates, brackets hardware access with
// the begin/end hooks and answers MiscFunc. Public operations return 0 for success, 1 for
// failure.
class CRomControl {
public:
    explicit CRomControl(CGraphicsDevice* device);
    CRomControl(const CRomControl&) = default;
    CRomControl& operator=(const CRomControl&) = delete;
    virtual ~CRomControl() = default;

    virtual CRomControl* Clone() = 0;
    virtual std::uint32_t Select(std::uint32_t selection, std::uint32_t argument) = 0;
    // Writes at most size - 1 characters and a terminating zero.
    virtual std::uint32_t GetInfoStr(std::uint32_t id, char* text, std::uint32_t size);
    virtual std::uint32_t GetInfoVal(std::uint32_t id, std::uint32_t* value);
    // The length goes in as the bytes asked for and comes back as the bytes done.
    virtual std::uint32_t Read(std::uint32_t offset, std::uint32_t* length, std::uint8_t* buffer);
    virtual std::uint32_t Erase(std::uint32_t offset, std::uint32_t* length);
    virtual std::uint32_t Write(std::uint32_t offset, std::uint32_t* length,
                                const std::uint8_t* buffer);
    virtual std::uint32_t MiscFunc(std::uint32_t function, void* data) = 0;

    virtual void StartTimeout(std::uint32_t seconds);
    virtual bool IsTimedOut();

    virtual void BeginI2CAccess() = 0;
    virtual void EndI2CAccess() = 0;
    virtual void SetSCL(std::uint32_t level);
    virtual void SetSDA(std::uint32_t level);
    virtual std::uint32_t GetSCL();
    virtual std::uint32_t GetSDA();
    virtual bool RecoverI2CBus();
    virtual bool I2CStart();
    virtual bool I2CStop();
    virtual bool I2CWriteBit(std::uint32_t bit);
    virtual bool I2CReadBit(std::uint32_t* bit);
    // The number of address, write and read bytes completed.
    virtual std::uint32_t I2CTransfer(std::uint32_t addressCount, const std::uint8_t* addressBytes,
                                      const std::uint32_t* startAfter,
                                      const std::uint32_t* stopAfter, std::uint32_t writeCount,
                                      const std::uint8_t* writeBytes, std::uint32_t readCount,
                                      std::uint8_t* readBuffer);
    virtual std::uint32_t ReadI2C(std::uint32_t offset, std::uint32_t* length,
                                  std::uint8_t* buffer);
    virtual std::uint32_t WriteI2C(std::uint32_t offset, std::uint32_t* length,
                                   const std::uint8_t* buffer);

    virtual void BeginFlashAccess() = 0;
    virtual void EndFlashAccess() = 0;
    virtual void SetChipSelect(std::uint32_t level);
    virtual void SetClockLine(std::uint32_t level);
    virtual void SetDataOut(std::uint32_t level);
    virtual std::uint32_t GetDataIn();
    // The bytes moved: command, out and in bytes.
    virtual std::uint32_t SPITransfer(std::uint32_t commandLength, const std::uint8_t* command,
                                      std::uint32_t outLength, const std::uint8_t* out,
                                      std::uint32_t inLength, std::uint8_t* in);
    // The opcode, the address's low bytes big-endian, the dummy bytes; returns the length.
    virtual std::uint32_t BuildCommand(std::uint8_t* bytes, const FlashCommand* command,
                                       std::uint32_t address);
    virtual std::uint8_t ReadStatus();
    virtual void WriteStatus(std::uint8_t value);
    virtual std::uint32_t FlashExtension(std::uint32_t argument);
    virtual bool IdentifyPart();
    virtual std::uint32_t ReadFlash(std::uint32_t offset, std::uint32_t* length,
                                    std::uint8_t* buffer);
    // The whole chip for offset 0 and the part's size, else sector by sector; a length of 0
    // erases nothing.
    virtual std::uint32_t EraseFlash(std::uint32_t offset, std::uint32_t* length);
    virtual std::uint32_t WriteFlash(std::uint32_t offset, std::uint32_t* length,
                                     const std::uint8_t* buffer);

protected:
    struct I2CLines {
        BitBangLine sclOut;
        BitBangLine sdaOut;
        BitBangLine sclIn;
        BitBangLine sdaIn;
    };
    struct SPILines {
        BitBangLine chipSelect;
        BitBangLine clock;
        BitBangLine dataOut;
        BitBangLine dataIn;
    };

    CGraphicsDevice* m_pDevice;
    std::uint32_t m_selection = 0;
    std::uint32_t m_deadline = 0;
    std::uint32_t m_size = 0;
    std::uint32_t m_readUnit = 0;
    std::uint32_t m_eraseUnit = 0;
    std::uint32_t m_writeUnit = 0;
    std::array<std::uint32_t, 2> m_modes{};
    I2CLines m_i2cLines;
    std::uint32_t m_i2cDelay = 0;
    I2CAddressTemplate m_writeAddress;
    I2CAddressTemplate m_readAddress;
    std::uint32_t m_i2cDepth = 0;
    SPILines m_spiLines;
    const FlashPartInfo* m_pPart = nullptr;
    std::uint32_t m_flashDepth = 0;

private:
    void SetLine(const BitBangLine& line, std::uint32_t position, bool inverted,
                 std::uint32_t level);
    std::uint32_t GetLine(const BitBangLine& line, std::uint32_t position, bool inverted);
    void SetI2CLine(const BitBangLine& line, std::uint32_t level);
    std::uint32_t GetI2CLine(const BitBangLine& line);
    void SetSPILine(const BitBangLine& line, std::uint32_t level);
    // The delay after an I2C line change, through the device base's own delay.
    void I2CDelay();
    bool WaitForSCL();
    bool I2CWriteByte(std::uint8_t byte);
    bool I2CReadByte(std::uint8_t* byte, bool last);
    std::uint32_t I2CPaged(std::uint32_t offset, std::uint32_t* length, std::uint32_t unit,
                           const I2CAddressTemplate& address, const std::uint8_t* writeData,
                           std::uint8_t* readData);
    // Sends the command alone; the bytes sent.
    std::uint32_t SendCommand(const FlashCommand& command, std::uint32_t address = 0);
    // Polls the status while it shows busy, for at most the milliseconds; the last status.
    std::uint8_t PollWhileBusy(std::uint32_t milliseconds);
    bool Matches(std::uint8_t status, const FlashStatusPattern& pattern) const;
    // Write enable, the command, the wait; true when the part finished without error.
    bool EraseCommand(const FlashCommand& command, std::uint32_t address,
                      std::uint32_t milliseconds);
};
