#pragma once

#include <cstdint>
#include <memory>

#include "pravik/families/shared/mc/mc_field_control.h"

// One row of the Ravo memory controller's register table: its byte offset, its group (0 none)
// and its name.
struct RavoMcRegister {
    std::uint32_t offset;
    std::uint32_t group;
    const char* name;
};

// The memory-controller control of Ravo-family GPUs. It keeps no state: every value lives in
// the memory controller's registers. The pad registers come in four copies (D0_I0, D0_I1,
// D1_I0, D1_I1) per signal group, read from the D0_I0 copy and written to all four (the shared
// pad layout: GetAdj takes read adjust MADJ, QS1 and QS2). Register operations take byte
// offsets. Reports go to standard output.
class CRavoMcControl : public CMcFieldControl {
public:
    explicit CRavoMcControl(CGraphicsDevice* device);

    static constexpr std::uint32_t kRegisterCount = 135;
    static constexpr std::uint32_t kGroupCount = 26;

    std::unique_ptr<CMcControl> Clone() override;
    bool GetChannel(char* text) override;
    bool SetChannel(const char* text) override;
    bool ReadReg(std::uint32_t offset, std::uint32_t* value) override;
    bool WriteReg(std::uint32_t offset, std::uint32_t value) override;
    // Names compare without regard to case.
    bool RegOffToName(std::uint32_t offset, std::uint32_t unused1, std::uint32_t unused2,
                      char* name) override;
    bool RegNameToOff(const char* name, std::uint32_t* offset) override;
    bool GetRegList(std::uint32_t* offsets, std::uint32_t* unused1, std::uint32_t unused2,
                    std::uint32_t* count) override;
    bool ReadRegList(const std::uint32_t* offsets, const std::uint32_t* unused1,
                     std::uint32_t unused2, std::uint32_t* values, std::uint32_t* count) override;
    bool WriteRegList(const std::uint32_t* offsets, const std::uint32_t* unused,
                      const std::uint32_t* values, std::uint32_t* count) override;
    bool ReadRegGroup(std::uint32_t offset, std::uint32_t* offsets, std::uint32_t* unused1,
                      std::uint32_t unused2, std::uint32_t* values, std::uint32_t* count) override;
    bool WriteRegGroup(std::uint32_t offset, std::uint32_t value, std::uint32_t* offsets,
                       std::uint32_t* unused1, std::uint32_t unused2,
                       std::uint32_t* count) override;
    bool RegOffToGroupName(std::uint32_t offset, std::int32_t unused, char* name) override;
    bool RegGroupNameToOff(const char* name, std::uint32_t* offset, std::uint32_t unused) override;
    // The frame-buffer dword access in the interface's slots.
    std::uint32_t ReadIndirectReg(std::uint32_t address, std::uint32_t high) override;
    std::uint32_t WriteIndirectReg(std::uint32_t address, std::uint32_t high,
                                   std::uint32_t value) override;
    bool SyncMclkYclk() override;
    bool ResetAsicDll() override;
    bool Help(std::uint32_t unused) override;
    bool DisplaySettings() override;
    bool DisplayAcParams(std::uint32_t unused) override;
    bool Gddr5Functions(std::uint32_t command, std::uint32_t* value, char* text) override;
    bool MiscFunctions(std::uint32_t command, std::uint32_t* value, std::uint32_t* extra) override;

    // One dword of video memory through the index/data pair; the high half is not used.
    std::uint32_t ReadFrameBuffer32(std::uint32_t address, std::uint32_t high);
    void WriteFrameBuffer32(std::uint32_t address, std::uint32_t high, std::uint32_t value);
    // This family measures the size through GetConfig item 2: 0, nothing touched.
    std::uint32_t ProbeMemorySize() override { return 0; }
    // Configuration item 2 probes the memory through the copy engine and leaves the words it
    // wrote changed.
    std::uint32_t MeasuredSizeMb() override;
    std::uint32_t GeometrySizeMb() override;

    // The register table in its order.
    static const RavoMcRegister* RegisterTable();

protected:
    // The pad-update pulse.
    void AfterTimingChange() override;
    // The memory controller's waits sleep on the host, not on the chip's timer.
    void Wait(std::uint32_t microseconds) override;

private:
    void PulsePadUpdate();
    bool IsHalvo();

    // The configuration.
    std::uint32_t ProbeBlocks(std::uint32_t base, std::uint32_t blocks);
    void CopyDword(std::uint32_t source, std::uint32_t destination);
    bool ProgramChannelMap(std::uint32_t (&entries)[8], std::uint32_t used, std::uint32_t width);

    // The register table.
    template <class Access>
    bool AccessRegGroup(std::uint32_t offset, std::uint32_t* offsets, std::uint32_t* count,
                        Access access);
};
