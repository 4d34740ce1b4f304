#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pravik/regdb/tovrel/chip.h"
#include "pravik/regdb/tovrel/register_name_index.h"

// One register space of the database as the register expressions see it.
struct AddressSpaceInfo {
    static constexpr std::uint32_t kOther = 0;
    static constexpr std::uint32_t kConfiguration = 1;
    static constexpr std::uint32_t kMemoryMapped = 2;
    static constexpr std::uint32_t kIo = 3;
    static constexpr std::uint32_t kIndirect = 4;

    std::string name;  // upper case
    std::uint32_t kind = kOther;
    // Filled for indirect spaces only.
    std::string indexRegisterSpace;
    std::string indexRegister;
    std::string indexField;
    std::string dataRegisterSpace;
    std::string dataRegister;
    std::string dataField;
};

// One value name of an enumerated field.
struct FieldValueEntry {
    std::string name;
    std::uint32_t value = 0;
};

// The loaded register specification of one PCI vendor and device id and the queries that
// register expressions need. Names given to the queries are compared ignoring case.
class CTovrelWrapper {
public:
    CTovrelWrapper() = default;
    CTovrelWrapper(const CTovrelWrapper&) = delete;
    CTovrelWrapper& operator=(const CTovrelWrapper&) = delete;
    virtual ~CTovrelWrapper() = default;

    // Parses the file (whole-file mode); on failure the wrapper is left without a chip.
    bool LoadFile(const std::string& path);
    // The chip file of the ids' ASIC in the TOVRELPATH directory; false for unknown ids.
    bool LoadByPciIds(std::uint32_t vendorId, std::uint32_t deviceId);
    // Uses the chip that another wrapper loaded from the same file, without a second parse.
    void ShareChip(const CTovrelWrapper& loaded, std::uint32_t vendorId, std::uint32_t deviceId);

    // The path LoadByPciIds opens for the ids; none for ids whose ASIC has no file.
    static std::optional<std::string> ChipFilePath(std::uint32_t vendorId, std::uint32_t deviceId);

    bool GetAddressSpaces(std::vector<AddressSpaceInfo>& spaces) const;
    bool GetRegisterOffset(const std::string& space, const std::string& reg, std::uint32_t* offset,
                           std::uint32_t instance);
    bool GetFieldBits(const std::string& space, const std::string& reg, const std::string& field,
                      std::uint32_t* lowBit, std::uint32_t* highBit);
    bool GetFieldValues(const std::string& space, const std::string& reg, const std::string& field,
                        std::vector<FieldValueEntry>& values);

    bool IsLoaded() const { return database != nullptr; }
    const cCHIP* GetChip() const { return database ? &database->chip : nullptr; }
    const std::string& GetPath() const { return path; }
    std::uint32_t GetVendorID() const { return vendorId; }
    std::uint32_t GetDeviceID() const { return deviceId; }

private:
    // The chip and its registers by name.
    struct Database {
        cCHIP chip;
        RegisterNameIndex registersByName;
    };

    const cREGISTER* FindRegister(const std::string& space, const std::string& reg);
    // The first field of the register with the name.
    const cFIELD* FindField(const std::string& space, const std::string& reg, const std::string& field);
    static std::string ToStdString(const char* text);

    std::shared_ptr<const Database> database;
    std::string cachedSpace;
    std::string cachedRegister;
    const cREGISTER* cachedFound = nullptr;
    std::string path;
    std::uint32_t vendorId = 0;
    std::uint32_t deviceId = 0;
};
