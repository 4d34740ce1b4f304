#include "pravik/powerstate/host/device_host.h"
#include "tests/powerstate/mx_power_board.h"

namespace pravik::test {

namespace {

constexpr std::uint16_t kMxPowerBoot = 0x0008 | 0x0001;
constexpr std::uint16_t kMxPowerBattery = 0x0001;
constexpr std::uint16_t kMxPowerPerformance = 0x0005;
constexpr std::uint8_t kMxPowerClockInfoSize = 6;
constexpr std::uint8_t kMxThermalController = 19;

std::vector<std::uint8_t> ClockInfo(std::uint32_t engineClock, std::uint8_t voltageIndex)
{
    std::vector<std::uint8_t> bytes =
        sim::WattmodeClockInfo(kMxPowerClockInfoSize, {{0, engineClock}});
    bytes[3] = voltageIndex;
    return bytes;
}

// The host of the device with the hardware revision a test asks for.
std::uint32_t g_hardwareRevision = 0;

WM_Result SetupInitInfo(KIVO_Context* context, ZYM_InitInfo* info)
{
    const WM_Result result = powerstate::DeviceHostFunctions().setupInitInfo(context, info);
    info->hardwareRevision = g_hardwareRevision;
    return result;
}

KIVO_HostFunctions HostWithRevision()
{
    KIVO_HostFunctions host = powerstate::DeviceHostFunctions();
    host.setupInitInfo = SetupInitInfo;
    return host;
}

}  // namespace

sim::WattmodeTable MxBoardTable()
{
    sim::WattmodeTable table;
    table.thermalController.type = kMxThermalController;
    table.clockInfoSize = kMxPowerClockInfoSize;
    table.clockInfos = {ClockInfo(20000, 0), ClockInfo(40000, 1), ClockInfo(60000, 2)};
    table.nonClockInfos = {{.classification = kMxPowerBoot},
                           {.classification = kMxPowerBattery},
                           {.classification = kMxPowerPerformance}};
    table.states = {{.nonClockIndex = 0, .clockIndices = {0}},
                    {.nonClockIndex = 1, .clockIndices = {0, 1}},
                    {.nonClockIndex = 2, .clockIndices = {0, 1, 2}}};
    return table;
}

sim::MxSystemInfo MxBoardSystemInfo()
{
    sim::MxSystemInfo info;
    info.common.memoryClock = 53300;
    info.common.bootEngineClock = 20000;
    info.common.dentistVcoFrequency = 360000;
    info.common.htcTmpLmt = 90;
    info.common.htcHystLmt = 5;
    info.common.engineClocks = {{{20000, 0, 0x40}, {40000, 1, 0x30}, {60000, 2, 0x20}}};
    info.nbPStateMemoryClocks = {{53300, 40000, 33300, 26600}};
    info.bootNbVoltageIndex = 1;
    return info;
}

MxBoard MxPowerBoard(const sim::WattmodeTable& table, const sim::MxSystemInfo& info)
{
    MxBoard board;
    board.imageBase = kShadowImageBase;
    board.image = MxBoard::Image(kTezlinId);
    GiveApuPowerTables(*board.image, sim::WattmodeTableBytes(table),
                       sim::IntegratedSystemInfoTable(info));
    board.block["smu"] = {{"0x20034", kDpmTable}, {"0x20030", kSoftRegisters}};
    return board;
}

void MxBackEnd::TearDown()
{
    if (hwMgr != nullptr) {
        EXPECT_EQ(WM_UnInitialize(instance), 1u);
        hwMgr = nullptr;
    }
}

WM_Result MxBackEnd::StartMx(const sim::MxSystemInfo& info, const Keys& keys,
                             std::uint32_t hardwareRevision, const MxBoard* board)
{
    static const KIVO_HostFunctions host = HostWithRevision();
    EXPECT_NE(board != nullptr ? board->Start() : MxPowerBoard(MxBoardTable(), info).Start(), 0u);
    g_hardwareRevision = hardwareRevision;
    const WM_Result result = InitialiseOnDevice(MxBoard::Device(), keys, instance, hwMgr, &host);
    if (hwMgr != nullptr) {
        ReadStates();
    }
    Forget();
    return result;
}

sim::Mailbox& MxBackEnd::SmuBox()
{
    return MxBoard::Registers().Blocks<sim::TezlinPowerBlocks>().SmuMailbox();
}

sim::IndexedStore& MxBackEnd::Smu()
{
    return MxBoard::Registers().Smu().Plain();
}

std::vector<std::uint8_t> MxBackEnd::SmuBytes(std::uint32_t address, std::size_t count)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t byte = address + static_cast<std::uint32_t>(i);
        bytes.push_back(
            static_cast<std::uint8_t>(Smu().Read(byte & ~3u) >> (24 - 8 * (byte & 3u))));
    }
    return bytes;
}

Values MxBackEnd::NewMessages() const
{
    Values ids;
    for (std::size_t i = m_sent; i < SmuBox().Log().size(); ++i) {
        ids.push_back(SmuBox().Log()[i].message);
    }
    return ids;
}

std::uint32_t MxBackEnd::ArgumentOf(std::uint32_t message)
{
    const auto& log = SmuBox().Log();
    for (auto entry = log.rbegin(); entry != log.rend(); ++entry) {
        if (entry->message == message) {
            return entry->arguments.at(0);
        }
    }
    ADD_FAILURE() << "no message " << message;
    return 0;
}

}  // namespace pravik::test
