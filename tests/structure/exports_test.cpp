// The export surface: the version script, the public headers, the family sources behind the
// barrier, and the symbols that the shared library exports and the core's objects mark for
// export all name the same exports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/export_list.h"
#include "tests/support/source_paths.h"

namespace {

using pravik::test::ListedExports;
using testing::Contains;
using testing::IsEmpty;
using testing::Not;

using Names = std::set<std::string>;

const std::filesystem::path kFrame = pravik::test::SourceDir() / "pravik/frame";
// The header of the types and macros every export shares.
const char* const kTypesHeader = "pravik_types.h";

// The names in names that are not in others.
std::vector<std::string> Without(const Names& names, const Names& others)
{
    std::vector<std::string> left;
    for (const std::string& name : names) {
        if (others.count(name) == 0) {
            left.push_back(name);
        }
    }
    return left;
}

Names Listed()
{
    const std::vector<std::string> listed = ListedExports();
    return {listed.begin(), listed.end()};
}

std::vector<std::string> OutputLines(const std::string& command)
{
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return lines;
    }
    std::string line;
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        lines.push_back(line);
        line.clear();
    }
    EXPECT_EQ(pclose(pipe), 0) << command;
    return lines;
}

std::vector<std::string> LinesOf(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Names of the exports a header declares or a source defines: lines that start with PRAVIK_API.
std::vector<std::string> ExportsIn(const std::filesystem::path& file)
{
    static const std::regex kExport(R"(^PRAVIK_API\s+[\w\s*]*?\b(\w+)\s*\()");
    std::vector<std::string> names;
    std::smatch match;
    for (const std::string& line : LinesOf(file)) {
        if (std::regex_search(line, match, kExport)) {
            names.push_back(match[1]);
        }
    }
    return names;
}

// Names of the data objects a header declares: lines that start with PRAVIK_DATA_API.
std::vector<std::string> DataIn(const std::filesystem::path& file)
{
    static const std::regex kData(R"(^PRAVIK_DATA_API\s+[\w\s*]*?\b(\w+)\s*;)");
    std::vector<std::string> names;
    std::smatch match;
    for (const std::string& line : LinesOf(file)) {
        if (std::regex_search(line, match, kData)) {
            names.push_back(match[1]);
        }
    }
    return names;
}

// pravik.h, pravik_types.h and the family headers pravik_<family>.h.
std::vector<std::filesystem::path> PublicHeaders()
{
    static const std::regex kPublic(R"(pravik(_\w+)?\.h)");
    std::vector<std::filesystem::path> headers;
    for (const auto& entry : std::filesystem::directory_iterator(kFrame)) {
        if (std::regex_match(entry.path().filename().string(), kPublic)) {
            headers.push_back(entry.path());
        }
    }
    return headers;
}

TEST(Exports, TheListNamesEachExportOnce)
{
    const std::vector<std::string> listed = ListedExports();
    EXPECT_FALSE(listed.empty());
    EXPECT_EQ(Listed().size(), listed.size());
}

TEST(Exports, TheSharedLibraryExportsExactlyTheListedNames)
{
    Names exported;
    for (const std::string& line : OutputLines(
             std::string(PRAVIK_NM) + " -D --defined-only --extern-only " + PRAVIK_LIBRARY_FILE)) {
        std::istringstream fields(line);
        std::string address, type, name;
        fields >> address >> type >> name;
        exported.insert(name);
    }
    EXPECT_THAT(Without(exported, Listed()), IsEmpty())
        << "exported, not in " << pravik::test::ExportMapFile();
    EXPECT_THAT(Without(Listed(), exported), IsEmpty()) << "listed, not exported";
}

// What the library would export without the version script: the global symbols of default
// visibility that the core's objects define.
TEST(Exports, TheCoreMarksOnlyTheListedNamesForExport)
{
    if (PRAVIK_CORE_SHARED) {
        GTEST_SKIP() << "this build's shared core compiles every symbol with default visibility; "
                        "a build with the static core checks the marks";
    }
    Names marked;
    for (const std::string& line :
         OutputLines(std::string(PRAVIK_READELF) + " -sW " + PRAVIK_CORE_ARCHIVE)) {
        std::istringstream fields(line);
        std::string number, value, size, type, binding, visibility, section, name;
        fields >> number >> value >> size >> type >> binding >> visibility >> section >> name;
        if (binding == "GLOBAL" && visibility == "DEFAULT" && section != "UND" && !name.empty()) {
            marked.insert(name);
        }
    }
    EXPECT_THAT(Without(marked, Listed()), IsEmpty()) << "marked for export, not listed";
    EXPECT_THAT(Without(Listed(), marked), IsEmpty()) << "listed, not defined for export";
}

TEST(Exports, EachListedNameIsDeclaredInExactlyOnePublicHeader)
{
    std::map<std::string, std::vector<std::string>> declaredIn;
    for (const std::filesystem::path& header : PublicHeaders()) {
        for (const std::string& name : ExportsIn(header)) {
            declaredIn[name].push_back(header.filename().string());
        }
        for (const std::string& name : DataIn(header)) {
            declaredIn[name].push_back(header.filename().string());
        }
    }
    Names declared;
    for (const auto& [name, headers] : declaredIn) {
        declared.insert(name);
        EXPECT_EQ(headers.size(), 1u)
            << name << " is declared in " << testing::PrintToString(headers);
    }
    EXPECT_THAT(Without(declared, Listed()), IsEmpty()) << "declared, not listed";
    EXPECT_THAT(Without(Listed(), declared), IsEmpty()) << "listed, not declared";
}

// The definitions of a source that are function-try-blocks closed by the export barrier:
// "PRAVIK_API" signature, "try {", body, "}" and "PRAVIK_EXPORT_BARRIER(...)" on the next line.
std::size_t DefinitionsBehindTheBarrier(const std::filesystem::path& source)
{
    const std::vector<std::string> lines = LinesOf(source);
    std::size_t guarded = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].starts_with("PRAVIK_API ")) {
            continue;
        }
        std::size_t open = i;
        while (open < lines.size() && lines[open] != "{" && lines[open] != "try {") {
            ++open;
        }
        std::size_t close = open;
        while (close < lines.size() && lines[close] != "}") {
            ++close;
        }
        if (close + 1 < lines.size() && lines[open] == "try {" &&
            lines[close + 1].starts_with("PRAVIK_EXPORT_BARRIER(")) {
            ++guarded;
        }
    }
    return guarded;
}

// pravik_<family>.h declares what <family>_exports.cpp defines, every definition behind the
// barrier, and every export source has its family header.
TEST(Exports, EachFamilySourceDefinesItsHeaderBehindTheBarrier)
{
    static const std::regex kFamilyHeader(R"(pravik_(\w+)\.h)");
    Names pairedSources;
    for (const std::filesystem::path& header : PublicHeaders()) {
        std::smatch family;
        const std::string file = header.filename().string();
        if (!std::regex_match(file, family, kFamilyHeader) || file == kTypesHeader) {
            continue;
        }
        const std::filesystem::path source = kFrame / (family[1].str() + "_exports.cpp");
        pairedSources.insert(source.filename().string());
        const std::vector<std::string> declaredList = ExportsIn(header);
        const std::vector<std::string> definedList = ExportsIn(source);
        const Names declared(declaredList.begin(), declaredList.end());
        const Names defined(definedList.begin(), definedList.end());
        EXPECT_FALSE(declared.empty()) << file;
        EXPECT_THAT(Without(declared, defined), IsEmpty())
            << "declared in " << file << ", not defined";
        EXPECT_THAT(Without(defined, declared), IsEmpty()) << "defined, not declared in " << file;
        EXPECT_EQ(DefinitionsBehindTheBarrier(source), definedList.size())
            << source.filename() << ": not every export is behind the barrier";
    }
    Names sources;
    for (const auto& entry : std::filesystem::directory_iterator(kFrame)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with("_exports.cpp")) {
            sources.insert(name);
        }
    }
    EXPECT_THAT(Without(sources, pairedSources), IsEmpty())
        << "export sources without a family header";
}

// Each family header stands on the shared types alone; pravik.h includes them all.
TEST(Exports, FamilyHeadersIncludeTheSharedTypesAndNotTheUmbrella)
{
    const std::string types = std::string("#include \"pravik/frame/") + kTypesHeader + "\"";
    const std::string umbrella = "#include \"pravik/frame/pravik.h\"";
    const std::vector<std::string> umbrellaLines = LinesOf(kFrame / "pravik.h");
    for (const std::filesystem::path& header : PublicHeaders()) {
        const std::string file = header.filename().string();
        if (file == "pravik.h" || file == kTypesHeader) {
            continue;
        }
        const std::vector<std::string> lines = LinesOf(header);
        EXPECT_THAT(lines, Contains(types)) << file;
        EXPECT_THAT(lines, Not(Contains(umbrella))) << file;
        EXPECT_THAT(umbrellaLines, Contains("#include \"pravik/frame/" + file + "\"")) << file;
    }
}

// The interface's names by kind, from tests/structure/data/exported_interface.txt.
std::map<std::string, std::vector<std::string>> InterfaceNames()
{
    std::map<std::string, std::vector<std::string>> names;
    std::string kind;
    for (const std::string& line :
         LinesOf(pravik::test::SourceDir() / "tests/structure/data/exported_interface.txt")) {
        if (line.empty() || line.starts_with("#")) {
            continue;
        }
        if (line.starts_with("[")) {
            kind = line;
            continue;
        }
        names[kind].push_back(line);
    }
    return names;
}

// nm -D of the shared library: its defined global symbols with their types.
std::map<std::string, std::string> DynamicSymbols()
{
    std::map<std::string, std::string> symbols;
    for (const std::string& line : OutputLines(
             std::string(PRAVIK_NM) + " -D --defined-only --extern-only " + PRAVIK_LIBRARY_FILE)) {
        std::istringstream fields(line);
        std::string address, type, name;
        fields >> address >> type >> name;
        symbols[name] = type;
    }
    return symbols;
}

// Every function of the interface is code in the library, every constant a read-only object
// (its type is the header's; a sanitizer build pads its size), and the library exports nothing
// else.
TEST(Exports, TheLibraryDefinesTheWholeInterface)
{
    const auto names = InterfaceNames();
    const std::map<std::string, std::size_t> counts = {
        {"[PRAVIK_ exports]", 444}, {"[plain names]", 171}, {"[constants]", 12}};
    for (const auto& [kind, count] : counts) {
        const auto found = names.find(kind);
        ASSERT_NE(found, names.end()) << kind;
        EXPECT_EQ(found->second.size(), count) << kind;
        EXPECT_EQ(Names(found->second.begin(), found->second.end()).size(), count)
            << kind << " twice";
    }
    EXPECT_EQ(names.size(), counts.size());

    const std::map<std::string, std::string> symbols = DynamicSymbols();
    Names all;
    for (const auto& [kind, list] : names) {
        const bool constant = kind == "[constants]";
        for (const std::string& name : list) {
            all.insert(name);
            const auto symbol = symbols.find(name);
            if (symbol == symbols.end()) {
                ADD_FAILURE() << name << " is not exported";
                continue;
            }
            if (constant) {
                EXPECT_EQ(symbol->second, "R") << name << " is no read-only object";
            } else {
                EXPECT_EQ(symbol->second, "T") << name << " is no function";
            }
        }
    }
    Names exported;
    for (const auto& [name, symbol] : symbols) {
        exported.insert(name);
    }
    EXPECT_THAT(Without(exported, all), IsEmpty()) << "exported beyond the interface";
}

#ifdef PRAVIK_FLASHAPP_FILE
// The flash utility is bound to the library by name, through the seven exports it imports.
TEST(Exports, TheFlashUtilityImportsItsSevenNamesFromTheLibrary)
{
    const auto names = InterfaceNames();
    Names ours;
    for (const auto& [kind, list] : names) {
        ours.insert(list.begin(), list.end());
    }
    Names imported;
    for (const std::string& line :
         OutputLines(std::string(PRAVIK_NM) + " -D --undefined-only " + PRAVIK_FLASHAPP_FILE)) {
        std::istringstream fields(line);
        std::string type, name;
        fields >> type >> name;
        if (ours.count(name) != 0) {
            imported.insert(name);
        }
    }
    EXPECT_EQ(imported, (Names{"InitializePravik", "EnumerateDevices", "DCI2C_SetLine",
                               "DCI2C_SetData", "DCI2C_GetData", "GetI2CClock", "SetI2CClock"}));
    bool needed = false;
    for (const std::string& line :
         OutputLines(std::string(PRAVIK_READELF) + " -dW " + PRAVIK_FLASHAPP_FILE)) {
        needed = needed || (line.find("(NEEDED)") != std::string::npos &&
                            line.find("[libpravik.so.1]") != std::string::npos);
    }
    EXPECT_TRUE(needed) << "TarnFlashApp does not load libpravik.so.1";
}
#endif

}  // namespace
