#include "pravik/device/hwserv_diag.h"

#include <string>

#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

std::uint32_t Unimplemented(const char* name, unsigned bits = 0)
{
    Error() << "Call to unimplemented function " << name
            << (bits != 0 ? std::to_string(bits) : std::string()) << "() in hwserv_diag.cpp"
            << std::endl;
    return 0;
}

}  // namespace

CGraphicsDevice* CHwServDiag::CheckDevice()
{
    if (m_device == nullptr) {
        Error() << "CheckDevice() - CTool::Instance().GetActiveDevice() is "
                   "still NULL. Cannot execute VANTABIOS commands correctly."
                << std::endl;
    }
    return m_device;
}

void CHwServDiag::DelayMilliseconds(std::uint32_t count)
{
    if (CGraphicsDevice* device = CheckDevice()) {
        device->MicroSecondDelay(count * 1000);
    }
}

void CHwServDiag::DelayMicroseconds(std::uint32_t count)
{
    if (CGraphicsDevice* device = CheckDevice()) {
        device->MicroSecondDelay(count);
    }
}

std::uint32_t CHwServDiag::ReadRegister(std::uint32_t index)
{
    CGraphicsDevice* device = CheckDevice();
    return device != nullptr ? device->MMRegRead32(index) : 0;
}

void CHwServDiag::WriteRegister(std::uint32_t index, std::uint32_t value)
{
    if (CGraphicsDevice* device = CheckDevice()) {
        device->MMRegWrite32(index, value);
    }
}

std::uint32_t CHwServDiag::ReadIndReg32(std::uint32_t index)
{
    CGraphicsDevice* device = CheckDevice();
    if (device == nullptr) {
        Error() << "Call to ReadIndReg32() in hwserv_diag.cpp failed due to "
                   "register read failure"
                << std::endl;
        return 0;
    }
    const std::uint32_t value = device->MMRegRead32(index);
    Debug() << "ReadIndReg32 offset = 0x" << std::hex << index << ", data = 0x"
            << pravik::HexField{value, 8} << std::endl;
    return value;
}

void CHwServDiag::WriteIndReg32(std::uint32_t index, std::uint32_t value)
{
    WriteRegister(index, value);
}

std::uint32_t CHwServDiag::ReadPCIReg(std::uint32_t /*index*/, unsigned bits)
{
    return Unimplemented("ReadPCIReg", bits);
}

void CHwServDiag::WritePCIReg(std::uint32_t /*index*/, std::uint32_t /*value*/, unsigned bits)
{
    Unimplemented("WritePCIReg", bits);
}

std::uint32_t CHwServDiag::ReadSysIOReg(std::uint32_t /*index*/, unsigned bits)
{
    return Unimplemented("ReadSysIOReg", bits);
}

void CHwServDiag::WriteSysIOReg(std::uint32_t /*index*/, std::uint32_t /*value*/, unsigned bits)
{
    Unimplemented("WriteSysIOReg", bits);
}

std::uint32_t CHwServDiag::ReadFrameBuffer32(std::uint32_t /*index*/)
{
    return Unimplemented("ReadFrameBuffer32");
}

void CHwServDiag::WriteFrameBuffer32(std::uint32_t /*index*/, std::uint32_t /*value*/)
{
    Unimplemented("WriteFrameBuffer32");
}

std::uint32_t CHwServDiag::ReadMC32(std::uint32_t /*index*/)
{
    return Unimplemented("ReadMC32");
}

void CHwServDiag::WriteMC32(std::uint32_t /*index*/, std::uint32_t /*value*/)
{
    Unimplemented("WriteMC32");
}

std::uint32_t CHwServDiag::ReadPLL32(std::uint32_t /*index*/)
{
    return Unimplemented("ReadPLL32");
}

void CHwServDiag::WritePLL32(std::uint32_t /*index*/, std::uint32_t /*value*/)
{
    Unimplemented("WritePLL32");
}
