// The console tools' GDDR5 reports: the EDC summary line, the DRAM temperature log and the
// GDDR5 information report.
#include <cstdio>
#include <cstring>

#include "pravik/base/tool_root.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/farvale/fv_mc_console.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_dram_temperature.h"
#include "pravik/families/shared/mc/mc_gddr5_tools.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/hwaccess/environment/environment.h"

using namespace pravik::mc::sorlen_regs;

using pravik::mc::Appendf;
using namespace pravik::mc::fields;
using pravik::mc::Printf;

namespace {

constexpr std::uint32_t kRxControls[] = {kMcIoRxcntlDphy0D0, kMcIoRxcntlDphy0D0, kMcIoRxcntlDphy0D1,
                                         kMcIoRxcntlDphy1D0, kMcIoRxcntlDphy1D1};
// ReadDramInfoWord sets this mask for the time of a readout and clears it afterwards, leaving the
// register's other bits alone.
constexpr std::uint32_t kCaptureLanes = pravik::mc::MaskOf(kMcSeqTrainStatusReplayHold);
// The wait for an idle memory controller before a readout.
constexpr std::uint32_t kIdleWaitReads = 100000;

// Errors and transfers of sub-channels D0 and D1 for the EDC line's selector.
struct EdcCounters {
    // These are register addresses, not counts. The index is the low bit of the physical channel,
    // 0 for D0 and 1 for D1.
    std::uint32_t errors[2];
    std::uint32_t transfers[2];
};

constexpr EdcCounters kWrites = {{kMcSeqWriteEdcD0, kMcSeqWriteEdcD1},
                                 {kMcSeqWriteEdcReferencesD0, kMcSeqWriteEdcReferencesD1}};
constexpr EdcCounters kReads = {{kMcSeqReadEdcD0, kMcSeqReadEdcD1},
                                {kMcSeqReadEdcReferencesD0, kMcSeqReadEdcReferencesD1}};

struct Gddr5Part {
    std::uint32_t vendor;
    std::uint32_t density;
    std::uint32_t revision;
    const char* part;
};

// No two rows share vendor, density and revision, so a lookup matches one row at most and the
// order of the rows does not matter. Density is in megabits.
constexpr Gddr5Part kGddr5Parts[] = {
    {1, 1024, 0xF, "K4G10325FE"}, {1, 1024, 1, "K4G10325FG"},  {1, 2048, 0, "K4G20325FC"},
    {1, 2048, 3, "K4G20325FD"},   {3, 1024, 0, "EDW1032BABG"}, {3, 1024, 1, "EDW1032BBBG"},
    {3, 2048, 0, "EDW2032BABG"},  {3, 2048, 1, "EDW2032BBBG"}, {6, 1024, 0, "H5GQ1H24MFR"},
    {6, 1024, 1, "H5GQ1H24AFR"},  {6, 1024, 2, "H5GQ1H24BFR"}, {6, 2048, 2, "H5GQ2H24MFR"},
    {6, 2048, 3, "H5GQ2H24AFR"},
};

}  // namespace

// A channel whose transfer counter is 0 has no rate: "N/A", nothing added to the total.
bool CFVMcConsole::PrintEdcTestSummary(std::uint32_t mode, std::uint32_t selector)
{
    const std::uint32_t n = m_host.ToolChannelCount();
    std::string text;
    // Only selector 0 starts the text with the header line. The same selector has neither the
    // write nor the read bit, so the loop below reads no counters for it.
    if (selector == 0) {
        text = pravik::mc::EdcLineHeader(n, mode == 0 ? "edcerrcnt" : "edcerrppm");
    }
    const CMcToolSelection selection(m_host);
    // The text is printed in one piece at the end, so a failure here leaves nothing on the
    // console.
    if (!AppendEdcSummaryCounts(text)) {
        return false;
    }
    const std::uint32_t remap = Read(kMcSharedChremap);
    std::uint32_t total = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t p = FieldOf(remap, Nth(kMcSharedChremapSlot0, i));
        SelectMcd(p >> 1);
        const std::uint32_t sub = p & 1;
        // Adds up the error or the transfer counters of one sub-channel. Selector 1 takes the
        // writes, 2 the reads and 3 both. A selector above 3 reads nothing even when its low bits
        // are set: 5 has bit 0 but fails the upper limit.
        const auto sum = [&](bool errors) {
            std::uint32_t value = 0;
            for (const EdcCounters* counters : {&kWrites, &kReads}) {
                const std::uint32_t chosen = counters == &kWrites ? 1 : 2;
                if ((selector & chosen) != 0 && selector <= 3) {
                    value += Read(errors ? counters->errors[sub] : counters->transfers[sub]);
                }
            }
            return value;
        };
        // Errors and transfers are passed separately because the column needs both to form a rate;
        // what it returns goes into the line's total.
        total += pravik::mc::AppendEdcColumn(text, mode, sum(true), sum(false));
    }
    Appendf(text, "%d\n", static_cast<int>(total));
    pravik::mc::PrintConsole(text);
    return true;
}

bool CFVMcConsole::LogDramTemperatures()
{
    return pravik::mc::LogDramTemperatures(m_host, Control());
}

// Both names are also stored through the host, so the last call decides what the host keeps. An
// unknown part, or memory that is not GDDR5, gives an empty string and stores that. vendorName is
// written without a check and must point to a string.
std::string CFVMcConsole::DecodeGddr5Part(std::uint32_t vendor, std::uint32_t revision,
                                          std::uint32_t density, std::string* vendorName)
{
    *vendorName = m_host.SetVendorName(vendor);
    std::string part;
    if (IsGddr5()) {
        for (const Gddr5Part& row : kGddr5Parts) {
            if (row.vendor == vendor && row.density == density && row.revision == revision) {
                part = row.part;
            }
        }
    }
    m_host.SetPartNumber(part);
    return part;
}

bool CFVMcConsole::PrintGddr5Information()
{
    RefreshClocks();
    // The clocks are in units of 10 kHz, so dividing by 100 gives megahertz: 125000 prints as
    // 1250M.
    Printf("GDDR5 Information (%.0fM/%.0fE):\n", m_memoryClock / 100.0, m_engineClock / 100.0);
    // The field is the base-2 logarithm of the channel count, so a value of 3 gives 8 channels.
    const std::uint32_t n = 1u << FieldOf(Read(kMcSharedChmap), kMcSharedChmapChannels);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t w = ReadDramInfoWord(i, 1);
        // The letter is the MCD and the digit the sub-channel: channel 5 prints as "CH C1".
        Printf("CH %c%d: VID=0x%08x ", 'A' + static_cast<int>(i / 2), static_cast<int>(i & 1), w);
        pravik::mc::Gddr5VendorFields fields = pravik::mc::VendorFieldsOf(w, false);
        std::string vendor;
        std::string part = DecodeGddr5Part(fields.vendor, fields.revision, fields.density, &vendor);
        // Every name in the part table has at least ten characters, so a shorter text means that
        // no row matched. The word is then decoded again with the other field layout, and the
        // second call replaces the names the first one stored in the host. The lines below print
        // the fields of whichever layout was used last.
        if (part.size() < 4) {
            fields = pravik::mc::VendorFieldsOf(w, true);
            part = DecodeGddr5Part(fields.vendor, fields.revision, fields.density, &vendor);
        }
        Printf("%s %s Rev:0x%x ", vendor.c_str(), part.c_str(), fields.revision);
        Printf("Density:%dMb ", static_cast<int>(fields.density));
        Printf("FIFO:%d ", static_cast<int>(fields.fifo));
        Printf("%s", pravik::mc::Gddr5TemperatureText(part, ReadDramInfoWord(i, 2)).c_str());
    }
    pravik::mc::FlushConsole();
    // Training runs once after the last channel, not once per channel. By then all the readouts,
    // with their mode-register writes and receive-control changes, are finished.
    m_host.RunTraining();
    SaveRestoreFrameBuffer(4);
    return true;
}

// Has the DRAM put an information word on its data lines and captures it there. The steps are
// nested: select the MCD, enable capture, change the mode registers, read, then undo these. Mode 1
// asks for the vendor word, and any other mode for the word that the temperature text is made
// from.
std::uint32_t CFVMcConsole::ReadDramInfoWord(std::uint32_t channel, std::uint32_t mode)
{
    const bool quist = pravik::IsQuistDevice(m_pDevice);
    const std::uint32_t savedConfig = Read(kMcConfig);
    const std::uint32_t savedTile = quist ? Read(kMcTileSelect) : 0;
    const std::uint32_t m = channel / 2;
    // Bits 4 and up take the MCD's number and the low bits its one-hot mask. Channel 5 is MCD 2,
    // which gives 0x24 here and 0x204 in the tile select of a Quist chip.
    Write(kMcConfig, (m << 4) | (1u << m));
    if (quist) {
        Write(kMcTileSelect, (m << 8) | (1u << m));
    }
    const std::uint32_t rx = Read(kRxControls[0]);
    // The wait is bounded: after 100000 reads the readout goes ahead even if the controller still
    // reports busy.
    for (std::uint32_t reads = 0;
         reads < kIdleWaitReads && IsSet(Read(kMcBusyStatus), kMcBusyStatusBusy); ++reads) {
    }
    Write(kMcSeqTrainStatus, Read(kMcSeqTrainStatus) | kCaptureLanes);
    CEnvironment* environment = pravik::toolroot::Environment();
    std::uint32_t word = 0;
    if (IsGddr5()) {
        for (const std::uint32_t reg : kRxControls) {
            Write(reg, rx | 0x80);
        }
        // The current MR3 and MR7 values come from the controller's own registers. They are the
        // base for the changed values and are what gets sent back after the capture.
        const std::uint32_t mr3 = FieldOf(Read(kMcSeqReserveM), kMcSeqReserveMMr3);
        const std::uint32_t mr7 = FieldOf(Read(kMcSeqMisc4), kMcSeqMisc4Mr7);
        if (mode == 1) {
            // The mask 0xFF3F clears bits 6 and 7 of MR3 and keeps the rest. Mode 1 then sets bit
            // 6; the other branch sets bit 7, after first setting bit 6 of MR7 and waiting a
            // microsecond.
            pravik::mc::SendDramModeRegister(m_host, (mr3 & 0xFF3F) | 0x40);
        } else {
            pravik::mc::SendDramModeRegister(m_host, mr7 | 0x40);
            environment->MicroSecondDelay(1);
            pravik::mc::SendDramModeRegister(m_host, (mr3 & 0xFF3F) | 0x80);
        }
        environment->MicroSecondDelay(2);
        const std::uint32_t sub = channel & 1;
        const std::uint32_t raw = Read(kMcCaptureD0 + sub);
        // Both registers are sent again in either mode, although mode 1 changed only MR3. The
        // captured word is already in raw, so this cannot disturb it.
        pravik::mc::SendDramModeRegister(m_host, mr3);
        pravik::mc::SendDramModeRegister(m_host, mr7);
        const std::uint32_t q = Read(sub == 0 ? kMcSeqByteRemapD0 : kMcSeqByteRemapD1);
        // Undoes the board's wiring. Byte k of the result comes from the lane named in the byte
        // remap, and that lane's bits are reordered by its own bit-remap register. Each
        // sub-channel has four of these, so lane 2 of D1 uses the register at offset 6.
        for (unsigned k = 0; k < 4; ++k) {
            const std::uint32_t lane = FieldOf(q, Nth(kMcSeqByteRemapD0Byte0, k));
            word |= pravik::mc::RemapBits(FieldOf(raw, Nth(kMcCaptureD0Lane0, lane)),
                                          Read(kMcSeqBitRemapD0 + lane + 4 * sub))
                    << (8 * k);
        }
        for (const std::uint32_t reg : kRxControls) {
            Write(reg, rx);
        }
    } else {
        // Other memory types use a single mode register, and the mode argument plays no part. Bit
        // 10 is set for the capture, and the register then gets its stored value back.
        pravik::mc::SendDramModeRegister(m_host, m_memory.modeRegister1 | 0x400);
        environment->MicroSecondDelay(2);
        word = Read(kMcCaptureD0);
        pravik::mc::SendDramModeRegister(m_host, m_memory.modeRegister1);
    }
    // Capture is switched off while the MCD is still selected. Restoring MC_CONFIG first would
    // send this write to the caller's selection instead.
    Write(kMcSeqTrainStatus, Read(kMcSeqTrainStatus) & ~kCaptureLanes);
    Write(kMcConfig, savedConfig);
    if (quist) {
        Write(kMcTileSelect, savedTile);
    }
    return word;
}
