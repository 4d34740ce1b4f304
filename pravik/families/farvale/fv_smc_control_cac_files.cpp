// CAC programming of the Farvale SMC control from the text files of the working directory: the
// master file, the firmware table and the input/mapping file pairs of register values.
#include <ostream>
#include <string>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/families/farvale/fv_smc_control.h"
#include "pravik/families/shared/device/control_files.h"

namespace {

constexpr const char* kMasterFile = "CAC_Master_cf.txt";
constexpr std::size_t kCacTableWord = 5;
constexpr std::uint32_t kHaltMessage = 0x10;
constexpr std::uint32_t kResumeMessage = 0x11;

}  // namespace

void CFVSMCControl::ReadMasterConfigFile()
{
    const char* const who = "CFVSMCControl::ReadMasterConfigFile()";
    Debug() << who << std::endl;
    std::string text;
    if (!control_files::ReadInput(who, kMasterFile, &text)) {
        Debug() << who << " - failed to open CAC master configuration file - " << kMasterFile
                << std::endl;
        return;
    }
    fv_cac::ApplyMasterText(text, &m_cac);
}

// The whole file is parsed, and its entries checked against the table, before the SMC halts.
bool CFVSMCControl::program_cac_table()
{
    const char* const who = "CFVSMCControl::program_cac_table()";
    Debug() << who << std::endl;
    std::string text;
    if (!control_files::ReadInput(who, m_cac.fwConfigFile, &text)) {
        Error() << who << " - failed to open CAC configuration file " << m_cac.fwConfigFile
                << std::endl;
        return false;
    }
    const std::uint32_t cacTable = ReadHeader()[kCacTableWord];
    std::vector<fv_cac::TableEntry> entries;
    std::string badToken;
    if (!fv_cac::ReadFirmwareTable(text, &entries, &badToken)) {
        Error() << who << " - error parsing number:" << badToken << std::endl;
        return false;
    }
    if (entries.size() > kCacTableWords) {
        Error() << who << " - " << m_cac.fwConfigFile << " holds " << entries.size()
                << " entries, more than the " << kCacTableWords
                << " of the CAC table; nothing written" << std::endl;
        return false;
    }
    send_cmd(kHaltMessage);
    Debug() << who << " - dump start:" << std::endl;
    std::uint32_t address = cacTable;
    for (const fv_cac::TableEntry& entry : entries) {
        if (entry.skip) {
            Debug() << std::hex << address << " : --------" << std::endl;
        } else {
            WriteSMCRAM(address, entry.value);
            Debug() << std::hex << "write : " << address << " : " << entry.value << std::endl;
            std::uint32_t readBack = 0;
            ReadSMCRAM(address, &readBack);
            Debug() << std::hex << "read : " << address << " : " << readBack << std::endl;
        }
        address += 4;
    }
    send_cmd(kResumeMessage);
    Debug() << who << " - dump end." << std::endl;
    return true;
}

bool CFVSMCControl::ReadLines(const std::string& who, const std::string& file,
                              const std::string& readFailure, std::vector<std::string>* lines)
{
    std::string text;
    if (!control_files::ReadInput(who, file, &text)) {
        Error() << who << " - failed to open " << file << std::endl;
        return false;
    }
    if (!fv_cac::SplitLines(text, lines)) {
        Error() << who << " - " << readFailure << std::endl;
        return false;
    }
    return true;
}

bool CFVSMCControl::program_cac_weights()
{
    return ProgramMappedValues("program_cac_weights", "weights", m_cac.hwConfigFile,
                               m_cac.hwMappingFile);
}

bool CFVSMCControl::program_cac_override()
{
    return ProgramMappedValues("program_cac_override", "override", m_cac.overrideFile,
                               m_cac.overrideMappingFile);
}

// Every line maps before the first register is written.
bool CFVSMCControl::ProgramMappedValues(const char* operation, const char* kind,
                                        const std::string& inputFile,
                                        const std::string& mappingFile)
{
    const std::string who = Who(operation);
    Debug() << who << std::endl;
    std::vector<std::string> input;
    std::vector<std::string> mapping;
    if (!ReadLines(who, inputFile, std::string("failed to read from cac ") + kind + " input file.",
                   &input) ||
        !ReadLines(who, mappingFile, "failed to read from " + mappingFile + ".", &mapping)) {
        return false;
    }
    std::vector<std::string> expressions;
    for (const std::string& line : input) {
        Debug() << who << " - register expression : " << line << std::endl;
        if (fv_cac::SplitConfigLine(mapping, line, &expressions) == fv_cac::LineKind::kBadLine) {
            Error() << who << " - strToRegisterAccessExpression failed!" << std::endl;
            Error() << who << " - line = '" << line << "'" << std::endl;
            return false;
        }
    }
    for (const std::string& expression : expressions) {
        EvaluateOrWarn(who, expression);
    }
    return true;
}

bool CFVSMCControl::clear_cac_override()
{
    const std::string who = Who("clear_cac_override");
    Debug() << who << std::endl;
    std::vector<std::string> mapping;
    if (!ReadLines(who, m_cac.overrideMappingFile, "failed to read from cac override map file.",
                   &mapping)) {
        return false;
    }
    for (const std::string& name : fv_cac::MappedRegisters(mapping)) {
        Debug() << who << " - register expression : " << name << std::endl;
        EvaluateOrWarn(who, name + " = 0");
    }
    return true;
}
