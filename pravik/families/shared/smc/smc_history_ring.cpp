/*
 * Decodes and checks the SMC's history ring: header words become a RingHeader, copies of a header
 * are reconciled by vote, and record words become DpmRecords. NewRecords tells from two cycle
 * counts how many records were added, and SlotBefore finds a record's slot by counting back from
 * an index. The functions keep no state and work on words the caller has already read. The same
 * DpmRecordShape must be given for decoding, logging and writing a record, since it decides
 * whether the adc fields take part.
 */
#include "pravik/families/shared/smc/smc_history_ring.h"

#include <ostream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/families/shared/device/control_files.h"
#include "pravik/families/shared/smc/smc_table_files.h"

namespace smc_history {

namespace {

// The cycle count is a 16-bit half word, so it starts again at 0 after 0xFFFF.
constexpr std::uint32_t kCycleSpan = 0x10000;

std::uint32_t High16(std::uint32_t value)
{
    return value >> 16;
}

std::uint32_t Low16(std::uint32_t value)
{
    return value & 0xFFFF;
}

}  // namespace

// Needs at least three words, which the span does not check. The first word gives its two top
// bytes and the others two halves each, in the order of RingHeader's members: 0x01020000 gives 1
// and 2.
RingHeader DecodeRingHeader(std::span<const std::uint32_t> w)
{
    return {w[0] >> 24, (w[0] >> 16) & 0xFF, High16(w[1]), Low16(w[1]), High16(w[2]), Low16(w[2])};
}

void LogRingHeader(const char* who, const char* table, const RingHeader& h, bool cacFields)
{
    // One stream object serves the whole dump, so the std::hex set on the first value also holds
    // for the later ones.
    auto debug = Debug();
    debug << who << " - Dumping " << table << std::endl;
    debug << std::string(87, '=') << std::endl;
    debug << std::hex << "dpm_hist_active = " << h.dpmActive << std::endl;
    if (cacFields) {
        debug << "cac_hist_active = " << h.cacActive << std::endl;
    }
    debug << "dpm_max_index = " << h.dpmMaxIndex << std::endl;
    if (cacFields) {
        debug << "cac_max_index = " << h.cacMaxIndex << std::endl;
    }
    debug << "cycle_count = " << h.cycleCount << std::endl;
    debug << "current_index = " << h.currentIndex << std::endl;
}

// Allows for one wrap of the counter: from 0xFFFE to 3 is 3 + 0x10000 - 0xFFFE = 5 records. Equal
// counts mean 0, so a full 65536 records between two calls cannot be told from none.
std::uint32_t NewRecords(std::uint32_t cycleCount, std::uint32_t lastCycleCount)
{
    return cycleCount >= lastCycleCount ? cycleCount - lastCycleCount
                                        : cycleCount + kCycleSpan - lastCycleCount;
}

// Steps back j slots and wraps at the start of the ring: from slot 2, five back in a ring of 16 is
// 2 + 16 - 5 = 13. j must not exceed current + size, or the unsigned subtraction wraps.
std::uint32_t SlotBefore(std::uint32_t current, std::uint32_t j, std::uint32_t size)
{
    return current >= j ? current - j : current + size - j;
}

std::uint32_t VoteOfThree(const VotedField& names, std::uint32_t a, std::uint32_t b,
                          std::uint32_t c)
{
    if (a != b || b != c) {
        Warning() << names.table << "." << names.field << " inconsistent!! : " << std::hex << a
                  << ", " << b << ", " << c << std::endl;
    }
    // Two equal copies outvote the third: 5, 7, 7 gives 7 here, and 7, 5, 7 gives 7 through the
    // last return. When all three differ there is no majority, and the first is returned after a
    // second warning.
    if (b == c) {
        return b;
    }
    if (a != b && a != c) {
        Warning() << names.table << "." << names.fields << " are all inconsistent!!" << std::endl;
    }
    return a;
}

// Only the cycle count and the current index are voted on; the remaining members come from the
// first copy unchecked.
RingHeader VoteOfCopies(const char* table, const RingHeader& a, const RingHeader& b,
                        const RingHeader& c)
{
    RingHeader header = a;
    header.cycleCount = VoteOfThree({table, "cycle_count", "cycle_counts"}, a.cycleCount,
                                    b.cycleCount, c.cycleCount);
    header.currentIndex = VoteOfThree({table, "current_index", "current_index"}, a.currentIndex,
                                      b.currentIndex, c.currentIndex);
    return header;
}

DpmRecord DecodeDpmRecord(std::span<const std::uint32_t> w, const DpmRecordShape& shape)
{
    // The casts drop the bits above the field, so no mask is needed: 0x03010064 splits into 0x03,
    // 0x01 and 0x0064.
    const auto byte = [](std::uint32_t word, unsigned shift) {
        return static_cast<std::uint8_t>(word >> shift);
    };
    const auto half = [](std::uint32_t word, unsigned shift) {
        return static_cast<std::uint16_t>(word >> shift);
    };
    // Without adc a record has five words and the two adc members are set to 0; with adc it has
    // six, and the temperatures move one word on. The span must hold that many words.
    if (!shape.adc) {
        return {w[0], w[1], byte(w[2], 24), byte(w[2], 16), half(w[2], 0),
                0,    0,    half(w[3], 16), half(w[3], 0),  half(w[4], 16)};
    }
    return {w[0],           w[1],          byte(w[2], 24), byte(w[2], 16), half(w[2], 0),
            half(w[3], 16), half(w[3], 0), half(w[4], 16), half(w[4], 0),  half(w[5], 16)};
}

void LogDpmRecord(const DpmRecord& r, const DpmRecordShape& shape)
{
    Debug() << std::hex << "transit_time = " << r.transit_time << std::endl;
    Debug() << std::hex << "timestamp = " << r.timestamp << std::endl;
    // Widened to unsigned because a stream prints a byte-sized integer as a character.
    Debug() << std::hex << "dpm_level = " << unsigned{r.dpm_level} << std::endl;
    Debug() << std::hex << "activity_valid = " << unsigned{r.activity_valid} << std::endl;
    Debug() << std::hex << "activity = " << r.activity << std::endl;
    if (shape.adc) {
        Debug() << std::hex << "adc_high = " << r.adc_high << std::endl;
        Debug() << std::hex << "adc_low = " << r.adc_low << std::endl;
    }
    Debug() << std::hex << "temp = " << r.temp << std::endl;
    Debug() << std::hex << "temp_high = " << r.temp_high << std::endl;
    Debug() << std::hex << "temp_low = " << r.temp_low << std::endl;
}

bool WriteDpmLog(const std::string& who, const char* file, const std::vector<DpmRecord>& records,
                 const DpmRecordShape& shape)
{
    pravik::platform::OutputFile log;
    if (!control_files::OpenOutput(who, file, &log)) {
        Error() << who << " - Failed to open file" << std::endl;
        return false;
    }
    // The heading and the rows below test shape.adc separately, so a change to the columns has to
    // be made in both. Without records the file holds the heading alone.
    log.Write(std::string("transit_time, timestamp, dpm_level, activity_valid, activity, ") +
              (shape.adc ? "adc_high, adc_low, " : "") + "temp, temp_high, temp_low\n");
    const auto hex = [](std::uint32_t value, int digits) {
        return "0x" + smc_tables::Hex(value, digits);
    };
    for (const DpmRecord& r : records) {
        log.Write(hex(r.transit_time, 8) + ", " + hex(r.timestamp, 8) + ", " + hex(r.dpm_level, 2) +
                  ", " + hex(r.activity_valid, 2) + ", " + hex(r.activity, 4) + ", " +
                  (shape.adc ? hex(r.adc_high, 4) + ", " + hex(r.adc_low, 4) + ", " : "") +
                  hex(r.temp, 4) + ", " + hex(r.temp_high, 4) + ", " + hex(r.temp_low, 4) +
                  (shape.lastSeparator ? ", " : "") + "\n");
    }
    // The answer is the result of Close, so a log that was opened can still be reported as failed.
    return log.Close();
}

}  // namespace smc_history
