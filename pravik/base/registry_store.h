#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>

struct RegistryEntry {
    std::uint32_t value = 0;
    bool hasOverride = false;
    std::uint32_t overrideValue = 0;
};

// A virtual registry answering the built-in C libraries' keys: preloaded from a text file of
// "name value" lines, it records every key read or written and, when its kind's output is
// enabled, writes all keys in the same format to its output file when it is destroyed.
class CRegistryStore {
public:
    static constexpr std::uint32_t kKindPowerState = 0;  // values in decimal
    static constexpr std::uint32_t kKindAsicInit = 1;    // values in hexadecimal
    static constexpr std::size_t kMaxFileNameLength = 255;
    static constexpr std::size_t kMaxInputBytes = 1024 * 1024;

    CRegistryStore(std::uint32_t kind, const char* fileName);
    ~CRegistryStore();

    CRegistryStore(const CRegistryStore&) = delete;
    CRegistryStore& operator=(const CRegistryStore&) = delete;

    bool ReadValue(const char* name, std::uint32_t* value, std::uint32_t defaultValue);
    bool WriteValue(const char* name, std::uint32_t value);
    bool SetOverride(const char* name, std::uint32_t value);
    void SetOutputFile(const char* fileName);
    void DumpToFile() const;

    // The input and output formats on streams; the constructor and DumpToFile use them.
    void ReadEntries(std::istream& input);
    void WriteEntries(std::ostream& output) const;

    const std::string& FileName() const { return m_fileName; }

private:
    // Reads the entries of at most kMaxInputBytes of text; longer text is cut with a Warning.
    void ReadText(std::string text);

    std::map<std::string, RegistryEntry> m_entries;
    std::uint32_t m_kind;
    std::string m_fileName;
};

// 0: the power-state library's store ("wmreg.dat"); any other value: the ASIC-init library's
// store ("nexilreg.dat"). The first call builds and loads both.
CRegistryStore* GetRegistryStore(int which);

// Whether the stores of a kind write their output file at exit; only ever switched on.
void EnableRegistryOutput(std::uint32_t kind);
bool IsRegistryOutputEnabled(std::uint32_t kind);
