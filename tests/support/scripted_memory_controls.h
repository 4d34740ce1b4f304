#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/refusing_controls.h"

// Memory-controller and EDC controls whose answers a test scripts. Every operation records
// "<operation>(<arguments>)" in calls: numbers in decimal, a pointer as the value it points to
// or "null", a text in quotes. What they write through a caller's pointers they write also when
// they fail, so a test sees whether the export passes it on.
namespace pravik::test {

// The constructors come from the base, and the answer fields carry default values, so a new object
// is usable before a test changes anything. The fields are plain public members: a test may change
// one between two calls on the same object.
class CScriptedMcControl : public CRefusingMcControl {
public:
    using CRefusingMcControl::CRefusingMcControl;

    // No buffer size is passed, so the control cannot know how much room the caller has. The
    // default channel text "A1B1" takes five bytes with its terminator; a test that sets a longer
    // text needs a larger buffer at the caller.
    bool GetChannel(char* text) override;
    bool SetChannel(const char* text) override;
    bool GetAdj(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d) override;
    // The setter takes pointers just as the getter does, so an argument can be absent. The record
    // keeps the two cases apart: an absent argument shows as null, a present zero as 0.
    bool SetAdj(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d) override;
    bool GetWdly(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                 std::uint32_t* e, std::uint32_t* f, std::uint32_t* g) override;
    bool SetWdly(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                 std::uint32_t* e, std::uint32_t* f, std::uint32_t* g) override;
    bool GetTRxoffset(std::uint32_t* tx, std::uint32_t* rx, std::uint32_t* c) override;
    bool SetTRxoffset(std::uint32_t* tx, std::uint32_t* rx, std::uint32_t* c) override;
    bool GetAutocal(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* enable,
                    std::uint32_t* extra) override;
    // Only enable and extra are pointers here, so only these two can be absent. In GetAutocal the
    // first three are pointers as well, because there they carry results back.
    bool SetAutocal(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t* enable,
                    std::uint32_t* extra) override;
    bool GetRcvdc(std::uint32_t* a, std::uint32_t* b) override;
    bool SetRcvdc(std::uint32_t* a, std::uint32_t* b) override;
    bool GetDrvdc(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                  std::uint32_t* e) override;
    bool SetDrvdc(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                  std::uint32_t* e) override;
    bool GetDrv(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                std::uint32_t* e) override;
    bool SetDrv(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                std::uint32_t* e) override;
    bool GetStr(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                std::uint32_t* e) override;
    bool SetStr(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                std::uint32_t* e) override;
    bool GetTerm(std::uint32_t* a, std::uint32_t* b) override;
    bool SetTerm(std::uint32_t* a, std::uint32_t* b) override;
    bool DecodeDrv(std::uint32_t code, std::uint32_t* first, std::uint32_t* second) override;
    bool DecodeTerm(std::uint32_t code, std::uint32_t* first, std::uint32_t* second) override;
    bool ReadReg(std::uint32_t offset, std::uint32_t* value) override;
    bool WriteReg(std::uint32_t offset, std::uint32_t value) override;
    bool RegOffToName(std::uint32_t offset, std::uint32_t instance, std::uint32_t flag,
                      char* name) override;
    bool RegNameToOff(const char* name, std::uint32_t* offset) override;
    bool GetRegList(std::uint32_t* offsets, std::uint32_t* instances, std::uint32_t includeAll,
                    std::uint32_t* count) override;
    // offsets and instances are const here, so they are input and only values and count can be
    // written through. GetRegList takes the same two arrays without const.
    bool ReadRegList(const std::uint32_t* offsets, const std::uint32_t* instances,
                     std::uint32_t flag, std::uint32_t* values, std::uint32_t* count) override;
    bool WriteRegList(const std::uint32_t* offsets, const std::uint32_t* instances,
                      const std::uint32_t* values, std::uint32_t* count) override;
    bool ReadRegGroup(std::uint32_t offset, std::uint32_t* offsets, std::uint32_t* instances,
                      std::uint32_t includeAll, std::uint32_t* values,
                      std::uint32_t* count) override;
    // value stands second, before the arrays, and is a single number, whereas ReadRegGroup has an
    // array of values after includeAll. Keep this difference in mind when changing the two
    // together.
    bool WriteRegGroup(std::uint32_t offset, std::uint32_t value, std::uint32_t* offsets,
                       std::uint32_t* instances, std::uint32_t includeAll,
                       std::uint32_t* count) override;
    bool RegOffToGroupName(std::uint32_t offset, std::int32_t flag, char* name) override;
    bool RegGroupNameToOff(const char* name, std::uint32_t* offset, std::uint32_t flag) override;
    bool GetConfig(std::uint32_t item, std::uint32_t* value) override;
    bool SetConfig(std::uint32_t item, std::uint32_t value) override;
    bool SyncMclkYclk() override;
    bool ResetAsicDll() override;
    bool Help(std::uint32_t flag) override;
    bool DisplaySettings() override;
    bool DisplayAcParams(std::uint32_t value) override;
    bool GetVrefInt(std::uint32_t* dqPercent, std::uint32_t* dqOffset, std::uint32_t* qsPercent,
                    std::uint32_t* qsOffset) override;
    // The two offsets are signed here but unsigned in GetVrefInt. An offset of -1 carried over bit
    // for bit would read as 4294967295 there.
    bool SetVref(std::uint32_t mode, std::uint32_t* dqPercent, std::int32_t* dqOffset,
                 std::uint32_t* qsPercent, std::int32_t* qsOffset) override;
    bool Gddr5Functions(std::uint32_t command, std::uint32_t* value, char* text) override;
    bool MiscFunctions(std::uint32_t command, std::uint32_t* value, std::uint32_t* extra) override;
    bool GetGECC(std::uint32_t* state) override;
    bool SetGECC(std::uint32_t state) override;
    // chunkSize stands between source and destination, and all four arguments have the same type.
    // The compiler therefore accepts swapped arguments, and only the recorded order can show them.
    bool MemoryCopyDMA(std::uint32_t source, std::uint32_t chunkSize, std::uint32_t destination,
                       std::uint32_t byteCount) override;
    bool GetMCLKPLLSpreadSpectrumStatus(std::uint32_t* status) override;
    bool SetMCLKPLLSpreadSpectrumStatus(std::uint32_t status) override;
    bool GetMCLKPLLSpreadSpectrum(std::uint32_t* first, double* second) override;
    bool SetMCLKPLLSpreadSpectrum(std::uint32_t first, double second) override;

    // What every operation answers; the registers of the table are 0x100 + 4 i for i below
    // registers, and 0xDEAD is none.
    bool succeeds = true;
    // With the default of 3, the table holds 0x100, 0x104 and 0x108; 0x10C is already outside it.
    // A test that changes this number moves the end of the table, not its start.
    std::uint32_t registers = 3;
    std::uint32_t spreadSpectrumStatus = 1;
    std::string channel = "A1B1";
    // Grows in call order. No member declared here is there to empty it, so a test that wants only
    // the later calls clears it itself.
    std::vector<std::string> calls;

private:
    // Records the call and writes 100 + i into field i when it is set.
    bool Fields(const char* operation, std::initializer_list<std::uint32_t*> fields);
};

// Unlike the memory-controller class, this one declares its own constructor, since the number of
// tiles has to be given. Some name getters return a reference, so the string behind it must
// outlive the call and cannot be a local of the getter.
class CScriptedEDCControl : public CRefusingEDCControl {
public:
    // tiles MC tiles of 14 counters, 4 error-rate fields and 8 events, and two channels.
    CScriptedEDCControl(CGraphicsDevice* device, std::uint32_t tiles);

    const std::string& GetMCTileName(std::uint32_t tile) override;
    std::uint8_t GetCounterProperty(std::uint32_t tile, std::uint32_t counter) override;
    const std::string& GetCounterName(std::uint32_t tile, std::uint32_t counter) override;
    const std::string& GetCounterEventName(std::uint32_t tile, std::uint32_t counter) override;
    const std::string& GetErrorRateFieldName(std::uint32_t tile, std::uint32_t field) override;
    bool SetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t event) override;
    bool GetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t* event) override;
    bool ResetCounters(std::uint32_t tile) override;
    bool LatchCounters(std::uint32_t tile) override;
    // The count itself is the return value, so there is no bool through which a failure could be
    // told, and 0 is a count like any other.
    std::uint64_t ReadCounter(std::uint32_t tile, std::uint32_t counter) override;
    double ReadErrorRateField(std::uint32_t tile, std::uint32_t field) override;
    // The spelling is part of the interface. Because of override, changing it here without
    // changing the base does not compile.
    bool MaxTrainigTimeReset() override;
    // Answers straight from the field and adds nothing to calls, so a test cannot tell from calls
    // whether the question was asked.
    bool HasEDCHardwareCountBug() override { return countBug; }
    bool GetMaxTrainigTime(std::uint32_t* maximum, std::uint32_t* unit) override;
    std::uint32_t GetMCChannels() override { return kChannels; }
    // Returned by value, unlike GetMCTileName, so the caller owns the string and a later call
    // cannot change it.
    std::string GetMCChannelName(std::uint32_t channel) override;
    bool SetMCQualityCheckSize(std::uint32_t channel, std::uint32_t size) override;
    std::uint32_t GetMCQualityCheckSize(std::uint32_t channel) override;
    bool SetQualityCheckControl(std::uint32_t channel, std::uint32_t control) override;
    std::uint32_t GetQualityCheckControl(std::uint32_t channel) override;
    std::uint32_t GetMCTrainCount(std::uint32_t channel) override;
    std::uint32_t GetMCRetrainCount(std::uint32_t channel) override;
    bool ResetTrainingCount(std::uint32_t channel) override;
    bool ResetRetrainingCount(std::uint32_t channel) override;
    std::string GetMCSubChannelName(std::uint32_t subChannel) override;
    std::uint32_t GetMCQualityCheckFailureCount(std::uint32_t subChannel) override;
    std::uint32_t GetMCDataFailureBits(std::uint32_t subChannel) override;
    std::uint32_t GetMCEDCFailureBits(std::uint32_t subChannel) override;
    std::uint32_t GetMCDBIFailureBits(std::uint32_t subChannel) override;
    bool ResetMCQualityCheckFailureCount(std::uint32_t subChannel) override;
    bool ResetMCDataFailureBits(std::uint32_t subChannel) override;
    bool ResetMCEDCFailureBits(std::uint32_t subChannel) override;
    bool ResetMCDBIFailureBits(std::uint32_t subChannel) override;
    bool GetEDCReadErrorInjection(std::uint32_t* setting, std::uint32_t* enable) override;
    bool SetEDCReadErrorInjection(std::uint32_t setting, std::uint32_t enable) override;
    bool GetEDCWriteErrorInjection(std::uint32_t* setting, std::uint32_t* enable) override;
    bool SetEDCWriteErrorInjection(std::uint32_t setting, std::uint32_t enable) override;
    bool OutlierInit(std::uint32_t key, const char* fileName, std::uint32_t detail) override;
    bool OutlierDumpInfo(std::uint32_t key) override;
    bool OutlierEnd() override;

    // Fixed for the class, unlike the number of tiles, which each object gets from its
    // constructor. Valid channels are 0 and 1.
    static constexpr std::uint32_t kChannels = 2;
    bool succeeds = true;
    bool countBug = false;
    // One value for the whole object rather than one for each counter. 0x0F has bits 0 to 3 set
    // and bits 4 to 7 clear.
    std::uint8_t property = 0x0F;
    // The default lies inside the range of 8 events a tile has, whose numbers run from 0 to 7.
    std::uint32_t eventId = 3;
    // Thrown by the error-injection and outlier operations when set: a value that is no
    // std::exception.
    bool throwsOther = false;
    std::vector<std::string> calls;

private:
    // The three checks return nothing, so a caller gets no result to test. They are const and
    // therefore cannot add to calls.
    void CheckTile(const char* operation, std::uint32_t tile) const;
    void CheckCounter(const char* operation, std::uint32_t tile, std::uint32_t counter) const;
    // The limit comes in as count, so one check can serve index ranges of different lengths.
    void CheckChannel(const char* operation, std::uint32_t channel, std::uint32_t count) const;
    std::uint32_t Channel(const char* operation, std::uint32_t channel);
    std::uint32_t SubChannel(const char* operation, std::uint32_t subChannel);
    bool Record(const std::string& call);

    std::vector<std::string> m_tileNames;
    // A single string: whatever refers to it sees the new text as soon as another one is stored.
    std::string m_text;
};

}  // namespace pravik::test
