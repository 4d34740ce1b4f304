#include "tests/support/export_list.h"

#include <regex>
#include <sstream>
#include <stdexcept>

#include "tests/support/scratch_dir.h"
#include "tests/support/source_paths.h"

namespace pravik::test {

namespace {

std::string WithoutComments(const std::string& text)
{
    std::string kept;
    std::size_t from = 0;
    for (std::size_t open = text.find("/*"); open != std::string::npos;
         open = text.find("/*", from)) {
        kept.append(text, from, open - from);
        const std::size_t close = text.find("*/", open + 2);
        if (close == std::string::npos) {
            throw std::runtime_error("the version script has an open comment");
        }
        from = close + 2;
    }
    return kept.append(text, from);
}

using ParameterTest = bool (*)(const std::string& parameter);

// The names of the parameters of a list that pass the test: the last word of each.
std::vector<std::string> ParameterNames(const std::string& parameters, ParameterTest test)
{
    static const std::regex kLastWord(R"((\w+)\s*$)");
    std::vector<std::string> names;
    std::istringstream list(parameters);
    for (std::string parameter; std::getline(list, parameter, ',');) {
        std::smatch name;
        if (test(parameter) && std::regex_search(parameter, name, kLastWord)) {
            names.push_back(name[1]);
        }
    }
    return names;
}

bool IsPointer(const std::string& parameter)
{
    return parameter.find('*') != std::string::npos;
}

bool IsFloatingValue(const std::string& parameter)
{
    static const std::regex kFloating(R"(^\s*(const\s+)?(double|float)\s+\w+\s*$)");
    return std::regex_match(parameter, kFloating);
}

std::map<std::string, std::vector<std::string>> DeclaredParameters(ParameterTest test)
{
    static const std::regex kHeader(R"(pravik(_\w+)?\.h)");
    static const std::regex kDeclaration(R"(PRAVIK_API\s+[\w\s*]*?\b(\w+)\s*\(([^)]*)\)\s*;)");
    static const std::regex kData(R"(PRAVIK_DATA_API\s+[\w\s*]*?\b(\w+)\s*;)");
    std::map<std::string, std::vector<std::string>> declared;
    const std::filesystem::path frame = ExportMapFile().parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(frame)) {
        if (!std::regex_match(entry.path().filename().string(), kHeader)) {
            continue;
        }
        const std::string text = WithoutComments(ReadFile(entry.path()));
        for (std::sregex_iterator found(text.begin(), text.end(), kDeclaration), end; found != end;
             ++found) {
            declared[(*found)[1]] = ParameterNames((*found)[2], test);
        }
        for (std::sregex_iterator found(text.begin(), text.end(), kData), end; found != end;
             ++found) {
            declared[(*found)[1]] = {};
        }
    }
    return declared;
}

}  // namespace

std::map<std::string, std::vector<std::string>> DeclaredPointerParameters()
{
    return DeclaredParameters(&IsPointer);
}

std::map<std::string, std::vector<std::string>> DeclaredFloatingParameters()
{
    return DeclaredParameters(&IsFloatingValue);
}

std::filesystem::path ExportMapFile()
{
    return pravik::test::SourceDir() / "pravik/frame/pravik.map";
}

std::vector<std::string> ListedExports()
{
    const std::string script = WithoutComments(ReadFile(ExportMapFile()));
    const std::size_t global = script.find("global:");
    const std::size_t local = script.find("local:");
    if (global == std::string::npos || local == std::string::npos || local < global) {
        throw std::runtime_error("the version script has no global section before its local one");
    }
    std::istringstream section(script.substr(global + 7, local - global - 7));
    std::vector<std::string> listed;
    for (std::string entry; std::getline(section, entry, ';');) {
        std::istringstream words(entry);
        std::string name;
        if (words >> name) {
            listed.push_back(name);
        }
    }
    return listed;
}

}  // namespace pravik::test
