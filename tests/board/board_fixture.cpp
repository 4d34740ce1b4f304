/*
 * Starts a simulated board from a BoardSetup and picks the I2C traffic out of the trace.
 * StartBoard turns the setup into a factory registration, a video BIOS image and a chip list for
 * each I2C line, then starts the device with them. Tests take a trace mark, let the device work
 * and pass the mark to the I2C helpers, which narrow the trace step by step.
 */
#include "tests/board/board_fixture.h"

#include <sstream>
#include <stdexcept>

#include "pravik/base/device_registry.h"
#include "pravik/platform/sim/vbios/voltage_tables.h"

namespace pravik::test {

namespace {

constexpr std::uint32_t kLastLine = 9;

}  // namespace

nlohmann::json Chip(const std::string& name, std::uint8_t address, const nlohmann::json& options)
{
    // Options are merged last, so an option named "chip" or "address" replaces the value given
    // here. They must form a JSON object.
    nlohmann::json chip = {{"chip", name}, {"address", address}};
    chip.update(options);
    return chip;
}

CRegisterTestDevice& StartBoard(const BoardSetup& board)
{
    // An empty type leaves the ASIC type string as the builder has it.
    return StartBoard(board, "");
}

CRegisterTestDevice& StartBoard(const BoardSetup& board, const std::string& asicType,
                                DeviceFactoryFn factory)
{
    RegisterDeviceFactory(board.deviceId, factory);
    // The script is shared state, so lines left by an earlier board are dropped before 1 to 9 are
    // entered.
    FamilyScript().i2cLines.clear();
    for (std::uint32_t line = 1; line <= kLastLine; ++line) {
        FamilyScript().i2cLines.push_back(line);
    }
    sim::VbiosImageBuilder builder = FamilyImageBuilder();
    builder.SetPciIds(0x1002, board.deviceId);
    sim::VbiosStrings strings;
    strings.partNumber = board.boardCode + "01-000";
    if (!asicType.empty()) {
        strings.asicType = asicType;
    }
    builder.SetStrings(strings);
    if (!board.voltageObjects.empty()) {
        builder.SetDataTable(sim::VbiosImageBuilder::kVoltageObjectInfoTable,
                             sim::VoltageObjectInfoTable(3, 1, board.voltageObjects));
    }
    // Starts as an empty object rather than null, so a board without lines still passes a valid
    // "i2c" entry.
    nlohmann::json i2c = nlohmann::json::object();
    for (const auto& [line, chips] : board.lines) {
        i2c[std::to_string(line)] = {{"chips", chips}};
    }
    TestGpu gpu;
    gpu.deviceId = board.deviceId;
    gpu.gpuParams = {{"i2c", i2c}};
    return StartWithImage(builder, gpu);
}

std::vector<std::string> I2CSince(std::size_t mark)
{
    std::vector<std::string> transactions;
    for (const std::string& line : TraceSince(mark)) {
        const std::size_t at = line.find(" line=");
        // rfind with position 0 tests for the prefix alone. The result starts at "line=", without
        // the space before it.
        if (line.rfind("i2c ", 0) == 0 && at != std::string::npos) {
            transactions.push_back(line.substr(at + 1));
        }
    }
    return transactions;
}

std::vector<std::string> I2CWritesSince(std::size_t mark)
{
    std::vector<std::string> writes;
    for (const std::string& transaction : I2CSince(mark)) {
        // One byte read anywhere drops the whole transaction, so a register address sent ahead of
        // a read does not count as a write.
        if (transaction.find(" r:") == std::string::npos &&
            transaction.find(" S ") != std::string::npos) {
            writes.push_back(transaction);
        }
    }
    return writes;
}

std::size_t I2CBytes(const std::vector<std::string>& transactions)
{
    std::size_t bytes = 0;
    for (const std::string& transaction : transactions) {
        std::istringstream words(transaction);
        for (std::string word; words >> word;) {
            // Sent bytes are two characters and a closing + or -, such as "40+"; read bytes look
            // like "r:1F". Words such as "S" or "line=3" fit neither form and add nothing.
            const bool sent = word.size() == 3 && (word.back() == '+' || word.back() == '-');
            const bool read = word.size() == 4 && word.rfind("r:", 0) == 0;
            bytes += sent || read ? 1 : 0;
        }
    }
    return bytes;
}

}  // namespace pravik::test
