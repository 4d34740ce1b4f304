#include "tests/support/scripted_memory_controls.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace pravik::test {

namespace {

constexpr std::uint32_t kFirstRegister = 0x100;
constexpr std::uint32_t kNoRegister = 0xDEAD;
constexpr std::uint32_t kCountersPerTile = 14;
constexpr std::uint32_t kErrorRateFields = 4;
constexpr std::uint32_t kEvents = 8;

std::string Arg(std::uint32_t value)
{
    return std::to_string(value);
}

template <class Value>
std::string Arg(const Value* value)
{
    if (value == nullptr) {
        return "null";
    }
    std::ostringstream text;
    text << *value;
    return text.str();
}

std::string Arg(const char* text)
{
    return text == nullptr ? "null" : "\"" + std::string(text) + "\"";
}

// "<operation>(<a>, <b>, ...)".
template <class... Args>
std::string Call(const char* operation, const Args&... args)
{
    std::string text = std::string(operation) + "(";
    const char* separator = "";
    ((text += separator + Arg(args), separator = ", "), ...);
    return text + ")";
}

bool WriteText(const std::string& text, char* buffer)
{
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

bool CScriptedMcControl::Fields(const char* operation, std::initializer_list<std::uint32_t*> fields)
{
    std::string call = std::string(operation) + "(";
    std::uint32_t index = 0;
    for (std::uint32_t* field : fields) {
        call += (index == 0 ? "" : ", ") + Arg(field);
        if (field != nullptr) {
            *field = 100 + index;
        }
        ++index;
    }
    calls.push_back(call + ")");
    return succeeds;
}

bool CScriptedMcControl::GetChannel(char* text)
{
    calls.push_back("GetChannel()");
    WriteText(channel, text);
    return succeeds;
}

bool CScriptedMcControl::SetChannel(const char* text)
{
    calls.push_back(Call("SetChannel", text));
    return succeeds;
}

bool CScriptedMcControl::GetAdj(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c,
                                std::uint32_t* d)
{
    return Fields("GetAdj", {a, b, c, d});
}

bool CScriptedMcControl::SetAdj(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c,
                                std::uint32_t* d)
{
    return Fields("SetAdj", {a, b, c, d});
}

bool CScriptedMcControl::GetWdly(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c,
                                 std::uint32_t* d, std::uint32_t* e, std::uint32_t* f,
                                 std::uint32_t* g)
{
    return Fields("GetWdly", {a, b, c, d, e, f, g});
}

bool CScriptedMcControl::SetWdly(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c,
                                 std::uint32_t* d, std::uint32_t* e, std::uint32_t* f,
                                 std::uint32_t* g)
{
    return Fields("SetWdly", {a, b, c, d, e, f, g});
}

bool CScriptedMcControl::GetTRxoffset(std::uint32_t* tx, std::uint32_t* rx, std::uint32_t* c)
{
    return Fields("GetTRxoffset", {tx, rx, c});
}

bool CScriptedMcControl::SetTRxoffset(std::uint32_t* tx, std::uint32_t* rx, std::uint32_t* c)
{
    return Fields("SetTRxoffset", {tx, rx, c});
}

bool CScriptedMcControl::GetAutocal(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c,
                                    std::uint32_t* enable, std::uint32_t* extra)
{
    return Fields("GetAutocal", {a, b, c, enable, extra});
}

bool CScriptedMcControl::SetAutocal(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                    std::uint32_t* enable, std::uint32_t* extra)
{
    calls.push_back(Call("SetAutocal", a, b, c, enable, extra));
    for (std::uint32_t* field : {enable, extra}) {
        if (field != nullptr) {
            *field = 103;
        }
    }
    return succeeds;
}

bool CScriptedMcControl::GetRcvdc(std::uint32_t* a, std::uint32_t* b)
{
    return Fields("GetRcvdc", {a, b});
}

bool CScriptedMcControl::SetRcvdc(std::uint32_t* a, std::uint32_t* b)
{
    return Fields("SetRcvdc", {a, b});
}

bool CScriptedMcControl::GetDrvdc(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c,
                                  std::uint32_t* d, std::uint32_t* e)
{
    return Fields("GetDrvdc", {a, b, c, d, e});
}

bool CScriptedMcControl::SetDrvdc(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c,
                                  std::uint32_t* d, std::uint32_t* e)
{
    return Fields("SetDrvdc", {a, b, c, d, e});
}

bool CScriptedMcControl::GetDrv(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c,
                                std::uint32_t* d, std::uint32_t* e)
{
    return Fields("GetDrv", {a, b, c, d, e});
}

bool CScriptedMcControl::SetDrv(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c,
                                std::uint32_t* d, std::uint32_t* e)
{
    return Fields("SetDrv", {a, b, c, d, e});
}

bool CScriptedMcControl::GetStr(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c,
                                std::uint32_t* d, std::uint32_t* e)
{
    return Fields("GetStr", {a, b, c, d, e});
}

bool CScriptedMcControl::SetStr(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c,
                                std::uint32_t* d, std::uint32_t* e)
{
    return Fields("SetStr", {a, b, c, d, e});
}

bool CScriptedMcControl::GetTerm(std::uint32_t* a, std::uint32_t* b)
{
    return Fields("GetTerm", {a, b});
}

bool CScriptedMcControl::SetTerm(std::uint32_t* a, std::uint32_t* b)
{
    return Fields("SetTerm", {a, b});
}

bool CScriptedMcControl::GetVrefInt(std::uint32_t* dqPercent, std::uint32_t* dqOffset,
                                    std::uint32_t* qsPercent, std::uint32_t* qsOffset)
{
    return Fields("GetVrefInt", {dqPercent, dqOffset, qsPercent, qsOffset});
}

bool CScriptedMcControl::SetVref(std::uint32_t mode, std::uint32_t* dqPercent,
                                 std::int32_t* dqOffset, std::uint32_t* qsPercent,
                                 std::int32_t* qsOffset)
{
    calls.push_back(Call("SetVref", mode, dqPercent, dqOffset, qsPercent, qsOffset));
    return succeeds;
}

bool CScriptedMcControl::DecodeDrv(std::uint32_t code, std::uint32_t* first, std::uint32_t* second)
{
    calls.push_back(Call("DecodeDrv", code));
    *first = code * 2;
    *second = code * 3;
    return succeeds;
}

bool CScriptedMcControl::DecodeTerm(std::uint32_t code, std::uint32_t* first, std::uint32_t* second)
{
    calls.push_back(Call("DecodeTerm", code));
    *first = code + 1;
    *second = code + 2;
    return succeeds;
}

bool CScriptedMcControl::ReadReg(std::uint32_t offset, std::uint32_t* value)
{
    calls.push_back(Call("ReadReg", offset));
    *value = offset + 1;
    return succeeds;
}

bool CScriptedMcControl::WriteReg(std::uint32_t offset, std::uint32_t value)
{
    calls.push_back(Call("WriteReg", offset, value));
    return succeeds;
}

bool CScriptedMcControl::RegOffToName(std::uint32_t offset, std::uint32_t instance,
                                      std::uint32_t flag, char* name)
{
    calls.push_back(Call("RegOffToName", offset, instance, flag));
    WriteText("MC_SEQ_" + std::to_string(offset), name);
    return succeeds;
}

bool CScriptedMcControl::RegNameToOff(const char* name, std::uint32_t* offset)
{
    calls.push_back(Call("RegNameToOff", name));
    *offset = kFirstRegister;
    return succeeds;
}

bool CScriptedMcControl::GetRegList(std::uint32_t* offsets, std::uint32_t* instances,
                                    std::uint32_t includeAll, std::uint32_t* count)
{
    calls.push_back(Call("GetRegList", includeAll, count));
    const std::uint32_t filled = std::min(*count, registers);
    for (std::uint32_t i = 0; i < filled; ++i) {
        offsets[i] = kFirstRegister + 4 * i;
        instances[i] = i;
    }
    *count = filled;
    return succeeds;
}

bool CScriptedMcControl::ReadRegList(const std::uint32_t* offsets, const std::uint32_t* instances,
                                     std::uint32_t flag, std::uint32_t* values,
                                     std::uint32_t* count)
{
    calls.push_back(Call("ReadRegList", flag, count));
    std::uint32_t done = 0;
    while (done < *count && offsets[done] != kNoRegister) {
        values[done] = offsets[done] + instances[done];
        ++done;
    }
    const bool all = done == *count;
    *count = done;
    return all && succeeds;
}

bool CScriptedMcControl::WriteRegList(const std::uint32_t* offsets, const std::uint32_t*,
                                      const std::uint32_t* values, std::uint32_t* count)
{
    std::string written;
    std::uint32_t done = 0;
    while (done < *count && offsets[done] != kNoRegister) {
        written += (done == 0 ? "" : " ") + std::to_string(values[done]);
        ++done;
    }
    calls.push_back("WriteRegList(" + written + ")");
    const bool all = done == *count;
    *count = done;
    return all && succeeds;
}

bool CScriptedMcControl::ReadRegGroup(std::uint32_t offset, std::uint32_t* offsets,
                                      std::uint32_t* instances, std::uint32_t includeAll,
                                      std::uint32_t* values, std::uint32_t* count)
{
    calls.push_back(Call("ReadRegGroup", offset, includeAll, count));
    const std::uint32_t filled = std::min(*count, registers);
    for (std::uint32_t i = 0; i < filled; ++i) {
        offsets[i] = offset + 4 * i;
        instances[i] = 0;
        values[i] = offset + i;
    }
    *count = filled;
    return succeeds;
}

bool CScriptedMcControl::WriteRegGroup(std::uint32_t offset, std::uint32_t value,
                                       std::uint32_t* offsets, std::uint32_t* instances,
                                       std::uint32_t includeAll, std::uint32_t* count)
{
    calls.push_back(Call("WriteRegGroup", offset, value, includeAll, count));
    const std::uint32_t filled = std::min(*count, registers);
    for (std::uint32_t i = 0; i < filled; ++i) {
        offsets[i] = offset + 4 * i;
        instances[i] = 0;
    }
    *count = filled;
    return succeeds;
}

bool CScriptedMcControl::RegOffToGroupName(std::uint32_t offset, std::int32_t flag, char* name)
{
    calls.push_back(Call("RegOffToGroupName", offset, static_cast<std::uint32_t>(flag)));
    return WriteText("MC_SEQ_GROUP", name) && succeeds;
}

bool CScriptedMcControl::RegGroupNameToOff(const char* name, std::uint32_t* offset,
                                           std::uint32_t flag)
{
    calls.push_back(Call("RegGroupNameToOff", name, flag));
    *offset = kFirstRegister + 8;
    return succeeds;
}

bool CScriptedMcControl::GetConfig(std::uint32_t item, std::uint32_t* value)
{
    calls.push_back(Call("GetConfig", item));
    *value = item * 10;
    return succeeds;
}

bool CScriptedMcControl::SetConfig(std::uint32_t item, std::uint32_t value)
{
    calls.push_back(Call("SetConfig", item, value));
    return succeeds;
}

bool CScriptedMcControl::SyncMclkYclk()
{
    calls.push_back("SyncMclkYclk()");
    return succeeds;
}

bool CScriptedMcControl::ResetAsicDll()
{
    calls.push_back("ResetAsicDll()");
    return succeeds;
}

bool CScriptedMcControl::Help(std::uint32_t flag)
{
    calls.push_back(Call("Help", flag));
    return succeeds;
}

bool CScriptedMcControl::DisplaySettings()
{
    calls.push_back("DisplaySettings()");
    return succeeds;
}

bool CScriptedMcControl::DisplayAcParams(std::uint32_t value)
{
    calls.push_back(Call("DisplayAcParams", value));
    return succeeds;
}

bool CScriptedMcControl::Gddr5Functions(std::uint32_t command, std::uint32_t* value, char* text)
{
    calls.push_back(Call("Gddr5Functions", command, value, text));
    if (value != nullptr) {
        *value = command;
    }
    if (text != nullptr) {
        WriteText("1.02A", text);
    }
    return succeeds;
}

bool CScriptedMcControl::MiscFunctions(std::uint32_t command, std::uint32_t* value,
                                       std::uint32_t* extra)
{
    calls.push_back(Call("MiscFunctions", command, value, extra));
    if (value != nullptr) {
        *value = command;
    }
    if (extra != nullptr) {
        *extra = command * 2;
    }
    return succeeds;
}

bool CScriptedMcControl::GetGECC(std::uint32_t* state)
{
    calls.push_back("GetGECC()");
    *state = 1;
    return succeeds;
}

bool CScriptedMcControl::SetGECC(std::uint32_t state)
{
    calls.push_back(Call("SetGECC", state));
    return succeeds;
}

bool CScriptedMcControl::MemoryCopyDMA(std::uint32_t source, std::uint32_t chunkSize,
                                       std::uint32_t destination, std::uint32_t byteCount)
{
    calls.push_back(Call("MemoryCopyDMA", source, chunkSize, destination, byteCount));
    return succeeds;
}

bool CScriptedMcControl::GetMCLKPLLSpreadSpectrumStatus(std::uint32_t* status)
{
    calls.push_back("GetMCLKPLLSpreadSpectrumStatus()");
    *status = spreadSpectrumStatus;
    return succeeds;
}

bool CScriptedMcControl::SetMCLKPLLSpreadSpectrumStatus(std::uint32_t status)
{
    calls.push_back(Call("SetMCLKPLLSpreadSpectrumStatus", status));
    return succeeds;
}

bool CScriptedMcControl::GetMCLKPLLSpreadSpectrum(std::uint32_t* first, double* second)
{
    calls.push_back("GetMCLKPLLSpreadSpectrum()");
    *first = 30;
    *second = 0.5;
    return succeeds;
}

bool CScriptedMcControl::SetMCLKPLLSpreadSpectrum(std::uint32_t first, double second)
{
    calls.push_back(Call("SetMCLKPLLSpreadSpectrum", first, &second));
    return succeeds;
}

CScriptedEDCControl::CScriptedEDCControl(CGraphicsDevice* device, std::uint32_t tiles)
    : CRefusingEDCControl(device)
{
    m_tileCount = tiles;
    m_counterCount = kCountersPerTile;
    m_errorRateFieldCount = kErrorRateFields;
    m_eventCount = kEvents;
    for (std::uint32_t tile = 0; tile < tiles; ++tile) {
        m_tileNames.push_back("MCTILE" + std::to_string(tile));
    }
}

void CScriptedEDCControl::CheckTile(const char* operation, std::uint32_t tile) const
{
    if (tile >= m_tileCount) {
        throw std::runtime_error(std::string("CScriptedEDCControl::") + operation +
                                 "() - MC tile ID invalid");
    }
}

void CScriptedEDCControl::CheckCounter(const char* operation, std::uint32_t tile,
                                       std::uint32_t counter) const
{
    CheckTile(operation, tile);
    if (counter >= m_counterCount) {
        throw std::runtime_error(std::string("CScriptedEDCControl::") + operation +
                                 "() - Counter ID invalid");
    }
}

void CScriptedEDCControl::CheckChannel(const char* operation, std::uint32_t channel,
                                       std::uint32_t count) const
{
    if (channel >= count) {
        throw std::runtime_error(std::string("CScriptedEDCControl::") + operation +
                                 "() - channel out of range");
    }
}

std::uint32_t CScriptedEDCControl::Channel(const char* operation, std::uint32_t channel)
{
    CheckChannel(operation, channel, kChannels);
    calls.push_back(Call(operation, channel));
    return 10 * (channel + 1);
}

std::uint32_t CScriptedEDCControl::SubChannel(const char* operation, std::uint32_t subChannel)
{
    CheckChannel(operation, subChannel, 2 * kChannels);
    calls.push_back(Call(operation, subChannel));
    return 100 + subChannel;
}

bool CScriptedEDCControl::Record(const std::string& call)
{
    calls.push_back(call);
    if (throwsOther) {
        throw 7;
    }
    return succeeds;
}

const std::string& CScriptedEDCControl::GetMCTileName(std::uint32_t tile)
{
    CheckTile("GetMCTileName", tile);
    return m_tileNames[tile];
}

std::uint8_t CScriptedEDCControl::GetCounterProperty(std::uint32_t tile, std::uint32_t counter)
{
    CheckCounter("GetCounterProperty", tile, counter);
    return property;
}

const std::string& CScriptedEDCControl::GetCounterName(std::uint32_t tile, std::uint32_t counter)
{
    CheckCounter("GetCounterName", tile, counter);
    m_text = "COUNTER" + std::to_string(counter);
    return m_text;
}

const std::string& CScriptedEDCControl::GetCounterEventName(std::uint32_t tile,
                                                            std::uint32_t counter)
{
    CheckCounter("GetCounterEventName", tile, counter);
    m_text = "EVENT" + std::to_string(eventId);
    return m_text;
}

const std::string& CScriptedEDCControl::GetErrorRateFieldName(std::uint32_t tile,
                                                              std::uint32_t field)
{
    CheckTile("GetErrorRateFieldName", tile);
    m_text = "RATE" + std::to_string(field);
    return m_text;
}

bool CScriptedEDCControl::SetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t event)
{
    CheckCounter("SetEventID", tile, counter);
    calls.push_back(Call("SetEventID", tile, counter, event));
    return succeeds;
}

bool CScriptedEDCControl::GetEventID(std::uint32_t tile, std::uint32_t counter,
                                     std::uint32_t* event)
{
    CheckCounter("GetEventID", tile, counter);
    if (succeeds) {
        *event = eventId;
    }
    return succeeds;
}

bool CScriptedEDCControl::ResetCounters(std::uint32_t tile)
{
    CheckTile("ResetCounters", tile);
    calls.push_back(Call("ResetCounters", tile));
    return succeeds;
}

bool CScriptedEDCControl::LatchCounters(std::uint32_t tile)
{
    CheckTile("LatchCounters", tile);
    calls.push_back(Call("LatchCounters", tile));
    return succeeds;
}

std::uint64_t CScriptedEDCControl::ReadCounter(std::uint32_t tile, std::uint32_t counter)
{
    CheckCounter("ReadCounter", tile, counter);
    return (std::uint64_t{tile + 1} << 32) | counter;
}

double CScriptedEDCControl::ReadErrorRateField(std::uint32_t tile, std::uint32_t field)
{
    CheckTile("ReadErrorRateField", tile);
    return 0.25 * field;
}

bool CScriptedEDCControl::MaxTrainigTimeReset()
{
    calls.push_back("MaxTrainigTimeReset()");
    return succeeds;
}

bool CScriptedEDCControl::GetMaxTrainigTime(std::uint32_t* maximum, std::uint32_t* unit)
{
    *maximum = 500;
    *unit = 10;
    return succeeds;
}

std::string CScriptedEDCControl::GetMCChannelName(std::uint32_t channel)
{
    CheckChannel("GetMCChannelName", channel, kChannels);
    return "CHANNEL_" + std::string(1, static_cast<char>('A' + channel));
}

bool CScriptedEDCControl::SetMCQualityCheckSize(std::uint32_t channel, std::uint32_t size)
{
    calls.push_back(Call("SetMCQualityCheckSize", channel, size));
    return succeeds;
}

std::uint32_t CScriptedEDCControl::GetMCQualityCheckSize(std::uint32_t channel)
{
    return Channel("GetMCQualityCheckSize", channel);
}

bool CScriptedEDCControl::SetQualityCheckControl(std::uint32_t channel, std::uint32_t control)
{
    calls.push_back(Call("SetQualityCheckControl", channel, control));
    return succeeds;
}

std::uint32_t CScriptedEDCControl::GetQualityCheckControl(std::uint32_t channel)
{
    return Channel("GetQualityCheckControl", channel) + 1;
}

std::uint32_t CScriptedEDCControl::GetMCTrainCount(std::uint32_t channel)
{
    return Channel("GetMCTrainCount", channel) + 2;
}

std::uint32_t CScriptedEDCControl::GetMCRetrainCount(std::uint32_t channel)
{
    return Channel("GetMCRetrainCount", channel) + 3;
}

bool CScriptedEDCControl::ResetTrainingCount(std::uint32_t channel)
{
    Channel("ResetTrainingCount", channel);
    return succeeds;
}

bool CScriptedEDCControl::ResetRetrainingCount(std::uint32_t channel)
{
    Channel("ResetRetrainingCount", channel);
    return succeeds;
}

std::string CScriptedEDCControl::GetMCSubChannelName(std::uint32_t subChannel)
{
    CheckChannel("GetMCSubChannelName", subChannel, 2 * kChannels);
    return "SUB" + std::to_string(subChannel);
}

std::uint32_t CScriptedEDCControl::GetMCQualityCheckFailureCount(std::uint32_t subChannel)
{
    return SubChannel("GetMCQualityCheckFailureCount", subChannel);
}

std::uint32_t CScriptedEDCControl::GetMCDataFailureBits(std::uint32_t subChannel)
{
    return SubChannel("GetMCDataFailureBits", subChannel) + 10;
}

std::uint32_t CScriptedEDCControl::GetMCEDCFailureBits(std::uint32_t subChannel)
{
    return SubChannel("GetMCEDCFailureBits", subChannel) + 20;
}

std::uint32_t CScriptedEDCControl::GetMCDBIFailureBits(std::uint32_t subChannel)
{
    return SubChannel("GetMCDBIFailureBits", subChannel) + 30;
}

bool CScriptedEDCControl::ResetMCQualityCheckFailureCount(std::uint32_t subChannel)
{
    SubChannel("ResetMCQualityCheckFailureCount", subChannel);
    return succeeds;
}

bool CScriptedEDCControl::ResetMCDataFailureBits(std::uint32_t subChannel)
{
    SubChannel("ResetMCDataFailureBits", subChannel);
    return succeeds;
}

bool CScriptedEDCControl::ResetMCEDCFailureBits(std::uint32_t subChannel)
{
    SubChannel("ResetMCEDCFailureBits", subChannel);
    return succeeds;
}

bool CScriptedEDCControl::ResetMCDBIFailureBits(std::uint32_t subChannel)
{
    SubChannel("ResetMCDBIFailureBits", subChannel);
    return succeeds;
}

bool CScriptedEDCControl::GetEDCReadErrorInjection(std::uint32_t* setting, std::uint32_t* enable)
{
    *setting = 5;
    *enable = 1;
    return Record("GetEDCReadErrorInjection()");
}

bool CScriptedEDCControl::SetEDCReadErrorInjection(std::uint32_t setting, std::uint32_t enable)
{
    return Record(Call("SetEDCReadErrorInjection", setting, enable));
}

bool CScriptedEDCControl::GetEDCWriteErrorInjection(std::uint32_t* setting, std::uint32_t* enable)
{
    *setting = 6;
    *enable = 0;
    return Record("GetEDCWriteErrorInjection()");
}

bool CScriptedEDCControl::SetEDCWriteErrorInjection(std::uint32_t setting, std::uint32_t enable)
{
    return Record(Call("SetEDCWriteErrorInjection", setting, enable));
}

bool CScriptedEDCControl::OutlierInit(std::uint32_t key, const char* fileName, std::uint32_t detail)
{
    return Record(Call("OutlierInit", key, fileName, detail));
}

bool CScriptedEDCControl::OutlierDumpInfo(std::uint32_t key)
{
    return Record(Call("OutlierDumpInfo", key));
}

bool CScriptedEDCControl::OutlierEnd()
{
    return Record("OutlierEnd()");
}

}  // namespace pravik::test
