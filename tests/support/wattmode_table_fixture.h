#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pravik/device/wattmode_table.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/platform/sim/vbios/wattmode_tables.h"

// Devices of the test family whose video BIOS image holds a power-state table: the family
// builds the table object from the image as its initialisation ends.
namespace pravik::test {

// Three states of three levels over nine clock records (S = 4, C = 16):
//   state 0: non-clock 0, battery and boot, clock records 0, 1, 2;
//   state 1: non-clock 1, performance and 3D performance, clock records 3, 4, 5;
//   state 2: non-clock 2, balanced and HD video, clock records 6, 7, 8.
// Clock record k: engine clock 30000 (k + 1), memory clock 15000 (k + 1) + 50, VDDC 800, 850,
// 875 for the boot levels and 900 / 1100 alternately from record 3 on, VDDCI 800 + 10 k, flags
// 0x10000 k + k. The revision-5 table has 24-byte non-clock records with video clocks and a
// header of 88 bytes with a VDDC-on-memory-clock table; the revision-4 table 12-byte records and
// a header of 40 bytes.
sim::WattmodeTableLayout StandardLayout(std::uint8_t formatRevision);

// Firmware information whose revision does not qualify for boot patching (1.3).
sim::VbiosFirmwareInfo PlainFirmware();

// The test family's device with the table in its image; the table object it built (null when
// Initialize refused the table).
CWattmodeTable* StartWithWattmodeTable(const std::vector<std::uint8_t>& table,
                                       const sim::VbiosFirmwareInfo& firmware = PlainFirmware());
CWattmodeTable& StartWithLayout(const sim::WattmodeTableLayout& layout,
                                const sim::VbiosFirmwareInfo& firmware = PlainFirmware());

// A table over an image of its own, without a device; it has imported the layout's table.
struct StandaloneTable {
    std::vector<std::uint8_t> image;
    std::unique_ptr<CWattmodeTable> table;
};
StandaloneTable TableOverImage(const sim::WattmodeTableLayout& layout,
                               const sim::VbiosFirmwareInfo& firmware,
                               CVoltageControl* voltageControl = nullptr);

// The copy the table holds.
std::vector<std::uint8_t> TableBytes(CWattmodeTable& table);

std::string ReadTextFile(const std::string& path);
void WriteTextFile(const std::string& path, const std::string& text);
// A file of tests/device/data/.
std::string DataFile(const std::string& name);

// A u16 of a table's bytes.
std::uint16_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset);
void StoreWordAt(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value);

}  // namespace pravik::test
