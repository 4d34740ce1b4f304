// The host's I2C: which line of the device's I2C control serves the library's line, and the
// external thermal chips' register transfers over that line.
#include <array>
#include <map>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/i2c_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/powerstate/host/device_host_callbacks.h"
#include "pravik/powerstate/wattmode.h"

namespace pravik::powerstate::host {

namespace {

constexpr std::uint32_t kLibraryI2CLine = 1;
constexpr std::uint8_t kHardwareAssistedI2C = 0x80;
// The longest transfer a chip register takes; the library moves one byte.
constexpr std::uint32_t kMostTransferBytes = 256;

// Device index to the I2C line of the device's I2C control that serves the library's line.
std::map<std::uint32_t, std::uint32_t>& I2CLines()
{
    static std::map<std::uint32_t, std::uint32_t> lines;
    return lines;
}

// Ilvar, Orlin, Pashel, Kettar and Vimble number their channels one way, the others another.
std::uint32_t I2CLineOfChannel(std::uint32_t asicCode, std::uint32_t channel)
{
    const bool orlinNumbering = asicCode == 16 || (asicCode >= 18 && asicCode <= 21);
    if (orlinNumbering && channel == 7) {
        return 9;
    }
    if ((orlinNumbering && channel == 6) || (!orlinNumbering && channel == 4)) {
        return 8;
    }
    return channel + 1;
}

// The library's status of an engine transfer.
std::uint32_t StatusOf(I2CResult result)
{
    if (result == 0) {
        return WM_I2CStatus_OK;
    }
    if ((result & kI2CResultNoLine) != 0) {
        return WM_I2CStatus_UnsupportedLine;
    }
    if ((result & kI2CResultNak) != 0) {
        return WM_I2CStatus_Nack;
    }
    if ((result & (kI2CResultTimeout | kI2CResultSoftwareTimeout)) != 0) {
        return WM_I2CStatus_Timeout;
    }
    return WM_I2CStatus_Failed;
}

// What the request asks for is one register read or one register write with its bytes.
bool IsTransfer(const WM_I2CRequest& request, const WM_I2CResult& result)
{
    const bool write = request.writeSize != 0 && request.readSize == 0;
    const bool read = request.readSize != 0 && request.writeSize == 0;
    return (write && request.writeData != nullptr && request.writeSize <= kMostTransferBytes) ||
           (read && result.readData != nullptr && request.readSize <= kMostTransferBytes);
}

// The transfer on the selected line: {address, register, bytes} for a write, the register
// pointer without STOP and then the bytes for a read.
I2CResult Transfer(CI2CControl& i2c, const WM_I2CRequest& request, WM_I2CResult& result)
{
    const auto address = static_cast<std::uint8_t>(request.address & 0xFE);
    const auto reg = static_cast<std::uint8_t>(request.registerIndex);
    I2CResult status = 0;
    if (request.readSize != 0) {
        i2c.ReadRegister(address, reg, result.readData, request.readSize, 0, &status);
    } else {
        std::vector<std::uint8_t> bytes = {address, reg};
        bytes.insert(bytes.end(), request.writeData, request.writeData + request.writeSize);
        i2c.SetData(static_cast<std::uint32_t>(bytes.size()), bytes.data(), kI2CWholeTransaction,
                    &status);
    }
    if (status != 0) {
        I2CResult freed = 0;
        i2c.FreeBus(&freed);
    }
    return status;
}

// The line selected through the normal list, else the debug list; false when neither has it.
bool SelectLine(CI2CControl& i2c, std::uint32_t line)
{
    return i2c.SetDDCLine(line) || i2c.SetLine_Debug(line);
}

WM_Result Fail(WM_I2CResult* result, std::uint32_t status)
{
    result->status = status;
    return WM_Result_Failed;
}

}  // namespace

WM_Result RegisterI2CChannel(KIVO_Context* context, std::uint32_t line, std::uint8_t channel)
{
    Debug() << "KIVO_RegisterI2CChannel - line = " << std::dec << line << ", channel = 0x"
            << std::hex << unsigned{channel} << std::dec << std::endl;
    if (line != kLibraryI2CLine) {
        Warning() << "KIVO_RegisterI2CChannel : Unknown I2C line specified = " << line << std::endl;
        WM_AssertionFailed("FALSE", "Unknown I2C line.", ".\\kivo", 2921,
                           "KIVO_RegisterI2CChannel");
        return WM_Result_Failed;
    }
    CGraphicsDevice* device = DeviceOf(context);
    if (device == nullptr) {
        Error() << "KIVO_RegisterI2CChannel : valid pDevice cannot be obtained !!!" << std::endl;
        return WM_Result_Failed;
    }
    if ((channel & kHardwareAssistedI2C) == 0) {
        Error() << "KIVO_RegisterI2CChannel : channel ID indicates there's no "
                   "support for HW assisted I2C"
                << std::endl;
        return WM_Result_Failed;
    }
    const std::uint32_t i2cLine = I2CLineOfChannel(AsicCodeOf(*device), channel & 0xFu);
    const std::uint32_t index = device->GetDeviceIndex();
    I2CLines()[index] = i2cLine;
    Debug() << "KIVO_RegisterI2CChannel - I2C Line for device(" << index << ") = " << i2cLine
            << std::endl;
    return WM_Result_OK;
}

// The transfer runs on the registered line of the device's I2C control, whose selection a
// caller made is given back afterwards. The request's flags and speed are not read: the
// engine keeps its own clock.
WM_Result ExecuteI2C(KIVO_Context* context, const WM_I2CRequest* request, WM_I2CResult* result)
{
    auto debug = Debug();
    debug << "KIVO_ExecuteI2C - pInput = ";
    AddressText(debug, reinterpret_cast<std::uintptr_t>(request)) << ", pOutput = ";
    AddressText(debug, reinterpret_cast<std::uintptr_t>(result)) << std::endl;
    CGraphicsDevice* device = DeviceOf(context);
    if (device == nullptr) {
        Error() << "KIVO_ExecuteI2C : valid pDevice cannot be obtained !!!" << std::endl;
        return WM_Result_Failed;
    }
    const std::uint32_t index = device->GetDeviceIndex();
    if (I2CLines().count(index) == 0) {
        Error() << "KIVO_ExecuteI2C : cannot retrieve valid I2C line registered "
                   "for the device("
                << std::dec << index << ")" << std::endl;
        return WM_Result_Failed;
    }
    if (request == nullptr || result == nullptr || !IsTransfer(*request, *result)) {
        Error() << "KIVO_ExecuteI2C : request doesn't have any write or read data size specified"
                << std::endl;
        return result != nullptr ? Fail(result, WM_I2CStatus_Failed) : WM_Result{WM_Result_Failed};
    }
    CI2CControl* i2c = device->GetI2CControl();
    if (request->channel != kLibraryI2CLine || i2c == nullptr) {
        Error() << "KIVO_ExecuteI2C : no I2C line for channel " << std::dec << request->channel
                << " of the device(" << index << ")" << std::endl;
        return Fail(result, WM_I2CStatus_UnsupportedLine);
    }
    const CI2CLineSelectionKeeper keeper(*i2c);
    const std::uint32_t line = I2CLines()[index];
    if (!SelectLine(*i2c, line)) {
        Error() << "KIVO_ExecuteI2C : the device's I2C control has no line " << std::dec << line
                << std::endl;
        return Fail(result, WM_I2CStatus_UnsupportedLine);
    }
    result->status = StatusOf(Transfer(*i2c, *request, *result));
    debug << "KIVO_ExecuteI2C - line " << std::dec << line << ", address 0x" << std::hex
          << request->address << ", register 0x" << request->registerIndex << std::dec
          << (request->readSize != 0 ? ", read" : ", write") << ", status = " << result->status
          << std::endl;
    return result->status == WM_I2CStatus_OK ? WM_Result{WM_Result_OK} : WM_Result{WM_Result_Failed};
}

}  // namespace pravik::powerstate::host
