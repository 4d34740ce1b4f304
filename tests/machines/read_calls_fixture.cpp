/*
 * Builds the list of read-style exports, each as a name and a call with fixed arguments, and tells
 * which export names count as read-style. The reach test pairs the list with each device of a
 * machine, runs a call in a forked process on a fresh Reads and records its result. Exports that
 * answer a value instead of a result are first brought to the same form, with 0 taken as failed,
 * and the exports that report on the selected ROM are preceded by its selection. When a failing
 * call logs no Error line, the reasons at the end of the code explain its table row.
 */
#include "tests/machines/read_calls_fixture.h"

#include <map>
#include <regex>

namespace pravik::test {

namespace {

// The length given to the exports along with Text(). The text storage of Reads has to be at least
// this long, or an export that fills all the room it was told of would write past the end.
constexpr std::uint32_t kTextSize = 4096;
// Taken from Reads so that the number of bytes asked of an export and the storage behind Bytes()
// change together; a separate number here could ask for more than the storage holds.
constexpr std::uint32_t kCount = Reads::kCount;
// The register offset read by MMRegRead32 and PRAVIK_MMRegRead32. The older export answers the
// register's value itself, so a register holding 0 there would be recorded as a failed read, while
// the newer one has a result apart from the value and could still answer 0.
constexpr std::uint32_t kConfigMirror = 4096;
constexpr std::uint32_t kProcessorInfo = 1;
// The two address bytes of one I2C device: the low bit tells a read from a write and the upper
// seven bits are the address, so 0xA0 and 0xA1 both mean 0x50. Changing one without the other
// would point the exports at different devices.
constexpr std::uint8_t kEepromWrite = 0xA0;
constexpr std::uint8_t kEepromRead = 0xA1;
// An address in eight-bit form with the read/write bit clear, since 0xD2 lies above 0x7F, the
// largest seven-bit address: 0xD2 >> 1 is 0x69. The block, byte and byte-data reads of the SMBus
// all go to this one chip.
constexpr std::uint32_t kClockChip = 0xD2;
// Also in eight-bit form, 0x82 >> 1 being 0x41. PRAVIK_SMBUS_DetectGPU and
// PRAVIK_SMBUS_MMRegRead32 name the same address, yet the detection made by the one is not there
// for the other, because the reach test runs each call in a process of its own.
constexpr std::uint32_t kSmbusGpu = 0x82;
// A relative name, so it resolves in the working directory of the calling process. The SMC log
// exports and the file forms of the ROM and efuse exports share it, and what one of them writes
// there stays for the next call made in that directory.
constexpr const char* kOutputFile = "read.out";
// The input of the two exports that look a mode up by its name; their answer goes to Word(0).
constexpr const char* kBootModeName = "BOOT";
// The first item of the exports whose items count from 1.
constexpr std::uint32_t kFirstItem = 1;
// PRAVIK_FindDevice is asked for 1:0.0 whichever device the row is for, so its answer is about the
// layout of the machine: where nothing sits at that address, the rows of all its devices show the
// same failure.
constexpr std::uint32_t kGpuBus = 1;
// The clock domain that the three DPM exports for status, state information and state status are
// asked about. The plain clock exports above them pass 0 as their clock instead.
constexpr std::uint32_t kEngineClockDomain = 0x80;
// Field numbers of a DPM state. The two are not interchangeable in the calls: the description goes
// through the export that fills a text with a length, the active flag through the one that is
// given Bytes().
constexpr std::uint32_t kStateDescription = 5;
constexpr std::uint32_t kStateActive = 6;
// The LCLK DPM exports' fields: a PCIe F-state's DID, an activity-monitor entry's uptrend.
constexpr std::uint32_t kPcieStateDid = 1;
constexpr std::uint32_t kUptrendCoefficient = 14;
// The one item asked of PRAVIK_DEVICE_GetStatus. A single item is enough for a row, since the row
// says whether the export reads and not what its items hold.
constexpr std::uint32_t kDeviceStatusValue = 3;
// The thermal exports' id of the control's on-die sensor 29.
constexpr std::uint32_t kDieSensor = 39;
// The value name that PRAVIK_QueryRegistryEntry looks up. Whether the call reads depends on the
// machine's driver settings holding a value of this name, so another name here can change the
// tables.
constexpr const char* kDriverValue = "PP_SclkDeepSleep";
// A single bit, 1 << 21, that goes into the last argument of PRAVIK_VCTF_GetVoltageLegacy.
constexpr std::uint32_t kMaximumVddc = 0x200000;

// An export of the older names that answers the value itself: it read when the value is not
// 0.
template <class Value>
ExportResult ValueRead(Value value)
{
    // Value{} is the zero of the answer's own type, so one comparison serves whole numbers and
    // floating-point readings. A fan speed of 35 becomes PRAVIK_RESULT_OK and one of 0
    // PRAVIK_RESULT_FAILED: a true reading of 0 cannot be told from a failure, which is why the
    // table header describes the older names as 0 when not 0.
    return value != Value{} ? PRAVIK_RESULT_OK : PRAVIK_RESULT_FAILED;
}

// Selects the BIOS storage for the exports that act on the selected ROM. The selection is made in
// the process that calls, and the reach test forks a new one for each call, so a ROM entry has to
// select for itself and cannot build on an entry before it.
bool SelectBiosStorage(DeviceHandle handle)
{
    // Anything but OK counts as no selection, the not-supported result 3 included. The callers
    // then answer PRAVIK_RESULT_FAILED, so a 3 from the selection appears as 1 in a table.
    return PRAVIK_ROM_Select(handle, ROM_SEL_BIOSSTORAGE, 0) == PRAVIK_RESULT_OK;
}

}  // namespace

// Decides by the name alone whether an export is read-style. A name qualifies when it holds an
// asking verb or has one of the telling forms, and a Set verb then rules it out. The decision goes
// by spelling and case, so an export named in some other way is left out whatever it does.
bool IsReadStyleName(const std::string& name)
{
    // Searched for anywhere in the name, because the verb may follow many kinds of prefix:
    // McGetAdj, WMLIB_QueryDPMStatus and PRAVIK_SMBUS_ByteDataRead all qualify. The three patterns
    // are static so that they are compiled once, at the first call, since building a std::regex
    // costs far more than running it on a short name.
    static const std::regex kAsks(R"(Get|Read|Query|Enumerate|Find)");
    // Catches names without an asking verb, matched from end to end. The first form wants a
    // capital after its verb, so PRAVIK_SMC_IsCACSMCEnabled matches while a name going on with
    // "Issue" does not. The second goes by the ending, as in PRAVIK_BACO_Capable or
    // PRAVIK_VCTF_GNBVoltage2BitVIDSupported; its underscore before Status keeps out names that
    // merely end in a longer word with Status in it.
    static const std::regex kTells(
        R"(^(PRAVIK_\w+?_|PRAVIK_)?(Is|Has|Detect)[A-Z].*|.*(Capable|_Status|Supported|RealTimeClockInfo)$)");
    // Set counts as a verb at the start of a name or right after an underscore.
    // PRAVIK_WM_SetWattmodeMode is caught this way; ResetGetStatus is not, since its "set" is
    // lowercase and inside a word.
    static const std::regex kSets(R"((^|_)Set)");
    // The Set pattern has the last word. A name such as PRAVIK_MC_SetReadDelay would pass the
    // first test through its "Read", and calling it would change the device instead of reading it.
    return (std::regex_search(name, kAsks) || std::regex_match(name, kTells)) &&
           !std::regex_search(name, kSets);
}

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ReadCall and outside the unnamed one. With it, a test parameter or a failed comparison is
// shown by the export's name instead of by the bytes of the object.
void PrintTo(const ReadCall& read, std::ostream* out)
{
    *out << read.exportName;
}

// The order of the entries matters to the reach test: it sorts a table's rows by it, and it cuts
// the pairs of device and call into shards along it. With 300 calls, 2 devices and 16 shards, a
// shard takes 38 pairs, and pair 310 is call 10 of device 1. A new entry also needs a row for each
// device in the tables, or the comparing run stops with "no row".
std::vector<ReadCall> ReadCalls()
{
    // The lambdas capture nothing and take their storage from the Reads they are handed, where a
    // different accessor or index keeps the outputs of a call apart. The name is given again as
    // text because it is the key of the table row and of FailsOnEveryMachine; with a typing error
    // it would find neither. A plain 0 as an index asks for the first item.
    return {
        {"PRAVIK_RO_GetROSTypeCount",
         [](DeviceHandle h, Reads& s) { return PRAVIK_RO_GetROSTypeCount(h, s.Word(0)); }},
        {"PRAVIK_RO_GetROSTypeInfo",
         [](DeviceHandle h, Reads& s) {
             // One of the five ring-oscillator exports that FailsOnEveryMachine lists, so its row
             // holds a failure. The type count above it is not listed and says nothing about
             // whether this call can read.
             return PRAVIK_RO_GetROSTypeInfo(h, 0, s.Word(0), s.Text(), kTextSize);
         }},
        {"PRAVIK_RO_GetROSTypeConfigCount",
         [](DeviceHandle h, Reads& s) { return PRAVIK_RO_GetROSTypeConfigCount(h, 0, s.Word(0)); }},
        {"PRAVIK_RO_GetROSTypeConfigName",
         [](DeviceHandle h, Reads& s) {
             // Takes two indexes where the configuration count above takes one, since a
             // configuration is named within its type.
             return PRAVIK_RO_GetROSTypeConfigName(h, 0, 0, s.Text(), kTextSize);
         }},
        {"PRAVIK_RO_GetROSTypeConfig",
         [](DeviceHandle h, Reads& s) {
             // Word(0) and Word(1) are separate places. Passing one word twice would let the
             // second write hide the first, and the result code would not show it.
             return PRAVIK_RO_GetROSTypeConfig(h, 0, s.Word(0), s.Word(1));
         }},
        {"PRAVIK_RO_GetROSTypeEnableCount",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_RO_GetROSTypeEnableCount(h, 0, s.Word(0), s.Word(1), s.Word(2));
         }},
        {"PRAVIK_RO_GetROSInstanceCount",
         [](DeviceHandle h, Reads& s) { return PRAVIK_RO_GetROSInstanceCount(h, s.Word(0)); }},
        {"PRAVIK_RO_GetROSInstanceInfo",
         [](DeviceHandle h, Reads& s) {
             // Mixes the storage kinds in one call: a word, a text with its length and two reals,
             // each from the accessor that fits the export's pointer type.
             return PRAVIK_RO_GetROSInstanceInfo(h, 0, s.Word(0), s.Text(), kTextSize, s.Real(0),
                                                 s.Real(1));
         }},
        {"PRAVIK_RO_GetROSInstanceData",
         [](DeviceHandle h, Reads& s) { return PRAVIK_RO_GetROSInstanceData(h, 0, 0, s.Real(0)); }},
        {"PRAVIK_CLOCK_GetClocks",
         [](DeviceHandle h, Reads& s) {
             // The engine clock goes to the first word and the memory clock to the second, as in
             // the clock test. That test reads the Moxen image before its first clock call,
             // because the device gets the image's clock control in no other order; this entry
             // makes no such read.
             return PRAVIK_CLOCK_GetClocks(h, s.Word(0), s.Word(1), 0);
         }},
        {"PRAVIK_CLOCK_GetDefaultClocks",
         [](DeviceHandle h, Reads& s) {
             // The defaults come from the image's firmware information and not from its clock
             // tables, so this row and the one of PRAVIK_CLOCK_GetClocks can differ on the same
             // device.
             return PRAVIK_CLOCK_GetDefaultClocks(h, s.Word(0), s.Word(1));
         }},
        {"PRAVIK_CLOCK_QueryClock",
         [](DeviceHandle h, Reads& s) { return PRAVIK_CLOCK_QueryClock(h, 0, s.Word(0)); }},
        {"PRAVIK_CLOCK_GetClock",
         [](DeviceHandle h, Reads& s) { return PRAVIK_CLOCK_GetClock(h, 0, s.Word(0)); }},
        {"PRAVIK_CLOCK_GetClockDivider",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_CLOCK_GetClockDivider(h, 0, s.Word(0), s.Real(0));
         }},
        {"PRAVIK_CLOCK_GetClockStatus",
         [](DeviceHandle h, Reads& s) { return PRAVIK_CLOCK_GetClockStatus(h, 0, 0, s.Word(0)); }},
        {"PRAVIK_CLOCK_QueryClockInfo",
         [](DeviceHandle h, Reads&) { return PRAVIK_CLOCK_QueryClockInfo(h, 0); }},
        {"PRAVIK_CLOCK_GetClockInfo",
         [](DeviceHandle h, Reads& s) { return PRAVIK_CLOCK_GetClockInfo(h, 0, s.Real(0), 0, 0); }},
        {"PRAVIK_CLOCK_GetCGPerfMonitorStatus",
         [](DeviceHandle h, Reads&) { return PRAVIK_CLOCK_GetCGPerfMonitorStatus(h); }},
        {"PRAVIK_CLOCK_QueryCapability",
         [](DeviceHandle h, Reads&) { return PRAVIK_CLOCK_QueryCapability(h, 0); }},
        {"PRAVIK_CLOCK_GetCGOutputClockDescription",
         [](DeviceHandle h, Reads& s) {
             // No length goes with the text, so the storage behind Text() has to hold the longest
             // description the export writes. The same holds for other entries that pass Text()
             // alone, such as PRAVIK_GetBoardID.
             return PRAVIK_CLOCK_GetCGOutputClockDescription(h, 0, 0, s.Text());
         }},
        {"PRAVIK_CLOCK_RealTimeClockInfo",
         [](DeviceHandle h, Reads&) { return PRAVIK_CLOCK_RealTimeClockInfo(h); }},
        {"PRAVIK_CLOCK_GetRealTimeClockInfo",
         [](DeviceHandle h, Reads& s) {
             // PRAVIK_CLOCK_RealTimeClockInfo above takes just the handle and can answer with
             // nothing but its result; this export also has two words to fill.
             return PRAVIK_CLOCK_GetRealTimeClockInfo(h, s.Word(0), s.Word(1), 0);
         }},
        {"PRAVIK_CLOCK_GetClockCounter",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_CLOCK_GetClockCounter(h, s.Text(), 0, s.Word(0));
         }},
        {"PRAVIK_DISPLAY_GetDebugStatus",
         [](DeviceHandle h, Reads& s) { return PRAVIK_DISPLAY_GetDebugStatus(h, 0, s.Word(0)); }},
        {"PRAVIK_DISPLAY_QueryStutterMode",
         [](DeviceHandle h, Reads&) { return PRAVIK_DISPLAY_QueryStutterMode(h); }},
        {"PRAVIK_DISPLAY_GetLegacyStutterModeStatus",
         [](DeviceHandle h, Reads&) { return PRAVIK_DISPLAY_GetLegacyStutterModeStatus(h); }},
        {"PRAVIK_DISPLAY_GetDisplayPipes",
         [](DeviceHandle h, Reads&) { return PRAVIK_DISPLAY_GetDisplayPipes(h); }},
        {"PRAVIK_DISPLAY_GetEnhancedStutterModeStatus",
         [](DeviceHandle h, Reads&) { return PRAVIK_DISPLAY_GetEnhancedStutterModeStatus(h); }},
        {"PRAVIK_VIP_RegRead",
         [](DeviceHandle h, Reads& s) { return PRAVIK_VIP_RegRead(h, 0, 0, s.Word(0)); }},
        {"PRAVIK_RESET_GetControlBranchCount",
         [](DeviceHandle h, Reads& s) {
             // The items of the reset exports count from 1, while the branch or status within an
             // item counts from 0. The entries below therefore pass kFirstItem and then 0, and
             // exchanging the two would ask for item 0.
             return PRAVIK_RESET_GetControlBranchCount(h, kFirstItem, s.Word(0));
         }},
        {"PRAVIK_RESET_GetControlBranchName",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_RESET_GetControlBranchName(h, kFirstItem, 0, s.Text());
         }},
        {"PRAVIK_RESET_GetStatusCount",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_RESET_GetStatusCount(h, kFirstItem, s.Word(0));
         }},
        {"PRAVIK_RESET_GetStatus",
         [](DeviceHandle h, Reads& s) {
             // Answers in two places, a text and a word, for status 0 of the item. The count from
             // PRAVIK_RESET_GetStatusCount is not consulted, as an entry cannot use what another
             // one read.
             return PRAVIK_RESET_GetStatus(h, kFirstItem, 0, s.Text(), s.Word(0));
         }},
        {"PRAVIK_BACO_Capable", [](DeviceHandle h, Reads&) { return PRAVIK_BACO_Capable(h); }},
        {"PRAVIK_BACO_Status",
         [](DeviceHandle h, Reads& s) { return PRAVIK_BACO_Status(h, s.Word(0)); }},
        {"PRAVIK_BACO_GetTimeElaspedAfterFREnON",
         [](DeviceHandle h, Reads& s) {
             // "Elasped" is the spelling of the export itself, and the table rows are keyed by it.
             // Changing it in the call would break the build, and changing it in the text would
             // lose the row.
             return PRAVIK_BACO_GetTimeElaspedAfterFREnON(h, s.Word(0));
         }},
        {"PRAVIK_PCIE_GetDebugStatus",
         [](DeviceHandle h, Reads& s) { return PRAVIK_PCIE_GetDebugStatus(h, 0, s.Word(0)); }},
        {"PRAVIK_SID_GetNoOfFields",
         [](DeviceHandle h, Reads& s) { return PRAVIK_SID_GetNoOfFields(h, s.Word(0)); }},
        {"PRAVIK_SID_GetFieldName",
         [](DeviceHandle h, Reads& s) {
             // Field 0 is asked for without a look at the number of fields: on a device that has
             // none, the failure is the answer the table is meant to keep.
             return PRAVIK_SID_GetFieldName(h, 0, s.Text(), kTextSize);
         }},
        {"PRAVIK_SID_GetFieldValue",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_SID_GetFieldValue(h, 0, s.Text(), kTextSize);
         }},
        {"PRAVIK_SID_GetSerialIdDataSizeInBytes",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_SID_GetSerialIdDataSizeInBytes(h, s.Word(0));
         }},
        {"PRAVIK_SID_GetSerialIDData",
         [](DeviceHandle h, Reads& s) { return PRAVIK_SID_GetSerialIDData(h, 0, s.Bytes()); }},
        {"PRAVIK_DC_GetNoOfControllers",
         [](DeviceHandle h, Reads& s) { return PRAVIK_DC_GetNoOfControllers(h, s.Word(0)); }},
        {"PRAVIK_DC_GetNoOfCounters",
         [](DeviceHandle h, Reads& s) { return PRAVIK_DC_GetNoOfCounters(h, s.Word(0)); }},
        {"PRAVIK_DC_GetCounterName",
         [](DeviceHandle h, Reads& s) {
             // The DC exports come in two sets, those of a controller and the common ones. Reading
             // a controller's counter takes two indexes and reading a common counter takes one, so
             // calls cannot be copied from one set to the other unchanged.
             return PRAVIK_DC_GetCounterName(h, 0, s.Text(), kTextSize);
         }},
        {"PRAVIK_DC_ReadCounter",
         [](DeviceHandle h, Reads& s) { return PRAVIK_DC_ReadCounter(h, 0, 0, s.Word(0)); }},
        {"PRAVIK_DC_GetCounterStatus",
         [](DeviceHandle h, Reads& s) { return PRAVIK_DC_GetCounterStatus(h, 0, s.Word(0)); }},
        {"PRAVIK_DC_GetNoOfCommonCounters",
         [](DeviceHandle h, Reads& s) { return PRAVIK_DC_GetNoOfCommonCounters(h, s.Word(0)); }},
        {"PRAVIK_DC_GetCommonCounterName",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_DC_GetCommonCounterName(h, 0, s.Text(), kTextSize);
         }},
        {"PRAVIK_DC_ReadCommonCounter",
         [](DeviceHandle h, Reads& s) { return PRAVIK_DC_ReadCommonCounter(h, 0, s.Word(0)); }},
        {"PRAVIK_DC_GetCommonCounterStatus",
         [](DeviceHandle h, Reads& s) { return PRAVIK_DC_GetCommonCounterStatus(h, s.Word(0)); }},
        {"PRAVIK_DC_GetCommonCounterSourceSelSupport",
         [](DeviceHandle h, Reads& s) {
             // Whether the source can be selected goes to the word, and the result tells whether
             // the question could be asked. A device that answers "no" can therefore still have a
             // row of 0.
             return PRAVIK_DC_GetCommonCounterSourceSelSupport(h, s.Word(0));
         }},
        {"PRAVIK_DC_GetCommonCounterUrgentOnly",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_DC_GetCommonCounterUrgentOnly(h, s.Word(0));
         }},
        {"PRAVIK_DC_GetSWCounterStatus",
         [](DeviceHandle h, Reads& s) { return PRAVIK_DC_GetSWCounterStatus(h, s.Word(0)); }},
        {"PRAVIK_GetDeviceInitializationStatus",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_GetDeviceInitializationStatus(h, s.Word(0));
         }},
        {"PRAVIK_GetDeviceInfo",
         [](DeviceHandle h, Reads& s) {
             // The family is one item of several. DeviceLabel in the reach test gets the bus,
             // device and function through this same export to name the rows, so a fault in it
             // would show in the row keys as well.
             return PRAVIK_GetDeviceInfo(h, PRAVIK_DEVICE_INFO_FAMILY, s.Word(0));
         }},
        {"PRAVIK_QueryRegistryEntry",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_QueryRegistryEntry(h, kDriverValue, s.Word(0));
         }},
        {"PRAVIK_QueryRegistryPath",
         [](DeviceHandle h, Reads& s) { return PRAVIK_QueryRegistryPath(h, s.Text(), kTextSize); }},
        {"PRAVIK_GetBoardID",
         [](DeviceHandle h, Reads& s) { return PRAVIK_GetBoardID(h, s.Text()); }},
        {"PRAVIK_GetASICType",
         [](DeviceHandle h, Reads& s) { return PRAVIK_GetASICType(h, s.Text()); }},
        {"PRAVIK_GetProductName",
         [](DeviceHandle h, Reads& s) { return PRAVIK_GetProductName(h, s.Text()); }},
        {"PRAVIK_GetDeviceIDString",
         [](DeviceHandle h, Reads& s) { return PRAVIK_GetDeviceIDString(h, s.Text(), kTextSize); }},
        {"PRAVIK_GetDeviceID",
         [](DeviceHandle h, Reads& s) { return PRAVIK_GetDeviceID(h, s.Half(0)); }},
        {"PRAVIK_GetASICRevisionId",
         [](DeviceHandle h, Reads& s) { return PRAVIK_GetASICRevisionId(h, s.Word(0)); }},
        {"PRAVIK_CLOCK_GetDPMStatus",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_CLOCK_GetDPMStatus(h, kEngineClockDomain, 0, s.Word(0));
         }},
        {"PRAVIK_CLOCK_GetDPMStateInfo",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_CLOCK_GetDPMStateInfo(h, kEngineClockDomain, kStateDescription, 0,
                                                 s.Text(), kTextSize);
         }},
        {"PRAVIK_CLOCK_GetDPMStateStatus",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_CLOCK_GetDPMStateStatus(h, kEngineClockDomain, kStateActive, 0,
                                                   s.Bytes());
         }},
        {"PRAVIK_CLOCK_GetLCLKDPMStateInfo",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_CLOCK_GetLCLKDPMStateInfo(h, 0, 0, s.Word(0));
         }},
        {"PRAVIK_CLOCK_GetLCLKDPMPCIEStateInfo",
         [](DeviceHandle h, Reads& s) {
             // The field number follows the state index. Exchanged, the call would still compile
             // and would ask for field 0 of state 1; in the activity-monitor entry below, the same
             // slip would ask for entry 14.
             return PRAVIK_CLOCK_GetLCLKDPMPCIEStateInfo(h, 0, kPcieStateDid, s.Word(0));
         }},
        {"PRAVIK_CLOCK_GetLCLKDPMAMSetting",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_CLOCK_GetLCLKDPMAMSetting(h, 0, kUptrendCoefficient, s.Word(0));
         }},
        {"PRAVIK_DPM_GetDPMMonitorStatus",
         [](DeviceHandle h, Reads&) { return PRAVIK_DPM_GetDPMMonitorStatus(h, 0, 0); }},
        {"PRAVIK_CLOCK_GetDPMResidencyInfo",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_CLOCK_GetDPMResidencyInfo(h, 0, s.Real(0), 0);
         }},
        {"PRAVIK_MC_GetMaxTrainigTime",
         [](DeviceHandle h, Reads& s) {
             // "Trainig" is again the export's own spelling, so text and call agree as they stand.
             return PRAVIK_MC_GetMaxTrainigTime(h, s.Word(0), s.Word(1));
         }},
        {"PRAVIK_MC_GetChannels",
         [](DeviceHandle h, Reads& s) { return PRAVIK_MC_GetChannels(h, s.Word(0)); }},
        {"PRAVIK_MC_GetChannelName",
         [](DeviceHandle h, Reads& s) {
             // Channels and sub-channels are numbered separately: index 0 here and index 0 in
             // PRAVIK_MC_GetSubChannelName name different things.
             return PRAVIK_MC_GetChannelName(h, 0, s.Text(), kTextSize);
         }},
        {"PRAVIK_MC_GetSubChannels",
         [](DeviceHandle h, Reads& s) { return PRAVIK_MC_GetSubChannels(h, s.Word(0)); }},
        {"PRAVIK_MC_GetSubChannelName",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_MC_GetSubChannelName(h, 0, s.Text(), kTextSize);
         }},
        {"PRAVIK_MC_GetQualityCheckControl",
         [](DeviceHandle h, Reads& s) {
             // Asks for quality-check kind 0, which no shipped machine's control answers. The
             // training count and the quality-check counter below are listed with the same reason.
             return PRAVIK_MC_GetQualityCheckControl(h, 0, 0, s.Word(0));
         }},
        {"PRAVIK_MC_GetTrainingCount",
         [](DeviceHandle h, Reads& s) { return PRAVIK_MC_GetTrainingCount(h, 0, 0, s.Word(0)); }},
        {"PRAVIK_MC_GetQualityCheckCounter",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_MC_GetQualityCheckCounter(h, 0, 0, s.Word(0));
         }},
        {"PRAVIK_MC_GetEDCReadErrorInjection",
         [](DeviceHandle h, Reads& s) {
             // This entry and the one for write errors both fill Word(0) and Word(1). They do not
             // disturb each other, because the reach test creates a new Reads inside the process
             // of each call.
             return PRAVIK_MC_GetEDCReadErrorInjection(h, 0, s.Word(0), s.Word(1));
         }},
        {"PRAVIK_MC_GetEDCWriteErrorInjection",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_MC_GetEDCWriteErrorInjection(h, 0, s.Word(0), s.Word(1));
         }},
        {"PRAVIK_EDC_GetMCTiles",
         [](DeviceHandle h, Reads& s) { return PRAVIK_EDC_GetMCTiles(h, s.Word(0)); }},
        {"PRAVIK_EDC_GetNoOfCounters",
         [](DeviceHandle h, Reads& s) {
             // Fills three words, where PRAVIK_DC_GetNoOfCounters fills one: the similar name does
             // not mean the same argument list.
             return PRAVIK_EDC_GetNoOfCounters(h, s.Word(0), s.Word(1), s.Word(2));
         }},
        {"PRAVIK_EDC_GetMCTileName",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_EDC_GetMCTileName(h, 0, s.Text(), kTextSize);
         }},
        {"PRAVIK_EDC_GetCounterProperty",
         [](DeviceHandle h, Reads& s) {
             // The EDC exports about a counter take two indexes before their output, while the
             // tile name above needs one.
             return PRAVIK_EDC_GetCounterProperty(h, 0, 0, s.Word(0));
         }},
        {"PRAVIK_EDC_GetCounterName",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_EDC_GetCounterName(h, 0, 0, s.Text(), kTextSize);
         }},
        {"PRAVIK_EDC_GetCounterEventName",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_EDC_GetCounterEventName(h, 0, 0, s.Text(), kTextSize);
         }},
        {"PRAVIK_EDC_GetErrorRateFieldName",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_EDC_GetErrorRateFieldName(h, 0, 0, s.Text(), kTextSize);
         }},
        {"PRAVIK_EDC_GetEventID",
         [](DeviceHandle h, Reads& s) { return PRAVIK_EDC_GetEventID(h, 0, 0, s.Word(0)); }},
        {"PRAVIK_EDC_ReadCounter",
         [](DeviceHandle h, Reads& s) { return PRAVIK_EDC_ReadCounter(h, 0, 0, s.Wide()); }},
        {"PRAVIK_EDC_ReadErrorRateField",
         [](DeviceHandle h, Reads& s) {
             // An error-rate field is written as a real, while PRAVIK_EDC_ReadCounter just above
             // writes through Wide(); the pointer types keep the two from being exchanged.
             return PRAVIK_EDC_ReadErrorRateField(h, 0, 0, s.Real(0));
         }},
        {"PRAVIK_EDC_HasEDCHardwareCountBug",
         [](DeviceHandle h, Reads& s) { return PRAVIK_EDC_HasEDCHardwareCountBug(h, s.Word(0)); }},
        {"PRAVIK_VCTF_QueryGNBVoltageSupport",
         [](DeviceHandle h, Reads&) { return PRAVIK_VCTF_QueryGNBVoltageSupport(h); }},
        {"PRAVIK_VCTF_GetGNBVoltageRequest",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_VCTF_GetGNBVoltageRequest(h, 0, s.Real(0), s.Word(0), s.Word(1));
         }},
        {"PRAVIK_VCTF_GetGNBVoltageLevel",
         [](DeviceHandle h, Reads& s) { return PRAVIK_VCTF_GetGNBVoltageLevel(h, 0, s.Real(0)); }},
        {"PRAVIK_VCTF_GNBVoltage2BitVIDSupported",
         [](DeviceHandle h, Reads&) { return PRAVIK_VCTF_GNBVoltage2BitVIDSupported(h); }},
        {"PRAVIK_VCTF_GetCNBVoltage",
         [](DeviceHandle h, Reads& s) { return PRAVIK_VCTF_GetCNBVoltage(h, s.Real(0)); }},
        {"PRAVIK_VCTF_GetGNBVoltageIDMax",
         [](DeviceHandle h, Reads& s) { return PRAVIK_VCTF_GetGNBVoltageIDMax(h, s.Word(0)); }},
        {"PRAVIK_VCTF_GetGNBVoltageFromID",
         [](DeviceHandle h, Reads& s) { return PRAVIK_VCTF_GetGNBVoltageFromID(h, 0, s.Real(0)); }},
        {"PRAVIK_I2C_GetData",
         [](DeviceHandle h, Reads& s) {
             // Uses the read form of the EEPROM's address, 0xA1. The count is the one tied to
             // Bytes(), so an export that keeps to it stays within the storage.
             return PRAVIK_I2C_GetData(h, kEepromRead, kCount, s.Bytes(), 0, s.Word(0));
         }},
        {"PRAVIK_I2C_GetI2CClock",
         [](DeviceHandle h, Reads& s) { return PRAVIK_I2C_GetI2CClock(h, s.Word(0)); }},
        {"PRAVIK_I2C_GetNumOEMI2CLines",
         [](DeviceHandle h, Reads& s) { return PRAVIK_I2C_GetNumOEMI2CLines(h, s.Word(0)); }},
        {"PRAVIK_I2C_GetOEMI2CLine",
         [](DeviceHandle h, Reads& s) { return PRAVIK_I2C_GetOEMI2CLine(h, 0, s.Word(0)); }},
        {"DCI2C_GetData",
         [](DeviceHandle h, Reads& s) {
             // The older name gets the same arguments as PRAVIK_I2C_GetData. Both have entries
             // because they are exports of their own, and with equal arguments their two rows show
             // whether they answer alike.
             return DCI2C_GetData(h, kEepromRead, kCount, s.Bytes(), 0, s.Word(0));
         }},
        {"GetI2CClock", [](DeviceHandle h, Reads&) { return ValueRead(GetI2CClock(h)); }},
        {"GetPravikVersion", [](DeviceHandle, Reads& s) { return GetPravikVersion(s.Text()); }},
        {"GetReadROMFailedList",
         [](DeviceHandle, Reads& s) { return GetReadROMFailedList(s.Word(0), s.Word(1)); }},
        {"GetROMReadFromFile",
         [](DeviceHandle, Reads& s) { return GetROMReadFromFile(s.Word(0), s.Word(1)); }},
        {"GetVoltage", [](DeviceHandle h, Reads& s) { return GetVoltage(h, s.Real(0), 0); }},
        {"GetManualFanSpeedControl",
         [](DeviceHandle h, Reads&) { return ValueRead(GetManualFanSpeedControl(h)); }},
        {"GetFanSpeed", [](DeviceHandle h, Reads&) { return ValueRead(GetFanSpeed(h)); }},
        {"GetRPMs", [](DeviceHandle h, Reads&) { return ValueRead(GetRPMs(h)); }},
        {"GetCurrent", [](DeviceHandle h, Reads&) { return ValueRead(GetCurrent(h, 0)); }},
        {"GetRemoteTemperature",
         [](DeviceHandle h, Reads&) { return ValueRead(GetRemoteTemperature(h)); }},
        {"GetDeviceID", [](DeviceHandle h, Reads&) { return ValueRead(GetDeviceID(h)); }},
        {"MMRegRead32",
         [](DeviceHandle h, Reads&) { return ValueRead(MMRegRead32(h, kConfigMirror)); }},
        {"GetQVXStatus", [](DeviceHandle h, Reads& s) { return GetQVXStatus(h, s.Word(0)); }},
        {"WMLIB_QueryWattmodeSupport",
         [](DeviceHandle h, Reads&) { return WMLIB_QueryWattmodeSupport(h); }},
        {"GetASICType", [](DeviceHandle, Reads&) { return GetASICType(); }},
        {"WMLIB_GetTable", [](DeviceHandle, Reads&) { return WMLIB_GetTable(); }},
        {"GetCGPerfMonitorStatus", [](DeviceHandle, Reads&) { return GetCGPerfMonitorStatus(); }},
        {"GetTSSCurrent", [](DeviceHandle, Reads&) { return ValueRead(GetTSSCurrent()); }},
        {"GetBoardID", [](DeviceHandle h, Reads& s) { return GetBoardID(h, s.Text()); }},
        {"GetDeviceInfo",
         [](DeviceHandle h, Reads& s) {
             return GetDeviceInfo(h, PRAVIK_DEVICE_INFO_FAMILY, s.Word(0));
         }},
        {"ReadPCIConfigReg32",
         [](DeviceHandle, Reads& s) { return ReadPCIConfigReg32(0, 0, 0, 0, s.Word(0)); }},
        {"DCGetNoOfControllers",
         [](DeviceHandle h, Reads& s) { return DCGetNoOfControllers(h, s.Word(0)); }},
        {"DCGetNoOfCounters",
         [](DeviceHandle h, Reads& s) { return DCGetNoOfCounters(h, s.Word(0)); }},
        {"DCGetCounterName",
         [](DeviceHandle h, Reads& s) { return DCGetCounterName(h, 0, s.Text(), kTextSize); }},
        {"DCReadCounter",
         [](DeviceHandle h, Reads& s) { return DCReadCounter(h, 0, 0, s.Word(0)); }},
        {"DCGetCounterStatus",
         [](DeviceHandle h, Reads& s) { return DCGetCounterStatus(h, 0, s.Word(0)); }},
        {"DCGetNoOfCommonCounters",
         [](DeviceHandle h, Reads& s) { return DCGetNoOfCommonCounters(h, s.Word(0)); }},
        {"DCGetCommonCounterName",
         [](DeviceHandle h, Reads& s) {
             return DCGetCommonCounterName(h, 0, s.Text(), kTextSize);
         }},
        {"DCReadCommonCounter",
         [](DeviceHandle h, Reads& s) { return DCReadCommonCounter(h, 0, s.Word(0)); }},
        {"DCGetCommonCounterStatus",
         [](DeviceHandle h, Reads& s) { return DCGetCommonCounterStatus(h, s.Word(0)); }},
        {"DCGetSWCounterStatus",
         [](DeviceHandle h, Reads& s) { return DCGetSWCounterStatus(h, s.Word(0)); }},
        {"DCGetCommonCounterSourceSelSupport",
         [](DeviceHandle h, Reads& s) { return DCGetCommonCounterSourceSelSupport(h, s.Word(0)); }},
        {"DCGetCommonCounterUrgentOnly",
         [](DeviceHandle h, Reads& s) { return DCGetCommonCounterUrgentOnly(h, s.Word(0)); }},
        {"GetClocks",
         [](DeviceHandle h, Reads& s) { return GetClocks(h, s.Word(0), s.Word(1), 0); }},
        {"GetDefaultClocks",
         [](DeviceHandle h, Reads& s) { return GetDefaultClocks(h, s.Word(0), s.Word(1)); }},
        {"RealTimeClockInfo", [](DeviceHandle h, Reads&) { return RealTimeClockInfo(h); }},
        {"GetRealTimeClockInfo",
         [](DeviceHandle h, Reads& s) { return GetRealTimeClockInfo(h, s.Word(0), s.Word(1), 0); }},
        {"GetCGOutputClockDescription",
         [](DeviceHandle h, Reads& s) { return GetCGOutputClockDescription(h, 0, 0, s.Text()); }},
        {"GetClockCounter",
         [](DeviceHandle h, Reads& s) { return GetClockCounter(h, s.Text(), 0, s.Word(0)); }},
        {"GetDPMMonitorStatus",
         [](DeviceHandle h, Reads&) { return GetDPMMonitorStatus(h, 0, 0); }},
        {"GetUPLLVCO", [](DeviceHandle h, Reads& s) { return GetUPLLVCO(h, s.Word(0)); }},
        {"GetUPLLMaxVCO", [](DeviceHandle h, Reads& s) { return GetUPLLMaxVCO(h, s.Word(0)); }},
        {"GetQVXCLK", [](DeviceHandle h, Reads& s) { return GetQVXCLK(h, s.Word(0), s.Word(1)); }},
        {"GetQVXClockGating",
         [](DeviceHandle h, Reads& s) { return GetQVXClockGating(h, s.Word(0)); }},
        {"GetUPLLSpreadSpectrumStatus",
         [](DeviceHandle h, Reads& s) { return GetUPLLSpreadSpectrumStatus(h, s.Word(0)); }},
        {"GetUPLLSpreadSpectrum",
         [](DeviceHandle h, Reads& s) { return GetUPLLSpreadSpectrum(h, s.Word(0), s.Real(0)); }},
        {"WMLIB_GetVDDCListEntry",
         [](DeviceHandle h, Reads& s) { return WMLIB_GetVDDCListEntry(h, 0, s.Word(0)); }},
        {"WMLIB_GetVDDCListSize",
         [](DeviceHandle h, Reads& s) { return WMLIB_GetVDDCListSize(h, s.Word(0)); }},
        {"WMLIB_GetWattmodeMode",
         [](DeviceHandle h, Reads& s) { return WMLIB_GetWattmodeMode(h, s.Word(0)); }},
        {"WMLIB_QueryWattmodeMode",
         [](DeviceHandle h, Reads& s) {
             // Matches the call of PRAVIK_WM_QueryWattmodeMode argument for argument. When one of
             // such a pair is changed, the other has to follow, or their rows no longer answer the
             // same question.
             return WMLIB_QueryWattmodeMode(h, s.Text(), kTextSize, 0, 0);
         }},
        {"WMLIB_GetWattmodeModeFromName",
         [](DeviceHandle h, Reads& s) {
             // The name is the input here and the word the output, the other way round from the
             // entries that ask for a name by its index.
             return WMLIB_GetWattmodeModeFromName(h, s.Word(0), kBootModeName);
         }},
        {"WMLIB_GetNumWMModes",
         [](DeviceHandle h, Reads& s) { return WMLIB_GetNumWMModes(h, s.Word(0)); }},
        {"WMLIB_QueryDPMStatus",
         [](DeviceHandle h, Reads& s) { return WMLIB_QueryDPMStatus(h, s.Text(), kTextSize); }},
        {"Display_GetDebugStatus",
         [](DeviceHandle h, Reads& s) { return Display_GetDebugStatus(h, 0, s.Word(0)); }},
        {"PCIE_GetDebugStatus",
         [](DeviceHandle h, Reads& s) { return PCIE_GetDebugStatus(h, 0, s.Word(0)); }},
        {"VIP_RegRead", [](DeviceHandle h, Reads& s) { return VIP_RegRead(h, 0, 0, s.Word(0)); }},
        {"ResetGetControlBranchCount",
         [](DeviceHandle h, Reads& s) {
             // Counts from item 1 like its PRAVIK_RESET_ form. Having no PRAVIK_ prefix, the
             // ResetGet exports are counted under "older names" in the README summary and not
             // under RESET.
             return ResetGetControlBranchCount(h, kFirstItem, s.Word(0));
         }},
        {"ResetGetControlBranchName",
         [](DeviceHandle h, Reads& s) {
             return ResetGetControlBranchName(h, kFirstItem, 0, s.Text());
         }},
        {"ResetGetStatusCount",
         [](DeviceHandle h, Reads& s) { return ResetGetStatusCount(h, kFirstItem, s.Word(0)); }},
        {"ResetGetStatus",
         [](DeviceHandle h, Reads& s) {
             return ResetGetStatus(h, kFirstItem, 0, s.Text(), s.Word(0));
         }},
        {"SIDGetNoOfFields",
         [](DeviceHandle h, Reads& s) { return SIDGetNoOfFields(h, s.Word(0)); }},
        {"SIDGetFieldName",
         [](DeviceHandle h, Reads& s) { return SIDGetFieldName(h, 0, s.Text(), kTextSize); }},
        {"SIDGetFieldValue",
         [](DeviceHandle h, Reads& s) { return SIDGetFieldValue(h, 0, s.Text(), kTextSize); }},
        {"SIDGetSerialIdDataSizeInBytes",
         [](DeviceHandle h, Reads& s) { return SIDGetSerialIdDataSizeInBytes(h, s.Word(0)); }},
        {"SIDGetSerialIDData",
         [](DeviceHandle h, Reads& s) { return SIDGetSerialIDData(h, 0, s.Bytes()); }},
        {"RomGetInfoStr",
         [](DeviceHandle h, Reads& s) {
             // The selection has to come first because the export reports on the ROM that is
             // selected at the time. When it fails, the conditional leaves the ROM export
             // uncalled, so no answer about some other ROM can get into the row.
             return SelectBiosStorage(h) ? RomGetInfoStr(h, ROM_INFOS_CATEGORY, s.Text())
                                         : PRAVIK_RESULT_FAILED;
         }},
        {"RomGetInfoVal",
         [](DeviceHandle h, Reads& s) {
             // The size is asked for as a value and the category above as a string. Each export
             // has its own set of items, so a ROM_INFOS_ name must not be given to this one nor a
             // ROM_INFOV_ name to the other.
             return SelectBiosStorage(h) ? RomGetInfoVal(h, ROM_INFOV_SIZE, s.Word(0))
                                         : PRAVIK_RESULT_FAILED;
         }},
        {"RomRead",
         [](DeviceHandle h, Reads& s) {
             // The length comes from Length() and not from kCount, as it does in PRAVIK_ROM_Read;
             // storage and length then both belong to the same Reads.
             return SelectBiosStorage(h) ? RomRead(h, 0, s.Length(), s.Bytes())
                                         : PRAVIK_RESULT_FAILED;
         }},
        {"ReadEfuseByFile",
         [](DeviceHandle h, Reads&) { return ReadEfuseByFile(h, kOutputFile, false); }},
        {"ReadEfuseByIndexFile",
         [](DeviceHandle h, Reads&) { return ReadEfuseByIndexFile(h, kOutputFile, false, false); }},
        {"ReadEfuseByIndex",
         [](DeviceHandle h, Reads& s) { return ReadEfuseByIndex(h, 0, 0, s.Word(0)); }},
        {"GetBiosPN", [](DeviceHandle h, Reads& s) { return GetBiosPN(h, s.Text(), kTextSize); }},
        {"GetROMInfo",
         [](DeviceHandle h, Reads& s) {
             // kCount bounds the bytes. Half(1) is the highest half index in the list, so Reads
             // has to provide at least two halves.
             return GetROMInfo(h, s.Bytes(), kCount, s.Half(0), s.Half(1));
         }},
        {"GetShaderConfig",
         [](DeviceHandle h, Reads& s) { return GetShaderConfig(h, s.Text(), kTextSize); }},
        {"GetSIMDConfig",
         [](DeviceHandle h, Reads& s) { return GetSIMDConfig(h, s.Text(), kTextSize); }},
        {"GetLeakageID",
         [](DeviceHandle h, Reads& s) { return GetLeakageID(h, s.Word(0), s.Single()); }},
        {"McGetChannel", [](DeviceHandle h, Reads& s) { return McGetChannel(h, s.Text()); }},
        {"McGetAdj",
         [](DeviceHandle h, Reads& s) {
             // Giving each output a word of its own is left to the writer of an entry: a repeated
             // index would compile and could give the same result code, so the tables would not
             // reveal it.
             return McGetAdj(h, s.Word(0), s.Word(1), s.Word(2), s.Word(3));
         }},
        {"McGetWdly",
         [](DeviceHandle h, Reads& s) {
             // Word(6) is the highest word index in the list, here and in PRAVIK_MC_GetWdly, so
             // Reads has to provide at least seven words.
             return McGetWdly(h, s.Word(0), s.Word(1), s.Word(2), s.Word(3), s.Word(4), s.Word(5),
                              s.Word(6));
         }},
        {"McGetTRxoffset",
         [](DeviceHandle h, Reads& s) {
             return McGetTRxoffset(h, s.Word(0), s.Word(1), s.Word(2));
         }},
        {"McGetAutocal",
         [](DeviceHandle h, Reads& s) {
             // McGetAutocal, McGetDrvdc, McGetDrv and McGetStr are all called with the handle and
             // five words. A call put under the wrong name would therefore compile, and the text
             // of the entry has to be compared with its call by eye.
             return McGetAutocal(h, s.Word(0), s.Word(1), s.Word(2), s.Word(3), s.Word(4));
         }},
        {"McGetRcvdc",
         [](DeviceHandle h, Reads& s) { return McGetRcvdc(h, s.Word(0), s.Word(1)); }},
        {"McGetDrvdc",
         [](DeviceHandle h, Reads& s) {
             return McGetDrvdc(h, s.Word(0), s.Word(1), s.Word(2), s.Word(3), s.Word(4));
         }},
        {"McGetDrv",
         [](DeviceHandle h, Reads& s) {
             return McGetDrv(h, s.Word(0), s.Word(1), s.Word(2), s.Word(3), s.Word(4));
         }},
        {"McGetStr",
         [](DeviceHandle h, Reads& s) {
             return McGetStr(h, s.Word(0), s.Word(1), s.Word(2), s.Word(3), s.Word(4));
         }},
        {"McGetTerm", [](DeviceHandle h, Reads& s) { return McGetTerm(h, s.Word(0), s.Word(1)); }},
        {"McReadReg", [](DeviceHandle h, Reads& s) { return McReadReg(h, 0, s.Word(0)); }},
        {"McGetRegList",
         [](DeviceHandle h, Reads& s) {
             return McGetRegList(h, s.Word(0), s.Word(1), 0, s.Word(2));
         }},
        {"McReadRegList",
         [](DeviceHandle h, Reads& s) {
             return McReadRegList(h, s.Word(0), s.Word(1), 0, s.Word(2), s.Word(3));
         }},
        {"McReadRegGroup",
         [](DeviceHandle h, Reads& s) {
             // Passes the arguments of McReadRegList after one more 0, which picks the register
             // group.
             return McReadRegGroup(h, 0, s.Word(0), s.Word(1), 0, s.Word(2), s.Word(3));
         }},
        {"McGetConfig",
         [](DeviceHandle h, Reads& s) { return McGetConfig(h, kFirstItem, s.Word(0)); }},
        {"PRAVIK_EnumerateDevices",
         [](DeviceHandle, Reads& s) { return PRAVIK_EnumerateDevices(s.Handle()); }},
        {"PRAVIK_GetDevice",
         [](DeviceHandle, Reads& s) { return PRAVIK_GetDevice(0, s.Handle()); }},
        {"PRAVIK_GetDeviceCount",
         [](DeviceHandle, Reads& s) { return PRAVIK_GetDeviceCount(s.Word(0)); }},
        {"PRAVIK_FindDevice",
         [](DeviceHandle, Reads& s) { return PRAVIK_FindDevice(kGpuBus, 0, 0, s.Handle()); }},
        {"PRAVIK_DEVICE_GetStatus",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_DEVICE_GetStatus(h, kDeviceStatusValue, s.Word(0));
         }},
        {"EnumerateDevices", [](DeviceHandle, Reads&) { return ValueRead(EnumerateDevices()); }},
        {"PRAVIK_MC_GetAdj",
         [](DeviceHandle h, Reads& s) {
             // The PRAVIK_MC_ entries from here to PRAVIK_MC_GetConfig repeat the older Mc exports
             // with equal arguments, apart from PRAVIK_MC_GetVrefInt, which has no older name in
             // the list. The same is true of PRAVIK_MC_GetGECC and the two memory-clock PLL
             // entries after them.
             return PRAVIK_MC_GetAdj(h, s.Word(0), s.Word(1), s.Word(2), s.Word(3));
         }},
        {"PRAVIK_MC_GetWdly",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_MC_GetWdly(h, s.Word(0), s.Word(1), s.Word(2), s.Word(3), s.Word(4),
                                      s.Word(5), s.Word(6));
         }},
        {"PRAVIK_MC_GetTRxoffset",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_MC_GetTRxoffset(h, s.Word(0), s.Word(1), s.Word(2));
         }},
        {"PRAVIK_MC_GetAutocal",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_MC_GetAutocal(h, s.Word(0), s.Word(1), s.Word(2), s.Word(3), s.Word(4));
         }},
        {"PRAVIK_MC_GetRcvdc",
         [](DeviceHandle h, Reads& s) { return PRAVIK_MC_GetRcvdc(h, s.Word(0), s.Word(1)); }},
        {"PRAVIK_MC_GetDrvdc",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_MC_GetDrvdc(h, s.Word(0), s.Word(1), s.Word(2), s.Word(3), s.Word(4));
         }},
        {"PRAVIK_MC_GetDrv",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_MC_GetDrv(h, s.Word(0), s.Word(1), s.Word(2), s.Word(3), s.Word(4));
         }},
        {"PRAVIK_MC_GetStr",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_MC_GetStr(h, s.Word(0), s.Word(1), s.Word(2), s.Word(3), s.Word(4));
         }},
        {"PRAVIK_MC_GetTerm",
         [](DeviceHandle h, Reads& s) { return PRAVIK_MC_GetTerm(h, s.Word(0), s.Word(1)); }},
        {"PRAVIK_MC_GetVrefInt",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_MC_GetVrefInt(h, s.Word(0), s.Word(1), s.Word(2), s.Word(3));
         }},
        {"PRAVIK_MC_GetChannel",
         [](DeviceHandle h, Reads& s) { return PRAVIK_MC_GetChannel(h, s.Text()); }},
        {"PRAVIK_MC_ReadReg",
         [](DeviceHandle h, Reads& s) { return PRAVIK_MC_ReadReg(h, 0, s.Word(0)); }},
        {"PRAVIK_MC_GetRegList",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_MC_GetRegList(h, s.Word(0), s.Word(1), 0, s.Word(2));
         }},
        {"PRAVIK_MC_ReadRegList",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_MC_ReadRegList(h, s.Word(0), s.Word(1), 0, s.Word(2), s.Word(3));
         }},
        {"PRAVIK_MC_ReadRegGroup",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_MC_ReadRegGroup(h, 0, s.Word(0), s.Word(1), 0, s.Word(2), s.Word(3));
         }},
        {"PRAVIK_MC_GetConfig",
         [](DeviceHandle h, Reads& s) { return PRAVIK_MC_GetConfig(h, kFirstItem, s.Word(0)); }},
        {"PRAVIK_MC_GetGECC",
         [](DeviceHandle h, Reads& s) { return PRAVIK_MC_GetGECC(h, s.Word(0)); }},
        {"PRAVIK_MC_GetMCLKPLLSpreadSpectrumStatus",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_MC_GetMCLKPLLSpreadSpectrumStatus(h, s.Word(0));
         }},
        {"PRAVIK_MC_GetMCLKPLLSpreadSpectrum",
         [](DeviceHandle h, Reads& s) {
             // Takes the same arguments as the spread-spectrum reads of the UPLL and the QVN PLL
             // but, unlike those, is not listed in FailsOnEveryMachine.
             return PRAVIK_MC_GetMCLKPLLSpreadSpectrum(h, s.Word(0), s.Real(0));
         }},
        {"PRAVIK_PM_QueryClockGatingIpBlockName",
         [](DeviceHandle h, Reads& s) {
             // No length goes with Name(), so its storage has to take the longest block name. The
             // gating queries and statuses below ask about index 0 too, so their rows belong to
             // the block named here or in the power-gating entry that follows.
             return PRAVIK_PM_QueryClockGatingIpBlockName(h, 0, s.Name());
         }},
        {"PRAVIK_PM_QueryPowerGatingIpBlockName",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_PM_QueryPowerGatingIpBlockName(h, 0, s.Name());
         }},
        {"PRAVIK_PM_QueryClockGating",
         [](DeviceHandle h, Reads& s) { return PRAVIK_PM_QueryClockGating(h, 0, s.Word(0)); }},
        {"PRAVIK_PM_GetClockGatingStatus",
         [](DeviceHandle h, Reads& s) { return PRAVIK_PM_GetClockGatingStatus(h, 0, s.Word(0)); }},
        {"PRAVIK_PM_QueryPowerGating",
         [](DeviceHandle h, Reads& s) { return PRAVIK_PM_QueryPowerGating(h, 0, s.Word(0)); }},
        {"PRAVIK_PM_GetPowerGatingStatus",
         [](DeviceHandle h, Reads& s) { return PRAVIK_PM_GetPowerGatingStatus(h, 0, s.Word(0)); }},
        {"PRAVIK_PM_GetPowerGatingState",
         [](DeviceHandle h, Reads& s) { return PRAVIK_PM_GetPowerGatingState(h, 0, s.Word(0)); }},
        {"PRAVIK_PM_GetPowerGatingCount",
         [](DeviceHandle h, Reads& s) { return PRAVIK_PM_GetPowerGatingCount(h, 0, s.Word(0)); }},
        {"PRAVIK_PM_QueryPowerNumber",
         [](DeviceHandle h, Reads&) { return PRAVIK_PM_QueryPowerNumber(h, 0); }},
        {"PRAVIK_PM_GetPowerNumber",
         [](DeviceHandle h, Reads& s) { return PRAVIK_PM_GetPowerNumber(h, 0, s.Word(0)); }},
        {"PRAVIK_PM_GetBAPMParameter",
         [](DeviceHandle h, Reads& s) { return PRAVIK_PM_GetBAPMParameter(h, 0, 0, s.Real(0)); }},
        {"PRAVIK_PMM_GetRegCount",
         [](DeviceHandle h, Reads& s) { return PRAVIK_PMM_GetRegCount(h, s.Word(0)); }},
        {"PRAVIK_PMM_GetRegName",
         [](DeviceHandle h, Reads& s) { return PRAVIK_PMM_GetRegName(h, 0, s.Text(), kTextSize); }},
        {"PRAVIK_PMM_ReadReg", [](DeviceHandle h, Reads&) { return PRAVIK_PMM_ReadReg(h, 0); }},
        {"PRAVIK_PMM_GetRegFieldCount",
         [](DeviceHandle h, Reads& s) { return PRAVIK_PMM_GetRegFieldCount(h, 0, s.Word(0)); }},
        {"PRAVIK_PMM_GetRegFieldInfo",
         [](DeviceHandle h, Reads& s) {
             // Describes field 0 of register 0. PRAVIK_PMM_GetRegFieldVal, asked with the same two
             // indexes, is listed as failing on every machine, so a row of 0 here does not promise
             // a value there.
             return PRAVIK_PMM_GetRegFieldInfo(h, 0, 0, s.Text(), kTextSize);
         }},
        {"PRAVIK_PMM_GetRegFieldVal",
         [](DeviceHandle h, Reads& s) { return PRAVIK_PMM_GetRegFieldVal(h, 0, 0, s.Word(0)); }},
        {"PRAVIK_ReadPCIConfigReg32",
         [](DeviceHandle, Reads& s) { return PRAVIK_ReadPCIConfigReg32(0, 0, 0, 0, s.Word(0)); }},
        {"PRAVIK_ReadPCIConfigReg16",
         [](DeviceHandle, Reads& s) { return PRAVIK_ReadPCIConfigReg16(0, 0, 0, 0, s.Half(0)); }},
        {"PRAVIK_ReadPCIConfigReg8",
         [](DeviceHandle, Reads& s) { return PRAVIK_ReadPCIConfigReg8(0, 0, 0, 0, s.Bytes()); }},
        {"PRAVIK_MMRegRead32",
         [](DeviceHandle h, Reads& s) { return PRAVIK_MMRegRead32(h, kConfigMirror, s.Word(0)); }},
        {"PRAVIK_PCIConfigRegRead32",
         [](DeviceHandle h, Reads& s) { return PRAVIK_PCIConfigRegRead32(h, 0, s.Word(0)); }},
        {"PRAVIK_GPU_MemRead",
         [](DeviceHandle h, Reads& s) {
             // Buffer and count both follow Reads, so a larger Reads::kCount widens this read
             // together with the I2C reads, the SMBus block read and the ROM information calls.
             return PRAVIK_GPU_MemRead(h, 0, 0, s.Bytes(), kCount, 0);
         }},
        {"PRAVIK_SMUINDRead32",
         [](DeviceHandle h, Reads& s) { return PRAVIK_SMUINDRead32(h, 0, s.Word(0)); }},
        {"PRAVIK_RCUINDRead32",
         [](DeviceHandle h, Reads& s) { return PRAVIK_RCUINDRead32(h, 0, s.Word(0)); }},
        {"PRAVIK_NBMISCRead32",
         [](DeviceHandle h, Reads& s) { return PRAVIK_NBMISCRead32(h, 0, s.Word(0)); }},
        {"PRAVIK_TCCRead32",
         [](DeviceHandle h, Reads& s) { return PRAVIK_TCCRead32(h, 0, s.Word(0)); }},
        {"PRAVIK_GetISRNumber",
         [](DeviceHandle h, Reads& s) { return PRAVIK_GetISRNumber(h, s.Word(0), s.Word(1)); }},
        {"PRAVIK_GetHWInfo",
         [](DeviceHandle h, Reads& s) { return PRAVIK_GetHWInfo(h, kFirstItem, s.Word(0)); }},
        {"PRAVIK_GetVersion",
         [](DeviceHandle, Reads& s) { return PRAVIK_GetVersion(s.Text(), kTextSize); }},
        {"PRAVIK_GetLastErrorMessage",
         [](DeviceHandle, Reads& s) { return PRAVIK_GetLastErrorMessage(s.Text(), kTextSize); }},
        {"PRAVIK_SMBUS_BlockRead",
         [](DeviceHandle, Reads& s) {
             // The SMBus exports take no device handle, which is why the parameter is unnamed.
             // They ask the machine and not a device, so the question is the same in the rows of
             // all its devices.
             return PRAVIK_SMBUS_BlockRead(0, kClockChip, 0, s.Bytes(), kCount);
         }},
        {"PRAVIK_SMBUS_ByteRead",
         [](DeviceHandle, Reads& s) { return PRAVIK_SMBUS_ByteRead(0, kClockChip, s.Bytes()); }},
        {"PRAVIK_SMBUS_ByteDataRead",
         [](DeviceHandle, Reads& s) {
             // Has one argument more than PRAVIK_SMBUS_ByteRead: the SMBus read-byte-data transfer
             // sends a command code, 0 here, before the chip answers, and the plain receive-byte
             // transfer sends none.
             return PRAVIK_SMBUS_ByteDataRead(0, kClockChip, 0, s.Bytes());
         }},
        {"PRAVIK_SMBUS_DetectGPU",
         [](DeviceHandle, Reads&) { return PRAVIK_SMBUS_DetectGPU(kSmbusGpu); }},
        {"PRAVIK_SMBUS_MMRegRead32",
         [](DeviceHandle, Reads& s) { return PRAVIK_SMBUS_MMRegRead32(kSmbusGpu, 0, s.Word(0)); }},
        {"PRAVIK_SMC_GetCACMonitorLog",
         [](DeviceHandle h, Reads&) { return PRAVIK_SMC_GetCACMonitorLog(h, kOutputFile, 0); }},
        {"PRAVIK_SMC_GetDPMMonitorLog",
         [](DeviceHandle h, Reads&) { return PRAVIK_SMC_GetDPMMonitorLog(h, kOutputFile); }},
        {"PRAVIK_SMC_GetCACHistoryNumEntries",
         [](DeviceHandle h, Reads& s) { return PRAVIK_SMC_GetCACHistoryNumEntries(h, s.Word(0)); }},
        {"PRAVIK_SMC_GetDPMHistoryNumEntries",
         [](DeviceHandle h, Reads& s) { return PRAVIK_SMC_GetDPMHistoryNumEntries(h, s.Word(0)); }},
        {"PRAVIK_SMC_GetCACVDDCPowerConsumption",
         [](DeviceHandle h, Reads& s) {
             // Single() serves this export and the ones for the leakage current. It cannot stand
             // in for Real(): the exports write through pointers, and C++ does not convert a
             // pointer to one floating-point type into a pointer to another.
             return PRAVIK_SMC_GetCACVDDCPowerConsumption(h, s.Single());
         }},
        {"PRAVIK_SMC_IsCACSMCEnabled",
         [](DeviceHandle h, Reads& s) { return PRAVIK_SMC_IsCACSMCEnabled(h, s.Bytes()); }},
        {"PRAVIK_SMC_IsPPMStatusAvailable",
         [](DeviceHandle h, Reads&) { return PRAVIK_SMC_IsPPMStatusAvailable(h); }},
        {"PRAVIK_SMC_GetPPMStatus",
         [](DeviceHandle h, Reads& s) { return PRAVIK_SMC_GetPPMStatus(h, s.Word(0)); }},
        {"PRAVIK_SMC_GetTdpLimit",
         [](DeviceHandle h, Reads& s) { return PRAVIK_SMC_GetTdpLimit(h, s.Word(0)); }},
        {"PRAVIK_SMC_GetNearTdpLimit",
         [](DeviceHandle h, Reads& s) { return PRAVIK_SMC_GetNearTdpLimit(h, s.Word(0)); }},
        {"PRAVIK_SMC_GetUcodeVersion",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_SMC_GetUcodeVersion(h, s.Text(), kTextSize);
         }},
        {"PRAVIK_ROM_GetInfoStr",
         [](DeviceHandle h, Reads& s) {
             // A 1 in this row can mean that the selection failed or that the export did, since
             // both give PRAVIK_RESULT_FAILED here. The Error line recorded next to the result is
             // what tells them apart.
             return SelectBiosStorage(h) ? PRAVIK_ROM_GetInfoStr(h, ROM_INFOS_CATEGORY, s.Text())
                                         : PRAVIK_RESULT_FAILED;
         }},
        {"PRAVIK_ROM_GetInfoVal",
         [](DeviceHandle h, Reads& s) {
             return SelectBiosStorage(h) ? PRAVIK_ROM_GetInfoVal(h, ROM_INFOV_SIZE, s.Word(0))
                                         : PRAVIK_RESULT_FAILED;
         }},
        {"PRAVIK_ROM_Read",
         [](DeviceHandle h, Reads& s) {
             // The two ROM entries after this one make no selection. PRAVIK_ROM_GenericI2CRead
             // names its chip by address instead.
             return SelectBiosStorage(h) ? PRAVIK_ROM_Read(h, 0, s.Length(), s.Bytes())
                                         : PRAVIK_RESULT_FAILED;
         }},
        {"PRAVIK_ROM_RompointerRead",
         [](DeviceHandle h, Reads&) { return PRAVIK_ROM_RompointerRead(h, kOutputFile); }},
        {"PRAVIK_ROM_GenericI2CRead",
         [](DeviceHandle h, Reads&) {
             // This read is given the write form of the EEPROM's address, 0xA0, where
             // PRAVIK_I2C_GetData is given 0xA1. It also gets a file name in place of a buffer, so
             // kCount is not bounded by the storage of Reads in this call.
             return PRAVIK_ROM_GenericI2CRead(h, 0, kEepromWrite, 0, kOutputFile, kCount, 0);
         }},
        {"PRAVIK_ReadEfuseByFile",
         [](DeviceHandle h, Reads&) { return PRAVIK_ReadEfuseByFile(h, kOutputFile, false); }},
        {"PRAVIK_ReadEfuseByIndexFile",
         [](DeviceHandle h, Reads&) {
             // The file is an input here in spite of the constant's name: by the reason in
             // FailsOnEveryMachine, the export reads a description file that the call does not
             // provide. Reading by index, the next entry, takes no file.
             return PRAVIK_ReadEfuseByIndexFile(h, kOutputFile, false, false);
         }},
        {"PRAVIK_ReadEfuseByIndex",
         [](DeviceHandle h, Reads& s) { return PRAVIK_ReadEfuseByIndex(h, 0, 0, s.Word(0)); }},
        {"PRAVIK_GetBiosPN",
         [](DeviceHandle h, Reads& s) { return PRAVIK_GetBiosPN(h, s.Text(), kTextSize); }},
        {"PRAVIK_GetROMInfo",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_GetROMInfo(h, s.Bytes(), kCount, s.Half(0), s.Half(1));
         }},
        {"PRAVIK_GetShaderConfig",
         [](DeviceHandle h, Reads& s) { return PRAVIK_GetShaderConfig(h, s.Text(), kTextSize); }},
        {"PRAVIK_GetSIMDConfig",
         [](DeviceHandle h, Reads& s) { return PRAVIK_GetSIMDConfig(h, s.Text(), kTextSize); }},
        {"PRAVIK_GetCUConfig",
         [](DeviceHandle h, Reads& s) { return PRAVIK_GetCUConfig(h, s.Text(), kTextSize); }},
        {"PRAVIK_GetLeakageID",
         [](DeviceHandle h, Reads& s) { return PRAVIK_GetLeakageID(h, s.Word(0), s.Single()); }},
        {"PRAVIK_SYSCLOCK_QuerySupport",
         [](DeviceHandle, Reads& s) { return PRAVIK_SYSCLOCK_QuerySupport(0, s.Word(0)); }},
        {"PRAVIK_SYSCLOCK_GetClock",
         [](DeviceHandle, Reads& s) { return PRAVIK_SYSCLOCK_GetClock(0, s.Real(0)); }},
        {"PRAVIK_GetReadROMFailedList",
         [](DeviceHandle, Reads& s) { return PRAVIK_GetReadROMFailedList(s.Word(0), s.Word(1)); }},
        {"PRAVIK_GetULPSEnabledList",
         [](DeviceHandle, Reads& s) { return PRAVIK_GetULPSEnabledList(s.Word(0), s.Word(1)); }},
        {"PRAVIK_SYSTEM_GetInfo",
         [](DeviceHandle, Reads& s) {
             // The system exports leave the handle unused as well. They are still called once for
             // each device, because the reach test pairs the whole list with each of them.
             return PRAVIK_SYSTEM_GetInfo(kProcessorInfo, s.Text(), kTextSize);
         }},
        {"PRAVIK_VCTF_DetectThermalControlDevice",
         [](DeviceHandle h, Reads&) { return PRAVIK_VCTF_DetectThermalControlDevice(h, 0); }},
        {"PRAVIK_VCTF_QueryThermalControlCapability",
         [](DeviceHandle h, Reads&) { return PRAVIK_VCTF_QueryThermalControlCapability(h, 0); }},
        {"PRAVIK_VCTF_GetThermalInfo",
         [](DeviceHandle h, Reads& s) {
             // Text() supplies both strings. That is enough here, since the test keeps the result
             // code and does not look at what was written.
             return PRAVIK_VCTF_GetThermalInfo(h, 0, s.Text(), kTextSize, s.Text(), kTextSize);
         }},
        {"PRAVIK_VCTF_GetTempMinMax",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_VCTF_GetTempMinMax(h, s.Real(0), s.Real(1));
         }},
        {"PRAVIK_VCTF_QueryTempSensor",
         [](DeviceHandle h, Reads& s) { return PRAVIK_VCTF_QueryTempSensor(h, 0, 0, s.Word(0)); }},
        {"PRAVIK_VCTF_GetTemperature",
         [](DeviceHandle h, Reads& s) {
             // The sensor is picked by the thermal exports' id 39 and not by 29, the number the
             // control itself uses; passing 29 would ask for another sensor. The location entry
             // below uses the same id, so the two rows are about one sensor.
             return PRAVIK_VCTF_GetTemperature(h, kDieSensor, s.Real(0));
         }},
        {"PRAVIK_VCTF_GetRemoteTemperature",
         [](DeviceHandle h, Reads& s) { return PRAVIK_VCTF_GetRemoteTemperature(h, s.Real(0)); }},
        {"PRAVIK_VCTF_GetSensorLocation",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_VCTF_GetSensorLocation(h, kDieSensor, s.Real(0), s.Real(1));
         }},
        {"PRAVIK_VCTF_QueryChipDimension",
         [](DeviceHandle h, Reads& s) {
             // Real(3) is the highest real index in the list, so Reads has to provide at least
             // four reals.
             return PRAVIK_VCTF_QueryChipDimension(h, s.Real(0), s.Real(1), s.Real(2), s.Real(3));
         }},
        {"PRAVIK_VCTF_GetThermalBAPMParameter",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_VCTF_GetThermalBAPMParameter(h, 0, 0, s.Real(0));
         }},
        {"PRAVIK_VCTF_GetManualFanSpeedControl",
         [](DeviceHandle h, Reads& s) {
             // The setting goes to the word and the result stands apart from it. The older
             // GetManualFanSpeedControl answers the setting itself, so a setting of 0 can be a
             // read in this row and a failure in the older one.
             return PRAVIK_VCTF_GetManualFanSpeedControl(h, s.Word(0));
         }},
        {"PRAVIK_VCTF_GetFanSpeed",
         [](DeviceHandle h, Reads& s) { return PRAVIK_VCTF_GetFanSpeed(h, s.Bytes()); }},
        {"PRAVIK_VCTF_GetFanRPM",
         [](DeviceHandle h, Reads& s) { return PRAVIK_VCTF_GetFanRPM(h, s.Word(0)); }},
        {"PRAVIK_VCTF_GetFanEdgePerRevolution",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_VCTF_GetFanEdgePerRevolution(h, s.Word(0));
         }},
        {"PRAVIK_VCTF_QueryCurrentControlCapability",
         [](DeviceHandle h, Reads&) { return PRAVIK_VCTF_QueryCurrentControlCapability(h, 0); }},
        {"PRAVIK_VCTF_GetCurrent",
         [](DeviceHandle h, Reads& s) { return PRAVIK_VCTF_GetCurrent(h, s.Real(0), 0); }},
        {"PRAVIK_VCTF_GetFirmwareVersion",
         [](DeviceHandle h, Reads& s) { return PRAVIK_VCTF_GetFirmwareVersion(h, s.Text()); }},
        {"PRAVIK_VCTF_GetLeakageID",
         [](DeviceHandle h, Reads& s) { return PRAVIK_VCTF_GetLeakageID(h, s.Word(0)); }},
        {"PRAVIK_VCTF_GetLeakageCurrentValue",
         [](DeviceHandle h, Reads& s) {
             // Answers the current alone, after PRAVIK_VCTF_GetLeakageID has answered the ID
             // alone. PRAVIK_GetLeakageID, without the VCTF, fills a word and a single in one
             // call.
             return PRAVIK_VCTF_GetLeakageCurrentValue(h, s.Single());
         }},
        {"PRAVIK_QVX_GetUPLLVCO",
         [](DeviceHandle h, Reads& s) { return PRAVIK_QVX_GetUPLLVCO(h, s.Word(0)); }},
        {"PRAVIK_QVN_GetQVNPLLVCO",
         [](DeviceHandle h, Reads& s) { return PRAVIK_QVN_GetQVNPLLVCO(h, s.Word(0)); }},
        {"PRAVIK_QVX_GetQVXCLK",
         [](DeviceHandle h, Reads& s) { return PRAVIK_QVX_GetQVXCLK(h, s.Word(0), s.Word(1)); }},
        {"PRAVIK_QVN_GetQVNCLK",
         [](DeviceHandle h, Reads& s) { return PRAVIK_QVN_GetQVNCLK(h, s.Word(0), s.Word(1)); }},
        {"PRAVIK_QVX_GetUPLLMaxVCO",
         [](DeviceHandle h, Reads& s) { return PRAVIK_QVX_GetUPLLMaxVCO(h, s.Word(0)); }},
        {"PRAVIK_QVN_GetQVNPLLMaxVCO",
         [](DeviceHandle h, Reads& s) { return PRAVIK_QVN_GetQVNPLLMaxVCO(h, s.Word(0)); }},
        {"PRAVIK_QVX_GetUPLLSpreadSpectrumStatus",
         [](DeviceHandle h, Reads& s) {
             // The two status exports are not listed as failing on every machine, while reading
             // the spread itself, in the two entries after them, is listed for the UPLL as well as
             // for the QVN PLL.
             return PRAVIK_QVX_GetUPLLSpreadSpectrumStatus(h, s.Word(0));
         }},
        {"PRAVIK_QVN_GetQVNPLLSpreadSpectrumStatus",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_QVN_GetQVNPLLSpreadSpectrumStatus(h, s.Word(0));
         }},
        {"PRAVIK_QVX_GetUPLLSpreadSpectrum",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_QVX_GetUPLLSpreadSpectrum(h, s.Word(0), s.Real(0));
         }},
        {"PRAVIK_QVN_GetQVNPLLSpreadSpectrum",
         [](DeviceHandle h, Reads& s) {
             // The one QVN export with an entry in FailsOnEveryMachine. When another QVN export
             // fails without an Error line, its row gets the bare "(no Error line)" with no reason
             // after it.
             return PRAVIK_QVN_GetQVNPLLSpreadSpectrum(h, s.Word(0), s.Real(0));
         }},
        {"PRAVIK_QVX_GetQVXClockGating",
         [](DeviceHandle h, Reads& s) { return PRAVIK_QVX_GetQVXClockGating(h, s.Word(0)); }},
        {"PRAVIK_QVX_GetCounter",
         [](DeviceHandle h, Reads& s) { return PRAVIK_QVX_GetCounter(h, 0, s.Word(0)); }},
        {"PRAVIK_QVX_GetQVXStatus",
         [](DeviceHandle h, Reads& s) { return PRAVIK_QVX_GetQVXStatus(h, 0, s.Word(0)); }},
        {"PRAVIK_QVN_GetQVNStatus",
         [](DeviceHandle h, Reads& s) { return PRAVIK_QVN_GetQVNStatus(h, 0, s.Word(0)); }},
        {"PRAVIK_ACP_GetACPStatus",
         [](DeviceHandle h, Reads& s) { return PRAVIK_ACP_GetACPStatus(h, 0, s.Word(0)); }},
        {"PRAVIK_VCTF_DetectVoltageControlDevice",
         [](DeviceHandle h, Reads&) { return PRAVIK_VCTF_DetectVoltageControlDevice(h, 0); }},
        {"PRAVIK_VCTF_QueryVoltageControlCapability",
         [](DeviceHandle h, Reads&) { return PRAVIK_VCTF_QueryVoltageControlCapability(h, 0); }},
        {"PRAVIK_VCTF_GetVoltageLegacy",
         [](DeviceHandle h, Reads& s) {
             // Passes the kMaximumVddc bit where the older GetVoltage passes 0. Both are listed
             // with the same reason, the missing VID voltage objects, so on the shipped machines
             // the choice of voltage does not decide the outcome.
             return PRAVIK_VCTF_GetVoltageLegacy(h, s.Real(0), kMaximumVddc);
         }},
        {"PRAVIK_VCTF_QueryVoltageCap",
         [](DeviceHandle h, Reads& s) { return PRAVIK_VCTF_QueryVoltageCap(h, 0, 0, s.Word(0)); }},
        {"PRAVIK_VCTF_GetVoltage",
         [](DeviceHandle h, Reads& s) {
             // Shares its name with the older GetVoltage but not its argument list, and it is not
             // listed as failing on every machine while that one is.
             return PRAVIK_VCTF_GetVoltage(h, s.Real(0), 0, 0, s.Word(0));
         }},
        {"PRAVIK_VCTF_GetVoltageList",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_VCTF_GetVoltageList(h, s.Word(0), s.Word(1), 0, 0);
         }},
        {"PRAVIK_VCTF_GetVoltageTable",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_VCTF_GetVoltageTable(h, s.Text(), kTextSize, 0);
         }},
        {"PRAVIK_VCTF_VTMM_GetItemValue",
         [](DeviceHandle h, Reads& s) { return PRAVIK_VCTF_VTMM_GetItemValue(h, 0, s.Real(0)); }},
        {"PRAVIK_WM_GetWattmodeMode",
         [](DeviceHandle h, Reads& s) { return PRAVIK_WM_GetWattmodeMode(h, s.Word(0)); }},
        {"PRAVIK_WM_QueryWattmodeMode",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_WM_QueryWattmodeMode(h, s.Text(), kTextSize, 0, 0);
         }},
        {"PRAVIK_WM_QueryDPMStatusReport",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_WM_QueryDPMStatusReport(h, s.Text(), kTextSize);
         }},
        {"PRAVIK_WM_QueryWattmodeSupport",
         [](DeviceHandle h, Reads&) { return PRAVIK_WM_QueryWattmodeSupport(h, 0); }},
        {"PRAVIK_WM_QueryInferredStatesGeneration",
         [](DeviceHandle h, Reads&) { return PRAVIK_WM_QueryInferredStatesGeneration(h); }},
        {"PRAVIK_WM_GetVDDCListSize",
         [](DeviceHandle h, Reads& s) { return PRAVIK_WM_GetVDDCListSize(h, s.Word(0)); }},
        {"PRAVIK_WM_GetWattmodeModeFromName",
         [](DeviceHandle h, Reads& s) {
             return PRAVIK_WM_GetWattmodeModeFromName(h, s.Word(0), kBootModeName);
         }},
        {"PRAVIK_WM_GetNumWMModes",
         [](DeviceHandle h, Reads& s) { return PRAVIK_WM_GetNumWMModes(h, s.Word(0)); }},
        {"PRAVIK_WM_GetVDDCListEntry",
         [](DeviceHandle h, Reads& s) { return PRAVIK_WM_GetVDDCListEntry(h, 0, s.Word(0)); }},
        {"PRAVIK_WM_GetDpmInfo",
         [](DeviceHandle h, Reads& s) {
             // Numbers its first argument from 1 and the next from 0, as the reset exports do.
             return PRAVIK_WM_GetDpmInfo(h, kFirstItem, 0, s.Word(0));
         }},
        {"PRAVIK_WM_GetTable", [](DeviceHandle h, Reads&) { return PRAVIK_WM_GetTable(h); }},
        {"PRAVIK_WM_GetPowerLevel",
         [](DeviceHandle h, Reads& s) { return PRAVIK_WM_GetPowerLevel(h, s.Word(0), 0); }},
    };
}

// The read-style exports that fail on every shipped machine, and why: a control that only a
// later family builds, an answer the built families' controls give by design, an export that
// answers a fixed result, or a read whose input no machine or call gives.
const std::map<std::string, std::string>& FailsOnEveryMachine()
{
    // These reasons end up in the tables: for a listed export that fails without an Error line,
    // the reach test writes "(no Error line) " and then this text. A changed wording therefore
    // makes the comparison fail until the tables are written again, and a line break inside a
    // reason would split the row, as a table holds one row a line.
    static const std::string kPowerManagement =
        "what no built family's power-management control answers: "
        "the register fields and power-gating counts";
    // Shared by five exports. The counts of types, configurations and instances and the
    // configuration name are outside it.
    static const std::string kRingOscillator =
        "the ring-oscillator capture: Farvale and Gorvale parts and their definition files";
    // Belongs to a single export, PRAVIK_QVN_GetQVNPLLSpreadSpectrum, although the text speaks of
    // the whole control.
    static const std::string kQvn = "the QVN PLL control: Gorvale and later families";
    // Holds for the arguments the entries pass now: they ask for kind 0, and a call changed to
    // another kind would need its reason looked at again.
    static const std::string kTraining =
        "training counts and quality-check kind 0: the Farvale and Varrow EDC controls";
    // Given to the older name and to the PRAVIK_QVX_ form alike. The exports for the
    // spread-spectrum status are not covered.
    static const std::string kVideoPll =
        "the UPLL's spread spectrum: the Gorvale video PLL control reads it";
    // For exports whose answer depends on no device. GetTSSCurrent answers a value, so its fixed
    // failure is a 0 that ValueRead turns into PRAVIK_RESULT_FAILED; a row for it without an Error
    // line reads "1", a tab and "(no Error line) answers a fixed failure by its contract".
    static const std::string kFixed = "answers a fixed failure by its contract";
    // Applies to the four efuse exports that work from a file, two older names and their PRAVIK_
    // forms; those that read one efuse by its index are not in the map.
    static const std::string kNoFile = "reads a description file that the call does not give";
    // The 1 is also the number of a failed call, so the result alone cannot tell an empty list
    // from a failure and the row counts as not read. The reason stops being true for a machine
    // where a ROM read fails or ULPS is enabled. The older GetReadROMFailedList has no entry.
    static const std::string kEmptyList =
        "an empty list (every ROM read succeeded, no ULPS) "
        "returns 1 by its contract";
    // Rests on the contents of the shipped images: a machine whose image had such voltage objects
    // could make GetVoltage and PRAVIK_VCTF_GetVoltageLegacy read, and their two entries would
    // have to go.
    static const std::string kVidVoltage =
        "the video BIOS VID voltage control, which needs GPIO VID voltage objects that no "
        "machine's image has";
    // Stands after the reason strings because its initializer copies them, and local statics are
    // set up in the order in which the first call reaches them. The map sorts itself by name, so
    // the order of the lines has no effect, but each name has to equal the text in ReadCalls, by
    // which the reach test looks it up.
    static const std::map<std::string, std::string> exports = {
        {"GetASICType", kFixed},
        {"GetCGPerfMonitorStatus", kFixed},
        {"GetTSSCurrent", kFixed},
        {"GetUPLLSpreadSpectrum", kVideoPll},
        {"GetVoltage", kVidVoltage},
        {"PRAVIK_CLOCK_GetCGPerfMonitorStatus", kFixed},
        {"PRAVIK_DISPLAY_GetDisplayPipes", kFixed},
        {"PRAVIK_DISPLAY_GetEnhancedStutterModeStatus", kFixed},
        {"PRAVIK_DISPLAY_GetLegacyStutterModeStatus", kFixed},
        {"PRAVIK_DISPLAY_QueryStutterMode", kFixed},
        {"PRAVIK_GetLastErrorMessage", "there is no message while no export has failed"},
        {"PRAVIK_GetReadROMFailedList", kEmptyList},
        {"PRAVIK_GetULPSEnabledList", kEmptyList},
        {"PRAVIK_MC_GetQualityCheckControl", kTraining},
        {"PRAVIK_MC_GetQualityCheckCounter", kTraining},
        {"PRAVIK_MC_GetTrainingCount", kTraining},
        {"PRAVIK_PMM_GetRegFieldVal", kPowerManagement},
        {"PRAVIK_PM_GetPowerGatingCount", kPowerManagement},
        {"PRAVIK_QVN_GetQVNPLLSpreadSpectrum", kQvn},
        {"PRAVIK_QVX_GetUPLLSpreadSpectrum", kVideoPll},
        {"PRAVIK_RO_GetROSInstanceData", kRingOscillator},
        {"PRAVIK_RO_GetROSInstanceInfo", kRingOscillator},
        {"PRAVIK_RO_GetROSTypeConfig", kRingOscillator},
        {"PRAVIK_RO_GetROSTypeEnableCount", kRingOscillator},
        {"PRAVIK_RO_GetROSTypeInfo", kRingOscillator},
        {"PRAVIK_ReadEfuseByFile", kNoFile},
        {"PRAVIK_ReadEfuseByIndexFile", kNoFile},
        {"PRAVIK_SMBUS_MMRegRead32", "needs PRAVIK_SMBUS_DetectGPU first, by its contract"},
        {"PRAVIK_VCTF_DetectVoltageControlDevice",
         "no regulator of type 0 (the call's) on the machines, and no current control answers it"},
        {"PRAVIK_VCTF_GetVoltageLegacy", kVidVoltage},
        {"PRAVIK_VCTF_VTMM_GetItemValue",
         "the VTMM control, which the device of no built family constructs"},
        {"PRAVIK_WM_GetPowerLevel", kPowerManagement},
        {"PRAVIK_WM_GetTable", kFixed},
        {"WMLIB_GetTable", kFixed},
        {"ReadEfuseByFile", kNoFile},
        {"ReadEfuseByIndexFile", kNoFile},
    };
    // Returned by reference to one static map on purpose of use: the reach test calls this
    // function once for find and again for end and compares the two iterators, which is valid only
    // when both come from the same map. A copy for each call would break that comparison.
    return exports;
}

}  // namespace pravik::test
