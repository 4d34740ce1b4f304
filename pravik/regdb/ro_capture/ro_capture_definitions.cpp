// The definition files of a ring-oscillator capture: the ROS types and the RO instances.
#include <boost/lexical_cast.hpp>

#include "pravik/base/log_streams.h"
#include "pravik/regdb/capture/capture_text.h"
#include "pravik/regdb/ro_capture_control.h"

namespace {

constexpr std::size_t kROSTypeFields = 2;
constexpr std::size_t kROInstanceFields = 4;
constexpr std::size_t kSizedROInstanceFields = 5;
constexpr const char* kFieldSeparators = " ,\r\n";

// The field as a number, or 0 with the conversion's error line.
template <class Number>
Number FieldNumber(const std::vector<std::string>& fields, std::size_t index, const char* failure,
                   bool& whole)
{
    if (index >= fields.size()) {
        return Number{};
    }
    try {
        return boost::lexical_cast<Number>(fields[index]);
    } catch (const boost::bad_lexical_cast& error) {
        Error() << failure << error.what() << std::endl;
        whole = false;
        return Number{};
    }
}

std::string FieldText(const std::vector<std::string>& fields, std::size_t index)
{
    return index < fields.size() ? fields[index] : std::string();
}

bool HasEnoughFields(const std::vector<std::string>& fields, std::size_t needed, const char* loader)
{
    if (fields.size() >= needed) {
        return true;
    }
    Error() << "CRegCaptureControl::" << loader << "() - not enough tokens detected = " << std::dec
            << fields.size() << std::endl;
    return false;
}

// Lines without tokens, and comment lines, carry no definition.
bool IsSkipped(const std::string& line)
{
    const std::vector<std::string> tokens = SplitDefinitionLine(line);
    return tokens.empty() || tokens[0] == ";";
}

}  // namespace

bool CROCaptureControl::Initialize()
{
    return InitializeFrom("CROCaptureControl", kROSTypeFile, kROInstanceFile);
}

bool CROCaptureControl::InitializeFrom(const char* owner, const char* rosTypeFile,
                                       const char* roInstanceFile)
{
    if (!m_initialized) {
        if (!LoadROSTypeDefiniton(DefinitionPath(rosTypeFile))) {
            Error() << owner << "::Initialize() - cannot load ROS types list." << std::endl;
        }
        if (!LoadROInstanceDefinition(DefinitionPath(roInstanceFile))) {
            Error() << owner << "::Initialize() - cannot load ROS list." << std::endl;
        }
        m_initialized = true;
    }
    return m_initialized;
}

std::string CROCaptureControl::DefinitionPath(const char* fileName) const
{
    if (m_definitionDirectory.empty() || m_definitionDirectory.back() == '/') {
        return m_definitionDirectory + fileName;
    }
    return m_definitionDirectory + "/" + fileName;
}

bool CROCaptureControl::LoadROSTypeDefiniton(const std::string& fileName)
{
    static constexpr DefinitionFile kFile{"CROCaptureControl",
                                          false,
                                          "LoadROSTypeDefiniton",
                                          "LoadROSTypeDefiniton()()",
                                          &CROCaptureControl::ClearROSTypes,
                                          &CROCaptureControl::AddROSType};
    return LoadDefinitions(fileName, kFile);
}

bool CROCaptureControl::LoadROInstanceDefinition(const std::string& fileName)
{
    const DefinitionFile file{m_layout.owner,
                              m_layout.emptyFields,
                              "LoadROInstanceDefinition",
                              "LoadROInstanceDefinition()",
                              &CROCaptureControl::ClearROInstances,
                              &CROCaptureControl::AddROInstance};
    return LoadDefinitions(fileName, file);
}

void CROCaptureControl::ClearROSTypes()
{
    m_rosTypes.clear();
}

void CROCaptureControl::ClearROInstances()
{
    m_roInstances.clear();
    m_roInstanceOrder.clear();
}

bool CROCaptureControl::LoadDefinitions(const std::string& fileName, const DefinitionFile& file)
{
    const char* loader = file.loader;
    if (fileName.empty()) {
        Error() << file.owner << "::" << loader << "() - ROSType definition filename undefined"
                << std::endl;
        return false;
    }
    CaptureTextReader reader;
    if (!reader.Open(fileName, nullptr)) {
        Error() << file.owner << "::" << loader << "() - Cannot open file : " << fileName
                << std::endl;
        return false;
    }
    (this->*file.clear)();
    bool whole = true;
    std::string line;
    CaptureTextReader::Result next = CaptureTextReader::Result::kLine;
    while (whole && (next = reader.Next(line)) == CaptureTextReader::Result::kLine) {
        Debug() << file.lineName << " - line at : " << std::dec << reader.LineNumber()
                << ", expression : \"" << line << "\"" << std::endl;
        if (!IsSkipped(line)) {
            whole = (this->*file.add)(SplitQuotedFields(line, kFieldSeparators, file.emptyFields));
        }
    }
    if (next == CaptureTextReader::Result::kError) {
        Error() << file.owner << "::" << loader << "() - cannot read line " << std::dec
                << reader.LineNumber() << " : " << reader.ErrorText() << std::endl;
        whole = false;
    }
    return whole;
}

bool CROCaptureControl::AddROSType(const std::vector<std::string>& fields)
{
    bool whole = true;
    ROSType type;
    type.id = FieldNumber<std::int32_t>(
        fields, 0, "LoadROSTypeDefiniton() : lexical_cast error on ROS Type ID : ", whole);
    type.name = FieldText(fields, 1);
    whole = HasEnoughFields(fields, kROSTypeFields, "LoadROSTypeDefiniton") && whole;
    m_rosTypes.push_back(std::move(type));
    return whole;
}

bool CROCaptureControl::AddROInstance(const std::vector<std::string>& fields)
{
    bool whole = true;
    ROInstance instance;
    instance.id = FieldNumber<std::int32_t>(
        fields, 0, "LoadROInstanceDefinition() : lexical_cast error on RO Instance ID : ", whole);
    instance.name = FieldText(fields, 1);
    instance.x = FieldNumber<double>(
        fields, 2,
        "LoadROInstanceDefinition() : lexical_cast error on RO Instance X coordinate : ", whole);
    instance.y = FieldNumber<double>(
        fields, 3,
        "LoadROInstanceDefinition() : lexical_cast error on RO Instance Y coordinate : ", whole);
    std::size_t needed = kROInstanceFields;
    if (m_layout.instanceBitSizes) {
        instance.bitSize = FieldNumber<std::uint32_t>(
            fields, 4,
            "LoadROInstanceDefinition() : lexical_cast error on RO Instance bitsize : ", whole);
        needed = kSizedROInstanceFields;
    }
    whole = HasEnoughFields(fields, needed, "LoadROInstanceDefinition") && whole;
    if (!m_layout.instanceBitSizes || instance.bitSize > 1) {
        m_roInstanceOrder.push_back(static_cast<std::uint32_t>(m_roInstances.size()));
    }
    m_roInstances.push_back(std::move(instance));
    return whole;
}
