#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The DPM/CAC history ring of the Tamsel, Farvale and Gorvale SMC firmware: a header of
// byte-wide active flags, the 16-bit record counts of the two kinds, the 16-bit cycle count of
// records written so far and the slot written next, then the record slots (from byte 12 on
// Tamsel and Farvale, from byte 80 on Gorvale).
namespace smc_history {

inline constexpr std::uint32_t kRecordsOffset = 12;

struct RingHeader {
    std::uint32_t dpmActive;
    std::uint32_t cacActive;
    std::uint32_t dpmMaxIndex;
    std::uint32_t cacMaxIndex;
    std::uint32_t cycleCount;
    std::uint32_t currentIndex;
};

// The header from its first three words as the SMC data register returns them.
RingHeader DecodeRingHeader(std::span<const std::uint32_t> words);

// Debug lines of the header after "<who> - Dumping <table>" and a rule; without the CAC fields
// where the family has no CAC history.
void LogRingHeader(const char* who, const char* table, const RingHeader& header,
                   bool cacFields = true);

// The records written since the cycle count was last, counted modulo 65536.
std::uint32_t NewRecords(std::uint32_t cycleCount, std::uint32_t lastCycleCount);

// The slot j records before the current one in a ring of size slots.
std::uint32_t SlotBefore(std::uint32_t current, std::uint32_t j, std::uint32_t size);

// The value of three reads of a field the firmware may be changing: the last two when they
// agree, else the first. Warnings name the field "<table>.<field>" when the reads differ, and
// "<table>.<fields>" when all three do.
struct VotedField {
    const char* table;
    const char* field;
    const char* fields;
};
std::uint32_t VoteOfThree(const VotedField& names, std::uint32_t a, std::uint32_t b,
                          std::uint32_t c);
// The header of three successive reads: the first's, with the cycle count and the current slot
// voted.
RingHeader VoteOfCopies(const char* table, const RingHeader& a, const RingHeader& b,
                        const RingHeader& c);

// A record of the DPM monitor, 24 bytes in the ring with the two ADC samples after the
// activity; 20 bytes on Gorvale, which has none and ends every CSV column with ", ".
inline constexpr std::uint32_t kDpmRecordBytes = 24;
struct DpmRecordShape {
    std::uint32_t bytes;
    bool adc;
    bool lastSeparator;
};
inline constexpr DpmRecordShape kAdcDpmRecord = {kDpmRecordBytes, true, false};
inline constexpr DpmRecordShape kPlainDpmRecord = {20, false, true};
struct DpmRecord {
    std::uint32_t transit_time = 0;
    std::uint32_t timestamp = 0;
    std::uint8_t dpm_level = 0;
    std::uint8_t activity_valid = 0;
    std::uint16_t activity = 0;
    std::uint16_t adc_high = 0;
    std::uint16_t adc_low = 0;
    std::uint16_t temp = 0;
    std::uint16_t temp_high = 0;
    std::uint16_t temp_low = 0;
};

// The record from its words as the SMC data register returns them.
DpmRecord DecodeDpmRecord(std::span<const std::uint32_t> words,
                          const DpmRecordShape& shape = kAdcDpmRecord);
// Debug lines of the record's fields in hexadecimal.
void LogDpmRecord(const DpmRecord& record, const DpmRecordShape& shape = kAdcDpmRecord);
// The records as the DPM monitor's CSV log, a header line first; false with the Error line
// "<who> - Failed to open file" when the file cannot be written.
bool WriteDpmLog(const std::string& who, const char* file, const std::vector<DpmRecord>& records,
                 const DpmRecordShape& shape = kAdcDpmRecord);

}  // namespace smc_history
