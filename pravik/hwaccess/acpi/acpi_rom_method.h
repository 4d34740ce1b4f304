#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The video BIOS images that the firmware serves through its ACPI method "QXNM" (byte offset,
// length) -> buffer. The first Instance() starts the ACPI kit, finds every object of that name
// and reads each one's image in 4 KB chunks, once; the images stay for the process.
class CACPIRomMethod {
public:
    static constexpr std::uint32_t kImageCapacity = 0x20000;

    // The first call builds the object; a construction that throws is tried again next time.
    static CACPIRomMethod* Instance();
    virtual ~CACPIRomMethod();

    CACPIRomMethod(const CACPIRomMethod&) = delete;
    CACPIRomMethod& operator=(const CACPIRomMethod&) = delete;

    std::size_t GetImageCount() const { return m_images.size(); }
    // Copies image index into the buffer (at most capacity bytes) and returns its size; 0 when
    // ACPI is not ready or there is no such image.
    std::uint32_t ReadMethodQXNM(std::uint8_t* buffer, std::uint32_t capacity, std::uint16_t index);
    bool InitializeFullAcpi();

private:
    CACPIRomMethod();

    // The image that the method at the path serves, or null when none can be read.
    std::unique_ptr<std::uint8_t[]> ReadImage(const std::string& path, std::uint8_t* block, std::uint32_t* size);

    std::vector<std::unique_ptr<std::uint8_t[]>> m_images;
    std::vector<std::uint32_t> m_sizes;
    bool m_acpiReady = false;
};
