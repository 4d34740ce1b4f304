#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "pravik/regdb/ro_capture_control.h"

// The ring-oscillator capture of the Borrak chip, and the base of the other Gorvale chips'
// (Quarn, Lumet, Ostrel; Ziben has none). The chips differ only in data: their definition
// files, the middle of the JTAG set-up and the shape of the counter chain. The RO instance
// file gives each instance's bits in the chain; the 30-bit instances are the counters. The
// log lines of the shared operations name CGVROCaptureControl on every chip.
class CGVROCaptureControl : public CROCaptureControl {
public:
    static constexpr std::uint32_t kROSTypes = 16;

    struct JtagPair {
        std::uint32_t data;
        std::uint32_t command;
    };

    // What a chip's capture has of its own.
    struct Chip {
        const char* className;
        const char* rosTypeFile;
        const char* roInstanceFile;
        std::span<const JtagPair> middle;  // the set-up between the opening and closing sections
        // The closing section's selections: the data word of the pair before each, and the
        // command that sends ROS_SETUP_VAR1 and ROS_SETUP_VAR2.
        JtagPair firstSelection;
        JtagPair secondSelection;
        std::uint32_t counterWords;  // 24 bits each
        bool dataBeforeEveryWord;    // else once, before the first counter word
        bool dataBeforeLastWord;
        std::uint32_t lastCommand;
        std::uint32_t lastWordFirstBit;
    };

    explicit CGVROCaptureControl(CGraphicsDevice* device);

    // The RO count of a configuration of the type at the position; 0 and false for a pair the
    // table does not have.
    static bool GetROSConfigROCount(std::uint32_t position, std::uint32_t configId,
                                    std::uint32_t* roCount);

    bool GetROSInstanceConfigCount(std::uint32_t position, std::uint32_t* count) override;
    bool GetROSInstanceConfigName(std::uint32_t position, std::uint32_t configId,
                                  std::string& name) override;
    bool GetROSInstanceConfig(std::uint32_t position, std::uint32_t* configId,
                              std::uint32_t* roCount) override;
    bool SetROSInstanceConfig(std::uint32_t position, std::uint32_t configId) override;
    bool Initialize() override;
    bool PrepareForRODataRead(std::int32_t id, std::uint32_t configId,
                              std::uint32_t enCount) override;
    bool ReadROData() override;
    void MapBitsToTiles() override;

protected:
    CGVROCaptureControl(CGraphicsDevice* device, const Chip& chip);

private:
    // The type at the position of the 16 configured ones and the loaded list, or false with the
    // operation's out-of-range line.
    bool CheckConfiguredType(std::uint32_t position, const char* operation);
    // A word of the chain read after its command, with the chip's Debug line.
    std::uint32_t ReadChainWord(const std::string& label);
    void WriteData(std::uint32_t data);
    void WriteCommand(std::uint32_t command);

    const Chip& m_chip;
};

class CGVQuarnROCaptureControl : public CGVROCaptureControl {
public:
    explicit CGVQuarnROCaptureControl(CGraphicsDevice* device);
};

class CGVLumetROCaptureControl : public CGVROCaptureControl {
public:
    explicit CGVLumetROCaptureControl(CGraphicsDevice* device);
};

class CGVOstrelROCaptureControl : public CGVROCaptureControl {
public:
    explicit CGVOstrelROCaptureControl(CGraphicsDevice* device);
};
