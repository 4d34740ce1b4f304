#include "tests/flashapp/seam/fake_pravik.h"

#include <cstdio>
#include <cstring>

namespace pravik::test {

FakePravik* FakePravik::current = nullptr;

FakePravik::FakePravik() : previous(current)
{
    current = this;
}

FakePravik::~FakePravik()
{
    current = previous;
}

PravikImports FakePravik::Imports()
{
    return {&InitializePravik, &EnumerateDevices, &SetLine,    &SetData,
            &GetData,          &GetI2CClock,      &SetI2CClock};
}

DeviceHandle FakePravik::AddDevice()
{
    auto device = std::make_unique<Device>();
    device->handle = static_cast<DeviceHandle>(0x1000 + 0x100 * devices.size());
    devices.push_back(std::move(device));
    return devices.back()->handle;
}

sim::I2CBus& FakePravik::Line(DeviceHandle device, std::uint8_t line)
{
    return Find(device)->lines.at(line);
}

std::uint64_t FakePravik::Milliseconds() const
{
    return static_cast<std::uint64_t>(now.count() / 1000);
}

std::uint32_t FakePravik::ClockOf(DeviceHandle device) const
{
    return GetI2CClock(device);
}

ExportResult FakePravik::InitializePravik(char* errorText)
{
    if (current->devices.empty()) {
        std::snprintf(errorText, 255, "%s", current->initializeError.c_str());
        return PRAVIK_RESULT_FAILED;
    }
    current->cursor = 0;
    return PRAVIK_RESULT_OK;
}

DeviceHandle FakePravik::EnumerateDevices()
{
    if (current->cursor >= current->devices.size()) {
        current->cursor = 0;
        return 0;
    }
    return current->devices[current->cursor++]->handle;
}

ExportResult FakePravik::SetLine(DeviceHandle handle, std::uint8_t line)
{
    current->calls.push_back("SetLine " + std::to_string(line));
    Device* device = current->Find(handle);
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    if (line >= kLines) {
        device->selected.reset();
        return PRAVIK_RESULT_FAILED;
    }
    device->selected = line;
    return PRAVIK_RESULT_OK;
}

ExportResult FakePravik::SetData(DeviceHandle handle, std::uint32_t count, std::uint8_t* bytes,
                                 std::uint32_t mode, std::uint32_t* status)
{
    std::string call = "W" + std::to_string(mode);
    for (std::uint32_t index = 0; index < count; ++index) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", bytes[index]);
        call += hex;
    }
    current->calls.push_back(call);
    if (mode > 2) {
        *status = 1;
        return PRAVIK_RESULT_FAILED;
    }
    sim::I2CBus* bus = current->SelectedLine(handle);
    if (bus == nullptr || count == 0) {
        return PRAVIK_RESULT_FAILED;
    }
    current->SpendBytes(count);
    bool acknowledged = mode == 2 ? bus->WriteByte(bytes[0]) : bus->Start(bytes[0]);
    for (std::uint32_t index = 1; acknowledged && index < count; ++index) {
        acknowledged = bus->WriteByte(bytes[index]);
    }
    if (!acknowledged || mode != 1) {
        bus->Stop();
    }
    if (!acknowledged) {
        return PRAVIK_RESULT_FAILED;
    }
    *status = 0;
    return PRAVIK_RESULT_OK;
}

ExportResult FakePravik::GetData(DeviceHandle handle, std::uint32_t address, std::uint32_t count,
                                 std::uint8_t* buffer, std::uint32_t mode, std::uint32_t* status)
{
    char call[32];
    std::snprintf(call, sizeof call, "R%u %02X %u", mode, address, count);
    current->calls.push_back(call);
    sim::I2CBus* bus = current->SelectedLine(handle);
    if (mode > 2 || bus == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    current->SpendBytes(count + 1);
    if (mode != 2 && !bus->Start(static_cast<std::uint8_t>(address))) {
        bus->Stop();
        return PRAVIK_RESULT_FAILED;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        buffer[index] = bus->ReadByte();
    }
    if (mode != 1) {
        bus->Stop();
    }
    *status = 0;
    return PRAVIK_RESULT_OK;
}

std::uint32_t FakePravik::GetI2CClock(DeviceHandle handle)
{
    const Device* device = current->Find(handle);
    return device == nullptr ? 0 : device->clock;
}

ExportResult FakePravik::SetI2CClock(DeviceHandle handle, std::uint32_t clock)
{
    Device* device = current->Find(handle);
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    device->clock = clock;
    return PRAVIK_RESULT_OK;
}

FakePravik::Device* FakePravik::Find(DeviceHandle handle)
{
    for (auto& device : devices) {
        if (device->handle == handle) {
            return device.get();
        }
    }
    return nullptr;
}

sim::I2CBus* FakePravik::SelectedLine(DeviceHandle handle)
{
    Device* device = Find(handle);
    if (device == nullptr || !device->selected) {
        return nullptr;
    }
    return &device->lines[*device->selected];
}

void FakePravik::SpendBytes(std::uint32_t count)
{
    now += kByteTime * count;
}

SimBoard::SimBoard(FakePravik& pravik, const sim::DataFlash::Config& config)
    : flash(config, [&pravik] { return pravik.Now(); }), bridge(flash)
{
    flash.SetTrace([this](const std::string& line) { trace.push_back(line); });
}

void SimBoard::AttachTo(sim::I2CBus& line)
{
    line.Attach(sim::FlashBridge::kAddress, bridge);
}

std::vector<std::uint8_t> SimBoard::Contents(std::uint32_t flashAddress, std::size_t count) const
{
    return FlashContents(flash, flashAddress, count);
}

std::vector<std::uint8_t> FlashContents(const sim::DataFlash& flash, std::uint32_t flashAddress,
                                        std::size_t count)
{
    const std::uint32_t pageSize = flash.PageSize();
    const std::uint32_t stride = pageSize == 256 ? 256 : 512;
    std::uint32_t page = flashAddress / stride;
    std::uint32_t byte = flashAddress % stride;
    std::vector<std::uint8_t> bytes;
    while (bytes.size() < count) {
        const auto cells = flash.Page(page++);
        for (; byte < pageSize && bytes.size() < count; ++byte) {
            bytes.push_back(cells[byte]);
        }
        byte = 0;
    }
    return bytes;
}

}  // namespace pravik::test
