// Exports of the chipset's SMBus: raw transfers on a host controller, and a GPU that answers
// as an SMBus slave, found once per address.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>

#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/board/smbus/smbus.h"
#include "pravik/board/smbus/smbus_manager.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/pravik.h"

namespace {

using pravik::ResultOf;

constexpr std::uint32_t kByteLimit = 0xFF;
constexpr std::uint32_t kGpuRegisterLimit = 0xFFFFFF;

// The GPU's register protocol: 4-byte blocks under these commands.
constexpr std::uint8_t kSelectRegister = 1;
constexpr std::uint8_t kWriteData = 2;
constexpr std::uint8_t kReadData = 3;
constexpr std::uint8_t kSelectMarker = 0x0F;
constexpr std::uint8_t kWordBytes = 4;

struct ByteArgument {
    const char* name;
    std::uint32_t value;
};

// Whether every argument fits the byte the transfer sends; the first that does not is refused.
bool BytesInRange(const char* exportName, std::initializer_list<ByteArgument> arguments)
{
    for (const ByteArgument& argument : arguments) {
        if (argument.value > kByteLimit) {
            pravik::RefuseArgument(exportName, std::string(argument.name) + " " +
                                                   pravik::HexNumber(argument.value) + " is no byte");
            return false;
        }
    }
    return true;
}

std::uint8_t Byte(std::uint32_t value)
{
    return static_cast<std::uint8_t>(value);
}

// Runs the transfer on host controller bus: 1 without a controller, or with an Error line of
// catchText and the reason for a controller the chipset does not have.
template <class Transfer>
ExportResult OnHost(const char* catchText, std::uint32_t bus, Transfer&& transfer)
{
    return pravik::HandleKindA(catchText, [&] {
        CSMBUSManager* manager = CSMBUSManager::Instance();
        if (manager->GetSMBUSCount() == 0) {
            return PRAVIK_RESULT_FAILED;
        }
        return ResultOf(transfer(*manager->GetSMBUS(static_cast<int>(bus))));
    });
}

// What PRAVIK_SMBUS_DetectGPU found per address; an address not asked about reads 0.
struct GpuDetection {
    std::map<std::uint32_t, std::uint8_t> tested;
    std::map<std::uint32_t, std::uint8_t> detected;
    std::map<std::uint32_t, std::uint32_t> bus;
};

GpuDetection& Detection()
{
    static GpuDetection detection;
    return detection;
}

bool SelectGpuRegister(CSMBUS& smbus, std::uint8_t address, std::uint32_t reg)
{
    const std::array<std::uint8_t, kWordBytes> select = {kSelectMarker, Byte(reg >> 16), Byte(reg >> 8),
                                                         Byte(reg)};
    return smbus.BlockWrite(kSelectRegister, select.data(), address, kWordBytes);
}

void ProbeGpu(std::uint32_t address)
{
    GpuDetection& detection = Detection();
    CSMBUSManager* manager = CSMBUSManager::Instance();
    if (SelectGpuRegister(*manager->GetSMBUS(0), Byte(address), 0)) {
        detection.detected[address] = 1;
        return;
    }
    CSMBUS* second = manager->GetSMBUS(1);
    detection.bus[address] = 1;
    detection.detected[address] = SelectGpuRegister(*second, Byte(address), 0) ? 1 : 0;
}

// The checks before a register access: the address was probed and a GPU answered there.
bool GpuReachable(const char* exportName, std::uint32_t address)
{
    GpuDetection& detection = Detection();
    if (detection.tested[address] == 0) {
        Error() << exportName << " : PRAVIK_SMBUS_Detect() must be called first." << std::endl;
        return false;
    }
    if (detection.detected[address] == 0) {
        Warning() << exportName << " : SMBUS slave not availble.at addr = 0x" << std::hex << address
                  << std::dec << std::endl;
        return false;
    }
    return true;
}

// Runs the register transfers on the GPU's controller; a failed one gives the no-ACK line.
template <class Transfers>
ExportResult OnGpu(const char* exportName, std::uint32_t address, Transfers&& transfers)
{
    const std::string name = exportName;
    return pravik::HandleKindA(name + "() : Exception - ", [&] {
        CSMBUS& smbus = *CSMBUSManager::Instance()->GetSMBUS(static_cast<int>(Detection().bus[address]));
        if (!transfers(smbus)) {
            Error() << name << "() : SRBM access via SMBUS returned no ACK." << std::endl;
            return PRAVIK_RESULT_FAILED;
        }
        return PRAVIK_RESULT_OK;
    });
}

bool GpuRegisterInRange(const char* exportName, std::uint32_t reg)
{
    if (reg > kGpuRegisterLimit) {
        pravik::RefuseArgument(exportName, "register " + pravik::HexNumber(reg) + " is past the 24-bit register space");
        return false;
    }
    return true;
}

}  // namespace

PRAVIK_API ExportResult PRAVIK_SMBUS_BlockWrite(uint32_t bus, uint32_t address, uint32_t command,
                                                uint8_t* data, uint32_t count)
try {
    if (!pravik::PointersSet(__func__, {{"data", data}}) ||
        !BytesInRange(__func__, {{"bus", bus}, {"address", address}, {"command", command}, {"count", count}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return OnHost("PRAVIK_SMBUS_BlockWrite : ", bus, [&](CSMBUS& smbus) {
        return smbus.BlockWrite(Byte(command), data, Byte(address), Byte(count));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMBUS_BlockRead(uint32_t bus, uint32_t address, uint32_t command,
                                               uint8_t* data, uint32_t count)
try {
    if (!pravik::PointersSet(__func__, {{"data", data}}) ||
        !BytesInRange(__func__, {{"bus", bus}, {"address", address}, {"command", command}, {"count", count}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return OnHost("PRAVIK_SMBUS_BlockRead : ", bus, [&](CSMBUS& smbus) {
        return smbus.BlockRead(Byte(command), data, Byte(address), Byte(count));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMBUS_ByteWrite(uint32_t bus, uint32_t address, uint32_t data)
try {
    if (!BytesInRange(__func__, {{"bus", bus}, {"address", address}, {"data", data}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return OnHost("PRAVIK_SMBUS_ByteWrite : ", bus,
                  [&](CSMBUS& smbus) { return smbus.ByteWrite(Byte(data), Byte(address)); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMBUS_ByteRead(uint32_t bus, uint32_t address, uint8_t* data)
try {
    if (!pravik::PointersSet(__func__, {{"data", data}}) ||
        !BytesInRange(__func__, {{"bus", bus}, {"address", address}})) {
        return PRAVIK_RESULT_FAILED;
    }
    std::uint8_t byte = 0;
    const ExportResult result =
        OnHost("PRAVIK_SMBUS_ByteRead : ", bus, [&](CSMBUS& smbus) { return smbus.ByteRead(&byte, Byte(address)); });
    if (result == PRAVIK_RESULT_OK) {
        *data = byte;
    }
    return result;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMBUS_ByteDataWrite(uint32_t bus, uint32_t address,
                                                   uint32_t command, uint32_t data)
try {
    if (!BytesInRange(__func__, {{"bus", bus}, {"address", address}, {"command", command}, {"data", data}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return OnHost("PRAVIK_SMBUS_ByteDataWrite : ", bus, [&](CSMBUS& smbus) {
        return smbus.ByteDataWrite(Byte(command), Byte(data), Byte(address));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMBUS_ByteDataRead(uint32_t bus, uint32_t address,
                                                  uint32_t command, uint8_t* data)
try {
    if (!pravik::PointersSet(__func__, {{"data", data}}) ||
        !BytesInRange(__func__, {{"bus", bus}, {"address", address}, {"command", command}})) {
        return PRAVIK_RESULT_FAILED;
    }
    std::uint8_t byte = 0;
    const ExportResult result = OnHost("PRAVIK_SMBUS_ByteDataRead : ", bus, [&](CSMBUS& smbus) {
        return smbus.ByteDataRead(Byte(command), &byte, Byte(address));
    });
    if (result == PRAVIK_RESULT_OK) {
        *data = byte;
    }
    return result;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMBUS_DetectGPU(uint32_t address)
try {
    if (!BytesInRange(__func__, {{"address", address}})) {
        return PRAVIK_RESULT_FAILED;
    }
    // A register export asked before the detection leaves a 0 here, which is no detection.
    GpuDetection& detection = Detection();
    if (detection.tested[address] == 0) {
        detection.tested[address] = 0;
        detection.detected[address] = 0;
        detection.bus[address] = 0;
        if (CSMBUSManager::Instance()->GetSMBUSCount() > 0) {
            pravik::HandleKindG("PRAVIK_SMBUS_DetectGPU : Exception - ", [&] { ProbeGpu(address); });
        }
        detection.tested[address] = 1;
    }
    return ResultOf(detection.detected[address] != 0);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMBUS_MMRegRead32(uint32_t address, uint32_t reg, uint32_t* value)
try {
    if (!pravik::PointersSet(__func__, {{"value", value}}) || !BytesInRange(__func__, {{"address", address}}) ||
        !GpuRegisterInRange(__func__, reg) || !GpuReachable(__func__, address)) {
        return PRAVIK_RESULT_FAILED;
    }
    std::array<std::uint8_t, kWordBytes> bytes{};
    const ExportResult result = OnGpu(__func__, address, [&](CSMBUS& smbus) {
        return SelectGpuRegister(smbus, Byte(address), reg) &&
               smbus.BlockRead(kReadData, bytes.data(), Byte(address), kWordBytes);
    });
    if (result == PRAVIK_RESULT_OK) {
        *value = std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 |
                 bytes[3];
    }
    return result;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMBUS_MMRegWrite32(uint32_t address, uint32_t reg, uint32_t value)
try {
    if (!BytesInRange(__func__, {{"address", address}}) || !GpuRegisterInRange(__func__, reg) ||
        !GpuReachable(__func__, address)) {
        return PRAVIK_RESULT_FAILED;
    }
    const std::array<std::uint8_t, kWordBytes> bytes = {Byte(value >> 24), Byte(value >> 16), Byte(value >> 8),
                                                        Byte(value)};
    return OnGpu(__func__, address, [&](CSMBUS& smbus) {
        return SelectGpuRegister(smbus, Byte(address), reg) &&
               smbus.BlockWrite(kWriteData, bytes.data(), Byte(address), kWordBytes);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
