// The structure of the source tree, read from its include lines: the layers of the library,
// the one door to the operating system and the C-style libraries' frames. An include that
// breaks a rule is named with the rule; the upward edges kept by design are listed here, so a
// new one shows up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "pravik/asicinit/host.h"
#include "tests/support/source_paths.h"

namespace {

namespace fs = std::filesystem;

// Layers of the library, lowest first; a layer includes its own and lower layers only.
const std::map<std::string, int> kLayers = {
    {"platform", 0}, {"base", 1},       {"hwaccess", 2}, {"device", 3},   {"regdb", 4},
    {"board", 4},    {"powerstate", 4}, {"asicinit", 4}, {"families", 5}, {"frame", 6},
};

// Includes against the layering that the design keeps: source -> included header.
const std::set<std::pair<std::string, std::string>> kUpwardEdgesByDesign = {
    // The base getters of a device build the controls of the register database and of the
    // ASIC-initialisation binding when the family has none of its own.
    {"pravik/device/graphics_device.cpp", "pravik/asicinit/host/nexil_control.h"},
    {"pravik/device/graphics_device.cpp", "pravik/regdb/reg_capture_control.h"},
    {"pravik/device/graphics_device.cpp", "pravik/regdb/ro_capture_control.h"},
    // The power-state host tells a device's family and revision from its ASIC code, which
    // the register database's identification table gives.
    {"pravik/powerstate/host/device_host_init_info.cpp", "pravik/regdb/sm_asic_detect.h"},
    // The environment finds the display driver's registry key of the device it is asked about
    // by the device's PCI ids and location.
    {"pravik/hwaccess/environment/environment_registry_queries.cpp",
     "pravik/device/graphics_device.h"},
    // The environment matches a device to the display driver's adapters by its location and
    // imports the driver's copy of the power-state table into the device's table.
    {"pravik/hwaccess/environment/environment_display_driver.cpp",
     "pravik/device/graphics_device.h"},
    {"pravik/hwaccess/environment/environment_display_driver.cpp",
     "pravik/device/wattmode_table.h"},
};

// Device families, oldest first: a family includes shared/ and older families only, so what a
// second family needs of an older one's code moves to shared/. Families of one place are peers
// and include none of each other. The Calvik APU's device and controls derive from the Glent
// ones, and the Moxen device from the Calvik one. The Ulmar and Lorvik parts have no folder of
// their own: the Ravo device serves them, so their controls live in ravo/, or in shared/ where
// another family builds them too.
const std::map<std::string, int> kFamilyOrder = {
    {"shared", 0},  {"sorlen", 1},  {"ravo", 1},    {"mekko", 1}, {"tamsel", 2},
    {"farvale", 3}, {"gorvale", 4}, {"varrow", 5},  {"glent", 6}, {"calvik", 7},
    {"moxen", 8},   {"tezlin", 9},  {"yarrel", 10},
};

// The power-state library's rooms. common/ is the floor the back ends share and includes only
// itself (the host header lives there too). Each back end has a folder and builds on common/
// and older back ends only, so what a newer back end wants of an older one's own helpers moves
// to common/. The front end, the sources directly in the library's folder, starts an instance
// and picks its back end: it includes any of them. The C++ binding in host/ has its own rules.
const char kPowerStateFolder[] = "pravik/powerstate/";
const char kPowerStateFloor[] = "common";
const char kPowerStateBinding[] = "host";

// Back ends, oldest first: the dummy one whose slots the others take as defaults, the Jostra
// services under every SMC back end, the bus-alive-chip-off sequences, the Orlin discrete
// GPUs, then the families in the order of their ids (Glent 95, Ambrel and Farvale 100, Calvik
// 105, Gorvale 110, Hirvale 120, Mx 125).
const std::map<std::string, int> kBackEndOrder = {
    {"dummy", 1},   {"jostra", 2}, {"baco", 3},    {"orlin", 4},    {"glent", 5}, {"ambrel", 6},
    {"farvale", 7}, {"calvik", 8}, {"gorvale", 9}, {"hirvale", 10}, {"mx", 11},
};

// The back-end selection is the one place outside the simulated machine that names it.
const std::set<std::string> kSimulatedMachineSelectors = {"pravik/platform/backend.cpp"};

const std::set<std::string> kSystemHeadersOfThePlatform = {"unistd.h", "fcntl.h", "dlfcn.h"};

// The folders of the simulated machine that hold no family's model: its core parts, and the
// blocks and the generations' models the family models share. Every other folder is a family's
// simulated GPU.
const std::set<std::string> kSimulatedMachineCore = {
    "acpi", "blocks", "display", "generations", "i2c", "low_level", "smbus", "spi", "vbios"};

struct Include {
    std::string header;
    bool quoted = false;
    int line = 0;
};

struct SourceFile {
    std::string path;  // relative to the source directory
    std::vector<Include> includes;
    std::vector<int> getenvLines;
};

std::vector<SourceFile> ReadSources(const fs::path& root,
                                    const std::vector<std::string>& directories)
{
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    static const std::regex getenvCall(R"(\bgetenv\s*\()");
    std::vector<SourceFile> sources;
    for (const std::string& directory : directories) {
        if (!fs::exists(root / directory)) {
            continue;
        }
        for (const fs::directory_entry& entry :
             fs::recursive_directory_iterator(root / directory)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() ||
                (extension != ".h" && extension != ".cpp" && extension != ".c")) {
                continue;
            }
            SourceFile source{fs::relative(entry.path(), root).generic_string(), {}, {}};
            std::ifstream file(entry.path());
            std::string text;
            for (int number = 1; std::getline(file, text); ++number) {
                // The expressions only on lines that can match: most lines hold neither.
                std::smatch match;
                if (text.find("include") != std::string::npos &&
                    std::regex_search(text, match, includeLine)) {
                    source.includes.push_back({match[2].str(), match[1].str() == "\"", number});
                } else if (text.find("getenv") != std::string::npos &&
                           std::regex_search(text, getenvCall) &&
                           text.find("//") > text.find("getenv")) {
                    source.getenvLines.push_back(number);
                }
            }
            sources.push_back(std::move(source));
        }
    }
    std::sort(sources.begin(), sources.end(),
              [](const auto& a, const auto& b) { return a.path < b.path; });
    return sources;
}

std::vector<SourceFile> LibraryAndProgramSources(const fs::path& root)
{
    return ReadSources(root, {"pravik", "flashapp"});
}

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// The layer a path of the library lies in ("base", "families", ...), if any.
std::optional<std::string> LayerOf(const std::string& path)
{
    if (!StartsWith(path, "pravik/")) {
        return std::nullopt;
    }
    const std::string rest = path.substr(7);
    const std::string top = rest.substr(0, rest.find('/'));
    return kLayers.count(top) != 0 ? std::optional<std::string>(top) : std::nullopt;
}

std::string Where(const SourceFile& source, const Include& include)
{
    return source.path + ":" + std::to_string(include.line) + " includes " + include.header;
}

// The rule a quoted include of the library breaks, or nothing.
std::optional<std::string> LayeringProblem(const std::string& path, const std::string& header)
{
    const std::optional<std::string> from = LayerOf(path);
    const std::optional<std::string> to = LayerOf(header);
    if (!from || !to || *from == *to || kUpwardEdgesByDesign.count({path, header}) != 0) {
        return std::nullopt;
    }
    if (*from == "platform") {
        return "the platform includes only itself: it reports through its results and texts";
    }
    if (kLayers.at(*to) > kLayers.at(*from)) {
        return "a layer includes only lower layers (" + *from + " is below " + *to + ")";
    }
    if (kLayers.at(*to) == kLayers.at(*from) && *from != "families") {
        return "subsystems of one layer do not include each other (" + *from + ", " + *to + ")";
    }
    return std::nullopt;
}

// The family folder of a path below pravik/families/, if it is one.
std::optional<std::string> FamilyOf(const std::string& path)
{
    const std::string folder = "pravik/families/";
    if (!StartsWith(path, folder) || path.find('/', folder.size()) == std::string::npos) {
        return std::nullopt;
    }
    return path.substr(folder.size(), path.find('/', folder.size()) - folder.size());
}

std::optional<std::string> FamilyOrderProblem(const std::string& path, const std::string& header)
{
    const std::optional<std::string> from = FamilyOf(path);
    const std::optional<std::string> to = FamilyOf(header);
    if (!from || !to || *from == *to) {
        return std::nullopt;
    }
    for (const std::string& family : {*from, *to}) {
        if (kFamilyOrder.count(family) == 0) {
            return "the family " + family + " has no place in the family order";
        }
    }
    if (kFamilyOrder.at(*to) >= kFamilyOrder.at(*from)) {
        return "a family includes shared/ and older families only (" + *to + " is not older than " +
               *from + ")";
    }
    return std::nullopt;
}

std::optional<std::string> SimulatedMachineProblem(const std::string& path,
                                                   const std::string& header)
{
    if (!StartsWith(header, "pravik/platform/sim/") || StartsWith(path, "pravik/platform/sim/") ||
        kSimulatedMachineSelectors.count(path) != 0) {
        return std::nullopt;
    }
    return "only the platform's back-end selection names the simulated machine";
}

// The family folder of the simulated machine a path lies in ("tamsel"), if any.
std::optional<std::string> SimulatedFamilyOf(const std::string& path)
{
    const std::string sim = "pravik/platform/sim/";
    const std::size_t slash = path.find('/', sim.size());
    if (!StartsWith(path, sim) || slash == std::string::npos) {
        return std::nullopt;
    }
    const std::string folder = path.substr(sim.size(), slash - sim.size());
    return kSimulatedMachineCore.count(folder) != 0 ? std::nullopt
                                                    : std::optional<std::string>(folder);
}

// A family's simulated GPU is built from the sim core and the shared blocks; nothing else in
// the simulated machine includes it.
std::optional<std::string> SimulatedFamilyProblem(const std::string& path,
                                                  const std::string& header)
{
    const std::optional<std::string> included = SimulatedFamilyOf(header);
    const std::optional<std::string> including = SimulatedFamilyOf(path);
    if (!included || !StartsWith(path, "pravik/platform/sim/") || including == included) {
        return std::nullopt;
    }
    return including ? "a simulated family model includes only the sim core and the blocks"
                     : "the sim core and the blocks include no simulated family model";
}

bool IsSystemHeaderOfThePlatform(const std::string& header)
{
    return kSystemHeadersOfThePlatform.count(header) != 0 || StartsWith(header, "sys/");
}

// The C-style libraries and the folder of their C++ binding.
const char* const kCLibraries[] = {"pravik/powerstate/", "pravik/asicinit/"};
const char* const kBindingFolder = "host/";

// The C-style libraries' C sources include their own C headers (not their binding's) and
// system headers only.
std::optional<std::string> CLibraryProblem(const std::string& path, const Include& include)
{
    for (const std::string library : kCLibraries) {
        const std::string binding = library + kBindingFolder;
        if (StartsWith(path, library) && path.ends_with(".c") && include.quoted &&
            (!StartsWith(include.header, library) || StartsWith(include.header, binding))) {
            return "a C-style source of " + library +
                   " includes its own directory and its host header only";
        }
    }
    return std::nullopt;
}

// A C-style library keeps its C outside host/ and its C++ binding in host/.
std::optional<std::string> CLibraryPlacementProblem(const std::string& path)
{
    for (const std::string library : kCLibraries) {
        const bool inBinding = StartsWith(path, library + kBindingFolder);
        if (StartsWith(path, library) && path.ends_with(".cpp") && !inBinding) {
            return "the C++ binding of " + library + " lives in its " + kBindingFolder;
        }
        if (inBinding && path.ends_with(".c")) {
            return "the C of " + library + " lives outside its " + kBindingFolder;
        }
    }
    return std::nullopt;
}

// The room of a path in the power-state library: its folder, "" for the front end.
std::optional<std::string> PowerStateRoomOf(const std::string& path)
{
    if (!StartsWith(path, kPowerStateFolder)) {
        return std::nullopt;
    }
    const std::size_t slash = path.find('/', sizeof kPowerStateFolder - 1);
    return slash == std::string::npos
               ? std::string()
               : path.substr(sizeof kPowerStateFolder - 1, slash - (sizeof kPowerStateFolder - 1));
}

std::optional<std::string> PowerStateRoomProblem(const std::string& path, const std::string& header)
{
    const std::optional<std::string> from = PowerStateRoomOf(path);
    const std::optional<std::string> to = PowerStateRoomOf(header);
    if (!from || !to || from->empty() || *from == kPowerStateBinding || *from == *to ||
        *to == kPowerStateBinding) {
        return std::nullopt;
    }
    if (*from == kPowerStateFloor) {
        return "common/ of the power-state library includes only common/";
    }
    if (kBackEndOrder.count(*from) == 0) {
        return "the back end " + *from + " has no place in the back-end order";
    }
    if (*to == kPowerStateFloor) {
        return std::nullopt;
    }
    const std::string rule = "a power-state back end includes common/ and older back ends only";
    if (to->empty()) {
        return rule + " (not the front end)";
    }
    if (kBackEndOrder.count(*to) == 0 || kBackEndOrder.at(*to) >= kBackEndOrder.at(*from)) {
        return rule + " (" + *to + " is not older than " + *from + ")";
    }
    return std::nullopt;
}

// What the flash utility may include of the library: its public headers.
std::optional<std::string> ProgramProblem(const std::string& path, const std::string& header)
{
    if (!StartsWith(path, "flashapp/") || !StartsWith(header, "pravik/")) {
        return std::nullopt;
    }
    const bool publicHeader = StartsWith(header, "pravik/frame/pravik") && header.ends_with(".h") &&
                              header.find('/', 13) == std::string::npos;
    return publicHeader
               ? std::nullopt
               : std::optional<std::string>("the flash utility includes the public headers only");
}

std::vector<std::string> Problems(const std::vector<SourceFile>& sources)
{
    std::vector<std::string> problems;
    const auto note = [&](const SourceFile& source, const Include& include,
                          const std::optional<std::string>& rule) {
        if (rule) {
            problems.push_back(Where(source, include) + ": " + *rule);
        }
    };
    for (const SourceFile& source : sources) {
        const bool platform = StartsWith(source.path, "pravik/platform/");
        if (const std::optional<std::string> rule = CLibraryPlacementProblem(source.path)) {
            problems.push_back(source.path + ": " + *rule);
        }
        for (const Include& include : source.includes) {
            if (!include.quoted) {
                note(source, include,
                     !platform && IsSystemHeaderOfThePlatform(include.header)
                         ? std::optional<std::string>(
                               "only the platform includes operating-system headers")
                         : std::nullopt);
                continue;
            }
            note(source, include, LayeringProblem(source.path, include.header));
            note(source, include, FamilyOrderProblem(source.path, include.header));
            note(source, include, SimulatedMachineProblem(source.path, include.header));
            note(source, include, SimulatedFamilyProblem(source.path, include.header));
            note(source, include, CLibraryProblem(source.path, include));
            note(source, include, PowerStateRoomProblem(source.path, include.header));
            note(source, include, ProgramProblem(source.path, include.header));
        }
        for (const int line : platform ? std::vector<int>() : source.getenvLines) {
            problems.push_back(source.path + ":" + std::to_string(line) +
                               " calls getenv: the environment is read through the platform");
        }
    }
    return problems;
}

TEST(Structure, IncludesKeepTheLayersAndTheDoorToTheSystem)
{
    EXPECT_THAT(Problems(LibraryAndProgramSources(pravik::test::SourceDir())), testing::IsEmpty());
}

TEST(Structure, EveryUpwardEdgeByDesignStillExists)
{
    std::set<std::pair<std::string, std::string>> found;
    for (const SourceFile& source : LibraryAndProgramSources(pravik::test::SourceDir())) {
        for (const Include& include : source.includes) {
            if (kUpwardEdgesByDesign.count({source.path, include.header}) != 0) {
                found.insert({source.path, include.header});
            }
        }
    }
    EXPECT_EQ(found, kUpwardEdgesByDesign) << "an edge that is gone leaves the list";
}

// The rules themselves, on a planted tree: each forbidden include is named.
TEST(Structure, PlantedForbiddenIncludesAreNamed)
{
    const fs::path root = fs::current_path() / "planted";
    const auto plant = [&](const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    };
    plant("pravik/device/bad.cpp", "#include \"pravik/frame/tool.h\"\n#include <unistd.h>\n");
    plant("pravik/platform/bad.cpp",
          "#include \"pravik/device/device.h\"\n#include <sys/mman.h>\n"
          "#include \"pravik/base/tool_log.h\"\n");
    plant("pravik/hwaccess/bad.cpp",
          "#include \"pravik/platform/sim/machine.h\"\nint x = getenv(\"A\") != 0;\n");
    plant("pravik/regdb/bad.cpp",
          "#include \"pravik/board/chip.h\"\n#include \"pravik/base/tool_log.h\"\n");
    plant("pravik/powerstate/bad.c",
          "#include \"pravik/powerstate/host.h\"\n#include \"pravik/device/device.h\"\n#include "
          "<stdint.h>\n#include \"pravik/powerstate/host/device_host.h\"\n");
    plant("pravik/powerstate/bad.cpp", "");
    plant(
        "pravik/powerstate/common/bad.c",
        "#include \"pravik/powerstate/common/host.h\"\n#include \"pravik/powerstate/jostra/a.h\"\n"
        "#include \"pravik/powerstate/wattmode.h\"\n");
    plant("pravik/powerstate/jostra/bad.c",
          "#include \"pravik/powerstate/common/b.h\"\n#include \"pravik/powerstate/orlin/c.h\"\n"
          "#include \"pravik/powerstate/jostra/d.h\"\n#include \"pravik/powerstate/baco/e.h\"\n");
    plant(
        "pravik/powerstate/orlin/bad.h",
        "#include \"pravik/powerstate/jostra/f.h\"\n#include \"pravik/powerstate/zym_modules.h\"\n"
        "#include \"pravik/powerstate/unplaced/g.h\"\n");
    plant("pravik/powerstate/newer/bad.c", "#include \"pravik/powerstate/common/h.h\"\n");
    plant("pravik/powerstate/front.c",
          "#include \"pravik/powerstate/mx/i.h\"\n#include \"pravik/powerstate/common/j.h\"\n");
    plant("pravik/asicinit/host/bad.c", "");
    plant("pravik/families/sorlen/bad.cpp",
          "#include \"pravik/families/shared/a.h\"\n#include \"pravik/families/ravo/b.h\"\n"
          "#include \"pravik/families/tamsel/c.h\"\n");
    plant("pravik/families/tamsel/bad.cpp", "#include \"pravik/families/sorlen/d.h\"\n");
    plant("pravik/families/shared/bad.cpp", "#include \"pravik/families/mekko/e.h\"\n");
    plant("pravik/families/newer/bad.cpp", "#include \"pravik/families/shared/f.h\"\n");
    plant("flashapp/bad.cpp",
          "#include \"pravik/frame/pravik.h\"\n#include \"pravik/frame/tool.h\"\n");

    EXPECT_THAT(
        Problems(ReadSources(root, {"pravik", "flashapp"})),
        testing::UnorderedElementsAre(
            "flashapp/bad.cpp:2 includes pravik/frame/tool.h: the flash utility includes the "
            "public headers only",
            "pravik/device/bad.cpp:1 includes pravik/frame/tool.h: a layer includes only lower "
            "layers (device is below frame)",
            "pravik/device/bad.cpp:2 includes unistd.h: only the platform includes "
            "operating-system headers",
            "pravik/families/newer/bad.cpp:1 includes pravik/families/shared/f.h: the family "
            "newer has no place in the family order",
            "pravik/families/shared/bad.cpp:1 includes pravik/families/mekko/e.h: a family "
            "includes shared/ and older families only (mekko is not older than shared)",
            "pravik/families/sorlen/bad.cpp:2 includes pravik/families/ravo/b.h: a family "
            "includes shared/ and older families only (ravo is not older than sorlen)",
            "pravik/families/sorlen/bad.cpp:3 includes pravik/families/tamsel/c.h: a family "
            "includes shared/ and older families only (tamsel is not older than sorlen)",
            "pravik/hwaccess/bad.cpp:1 includes pravik/platform/sim/machine.h: only the platform's "
            "back-end selection names the simulated machine",
            "pravik/hwaccess/bad.cpp:2 calls getenv: the environment is read through the platform",
            "pravik/platform/bad.cpp:1 includes pravik/device/device.h: the platform includes only "
            "itself: it reports through its results and texts",
            "pravik/platform/bad.cpp:3 includes pravik/base/tool_log.h: the platform includes only "
            "itself: it reports through its results and texts",
            "pravik/asicinit/host/bad.c: the C of pravik/asicinit/ lives outside its host/",
            "pravik/powerstate/bad.c:2 includes pravik/device/device.h: a C-style source of "
            "pravik/powerstate/ includes its own directory and its host header only",
            "pravik/powerstate/bad.c:4 includes pravik/powerstate/host/device_host.h: a C-style "
            "source of pravik/powerstate/ includes its own directory and its host header only",
            "pravik/powerstate/bad.cpp: the C++ binding of pravik/powerstate/ lives in its host/",
            "pravik/powerstate/common/bad.c:2 includes pravik/powerstate/jostra/a.h: common/ of "
            "the "
            "power-state library includes only common/",
            "pravik/powerstate/common/bad.c:3 includes pravik/powerstate/wattmode.h: common/ of "
            "the "
            "power-state library includes only common/",
            "pravik/powerstate/jostra/bad.c:2 includes pravik/powerstate/orlin/c.h: a power-state "
            "back end includes common/ and older back ends only (orlin is not older than jostra)",
            "pravik/powerstate/jostra/bad.c:4 includes pravik/powerstate/baco/e.h: a power-state "
            "back end includes common/ and older back ends only (baco is not older than jostra)",
            "pravik/powerstate/orlin/bad.h:2 includes pravik/powerstate/zym_modules.h: a "
            "power-state back end includes common/ and older back ends only (not the front end)",
            "pravik/powerstate/orlin/bad.h:3 includes pravik/powerstate/unplaced/g.h: a "
            "power-state back end includes common/ and older back ends only (unplaced is not older "
            "than orlin)",
            "pravik/powerstate/newer/bad.c:1 includes pravik/powerstate/common/h.h: the back end "
            "newer has no place in the back-end order",
            "pravik/regdb/bad.cpp:1 includes pravik/board/chip.h: subsystems of one layer do not "
            "include each other (regdb, board)"));
}

// The simulated machine's rule on a planted tree: a family model reaches another only by way of
// the blocks.
TEST(Structure, PlantedSimulatedFamilyIncludesAreNamed)
{
    const fs::path root = fs::current_path() / "planted_sim";
    const auto plant = [&](const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    };
    plant("pravik/platform/sim/sorlen/bad.cpp",
          "#include \"pravik/platform/sim/sorlen/sorlen_register_block.h\"\n"
          "#include \"pravik/platform/sim/blocks/mailbox.h\"\n"
          "#include \"pravik/platform/sim/machine.h\"\n"
          "#include \"pravik/platform/sim/tamsel/tamsel_register_block.h\"\n");
    plant("pravik/platform/sim/blocks/bad.cpp",
          "#include \"pravik/platform/sim/i2c/i2c_bus.h\"\n"
          "#include \"pravik/platform/sim/ravo/ravo_register_block.h\"\n");
    plant("pravik/platform/sim/bad.cpp",
          "#include \"pravik/platform/sim/mekko/mekko_register_block.h\"\n");

    EXPECT_THAT(
        Problems(ReadSources(root, {"pravik"})),
        testing::UnorderedElementsAre(
            "pravik/platform/sim/sorlen/bad.cpp:4 includes "
            "pravik/platform/sim/tamsel/tamsel_register_block.h: a simulated family model "
            "includes only the sim core and the blocks",
            "pravik/platform/sim/blocks/bad.cpp:2 includes "
            "pravik/platform/sim/ravo/ravo_register_block.h: the sim core and the blocks include "
            "no simulated family model",
            "pravik/platform/sim/bad.cpp:1 includes "
            "pravik/platform/sim/mekko/mekko_register_block.h: "
            "the sim core and the blocks include no simulated family model"));
}

// Who reaches the tool root's active device: the exports (the frame), the
// graphics device's initialisation, and the base's declaration of it. Every library instance
// and control below the exports carries its own device.
bool MayReachTheActiveDevice(const std::string& path)
{
    static const std::set<std::string> kOthers = {"pravik/device/graphics_device.cpp",
                                                  "pravik/base/tool_root.h"};
    return StartsWith(path, "pravik/frame/") || kOthers.count(path) != 0;
}

// Each line outside those sources that sets or reads the active device (texts and line
// comments aside).
std::vector<std::string> ActiveDeviceProblems(const fs::path& root,
                                              const std::vector<SourceFile>& sources)
{
    static const std::regex use(R"(\b(Set|Get)?ActiveDevice\s*\()");
    static const std::regex text(R"("([^"\\]|\\.)*")");
    std::vector<std::string> problems;
    for (const SourceFile& source : sources) {
        if (MayReachTheActiveDevice(source.path)) {
            continue;
        }
        std::ifstream file(root / source.path);
        std::string line;
        for (int number = 1; std::getline(file, line); ++number) {
            if (line.find("ActiveDevice") == std::string::npos) {
                continue;
            }
            const std::string code = std::regex_replace(line.substr(0, line.find("//")), text, "");
            if (std::regex_search(code, use)) {
                problems.push_back(source.path + ":" + std::to_string(number) +
                                   " reaches the tool root's active device: only the exports "
                                   "and the graphics device's initialisation do");
            }
        }
    }
    return problems;
}

TEST(Structure, OnlyTheExportsAndTheGraphicsDeviceReachTheActiveDevice)
{
    EXPECT_THAT(ActiveDeviceProblems(pravik::test::SourceDir(),
                                     LibraryAndProgramSources(pravik::test::SourceDir())),
                testing::IsEmpty());
}

TEST(Structure, PlantedActiveDeviceUsesAreNamed)
{
    const fs::path root = fs::current_path() / "planted_active_device";
    const auto plant = [&](const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    };
    plant("pravik/powerstate/host/bad.cpp",
          "// ActiveDevice() in a comment\nauto* d = pravik::toolroot::ActiveDevice ();\n");
    plant("pravik/device/bad.cpp",
          "Log(\"GetActiveDevice() is NULL\");\ntool.SetActiveDevice(this);  // again\n");
    plant("pravik/base/bad.cpp", "toolroot::SetActiveDevice(nullptr);\n");
    plant("pravik/frame/lifecycle.cpp", "tool.SetActiveDevice(tool.GetDevice(0));\n");
    plant("pravik/device/graphics_device.cpp", "pravik::toolroot::SetActiveDevice(this);\n");
    plant("flashapp/bad.cpp", "CTool::Instance().GetActiveDevice();\nActivateDevice(h);\n");

    EXPECT_THAT(
        ActiveDeviceProblems(root, ReadSources(root, {"pravik", "flashapp"})),
        testing::UnorderedElementsAre(
            "flashapp/bad.cpp:1 reaches the tool root's active device: only the exports and the "
            "graphics device's initialisation do",
            "pravik/device/bad.cpp:2 reaches the tool root's active device: only the exports and "
            "the graphics device's initialisation do",
            "pravik/base/bad.cpp:1 reaches the tool root's active device: only the exports "
            "and the graphics device's initialisation do",
            "pravik/powerstate/host/bad.cpp:2 reaches the tool root's active device: only the "
            "exports and the graphics device's initialisation do"));
}

// The memory controller's registers are named once per generation, in
// shared/mc/registers_*.h: a memory-controller, EDC or tile source of the families takes their
// numbers from there and defines none of them as a hex constant of its own. A family's own
// registers_*.h names the registers of a space only its family has (the Yarrel DCT's function
// 2) for the sources of its folder. Register numbers are the header's from the IO-debug words
// (0xE8) on and below 0x10000; lower values and the bits above are too common among fields and
// masks to tell apart.
const char kMcRegisterFolder[] = "pravik/families/shared/mc";
const char kFamiliesFolder[] = "pravik/families";
constexpr unsigned long kFirstMcRegisterNumber = 0xE8;
constexpr unsigned long kMcRegisterNumberLimit = 0x10000;

// Constants whose numbers meet a register's but belong to another space: "path name".
const std::set<std::string> kConstantsOfOtherSpaces = {
    // An address in the SMC's RAM.
    "pravik/families/shared/mc/tile_edc_control.cpp kTrainingBaseWord",
};

bool IsMemoryControllerSource(const std::string& path)
{
    static const std::regex mcName(R"(_mc[_.]|edc|tile|^mcd_)");
    if (!StartsWith(path, "pravik/families/")) {
        return false;
    }
    const std::string name = fs::path(path).filename().string();
    if (StartsWith(name, "registers_")) {
        return false;
    }
    return StartsWith(path, std::string(kMcRegisterFolder) + "/") ||
           std::regex_search(name, mcName);
}

// A register a header names, and the header's folder below the families.
struct McRegisterName {
    std::string name;
    std::string folder;
};
using McRegisterNames = std::map<unsigned long, McRegisterName>;

// The register numbers the headers of a folder name, with their names.
McRegisterNames McRegisterNumbers(const fs::path& root, const std::string& folder)
{
    static const std::regex definition(
        R"(^inline constexpr std::uint32_t (k\w+) = (0x[0-9A-Fa-f]+|[0-9]+);)");
    McRegisterNames numbers;
    if (!fs::is_directory(root / folder)) {
        return numbers;
    }
    const std::string label = fs::path(folder).lexically_relative(kFamiliesFolder).string();
    for (const fs::directory_entry& entry : fs::directory_iterator(root / folder)) {
        if (!StartsWith(entry.path().filename().string(), "registers_")) {
            continue;
        }
        std::ifstream file(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(file, line)) {
            if (std::regex_search(line, match, definition)) {
                numbers.emplace(std::stoul(match[2].str(), nullptr, 0),
                                McRegisterName{match[1].str(), label});
            }
        }
    }
    return numbers;
}

// The registers the headers name for the sources of each folder: the folder's own, then the
// shared ones.
class McRegisterHeaders {
public:
    explicit McRegisterHeaders(const fs::path& root)
        : m_root(root), m_shared(McRegisterNumbers(root, kMcRegisterFolder))
    {
    }

    const McRegisterName* Find(const std::string& sourcePath, unsigned long value)
    {
        const std::string folder = fs::path(sourcePath).parent_path().string();
        auto own = m_ownByFolder.find(folder);
        if (own == m_ownByFolder.end()) {
            own = m_ownByFolder.emplace(folder, McRegisterNumbers(m_root, folder)).first;
        }
        for (const McRegisterNames* names : {&own->second, &m_shared}) {
            const auto found = names->find(value);
            if (found != names->end()) {
                return &found->second;
            }
        }
        return nullptr;
    }

private:
    fs::path m_root;
    McRegisterNames m_shared;
    std::map<std::string, McRegisterNames> m_ownByFolder;
};

// A hex constant of a memory-controller source in the range of the register numbers.
struct McConstant {
    std::string path;
    int line = 0;
    std::string name;
    std::string number;
    unsigned long value = 0;
};

std::vector<McConstant> McRangeConstants(const fs::path& root,
                                         const std::vector<SourceFile>& sources)
{
    static const std::regex constant(
        R"(constexpr\s+(std::)?uint32_t\s+(k\w+)\s*=\s*(0x[0-9A-Fa-f]+)u?\s*;)");
    std::vector<McConstant> constants;
    for (const SourceFile& source : sources) {
        if (!IsMemoryControllerSource(source.path)) {
            continue;
        }
        std::ifstream file(root / source.path);
        std::string line;
        std::smatch match;
        for (int number = 1; std::getline(file, line); ++number) {
            if (!std::regex_search(line, match, constant) ||
                kConstantsOfOtherSpaces.count(source.path + " " + match[2].str()) != 0) {
                continue;
            }
            const unsigned long value = std::stoul(match[3].str(), nullptr, 16);
            if (value >= kFirstMcRegisterNumber && value < kMcRegisterNumberLimit) {
                constants.push_back({source.path, number, match[2].str(), match[3].str(), value});
            }
        }
    }
    return constants;
}

std::string Where(const McConstant& constant)
{
    return constant.path + ":" + std::to_string(constant.line) + " defines " + constant.name +
           " = " + constant.number;
}

// Each hex constant of a memory-controller source that is a register of the headers.
std::vector<std::string> McRegisterConstantProblems(const fs::path& root,
                                                    const std::vector<SourceFile>& sources)
{
    McRegisterHeaders headers(root);
    std::vector<std::string> problems;
    for (const McConstant& constant : McRangeConstants(root, sources)) {
        if (const McRegisterName* header = headers.Find(constant.path, constant.value)) {
            problems.push_back(Where(constant) + ": the register is " + header->name + " of " +
                               header->folder + "/registers_*.h");
        }
    }
    return problems;
}

// A number of the form 2^n - 1, a mask of the low bits rather than a register.
bool IsLowBitMask(unsigned long value)
{
    return (value & (value + 1)) == 0;
}

// Each hex constant of a memory-controller source whose number no header names but another
// memory-controller source defines as well: a register copied rather than named once.
std::vector<std::string> McRegisterCopyProblems(const fs::path& root,
                                                const std::vector<SourceFile>& sources)
{
    McRegisterHeaders headers(root);
    std::map<unsigned long, std::vector<McConstant>> unnamed;
    for (const McConstant& constant : McRangeConstants(root, sources)) {
        if (!IsLowBitMask(constant.value) &&
            headers.Find(constant.path, constant.value) == nullptr) {
            unnamed[constant.value].push_back(constant);
        }
    }
    std::vector<std::string> problems;
    for (const auto& [value, constants] : unnamed) {
        for (const McConstant& constant : constants) {
            const auto other =
                std::find_if(constants.begin(), constants.end(),
                             [&](const McConstant& c) { return c.path != constant.path; });
            if (other != constants.end()) {
                problems.push_back(Where(constant) + ", as " + other->path +
                                   " does: the register is named once in a registers_*.h");
            }
        }
    }
    return problems;
}

TEST(Structure, MemoryControllerSourcesTakeTheirRegistersFromTheHeaders)
{
    EXPECT_THAT(McRegisterConstantProblems(pravik::test::SourceDir(),
                                           ReadSources(pravik::test::SourceDir(), {"pravik"})),
                testing::IsEmpty());
}

TEST(Structure, MemoryControllerSourcesNameARegisterOnce)
{
    EXPECT_THAT(McRegisterCopyProblems(pravik::test::SourceDir(),
                                       ReadSources(pravik::test::SourceDir(), {"pravik"})),
                testing::IsEmpty());
}

// On a planted tree: a copy in a memory-controller, EDC or tile source is named; a constant
// the header does not have, a name taken from the header, a copy outside the memory
// controller's sources and a bit mask are not.
TEST(Structure, PlantedMcRegisterCopiesAreNamed)
{
    const fs::path root = fs::current_path() / "planted_mc_registers";
    fs::remove_all(root);
    const auto plant = [&](const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    };
    plant("pravik/families/shared/mc/registers_sorlen.h",
          "inline constexpr std::uint32_t kMcArbRamcfg = 0x9D8;  // MC_ARB_RAMCFG\n"
          "inline constexpr std::uint32_t kMcIoDebugDqTxphaseD0 = 0x120;\n"
          "inline constexpr std::uint32_t kMcBits = 0x80000000;\n");
    plant("pravik/families/shared/mc/registers_ravo.h",
          "inline constexpr std::uint32_t kRamConfig = 2306;\n");
    plant("pravik/families/gorvale/gv_mc_control_bad.cpp",
          "constexpr std::uint32_t kRamConfig = 0x9D8;\n"
          "constexpr std::uint32_t kNext = 0x9D9;\n"
          "constexpr std::uint32_t kAlias = kMcArbRamcfg;\n"
          "constexpr std::uint32_t kTopBit = 0x80000000;\n");
    plant("pravik/families/shared/mc/phase.cpp", "constexpr std::uint32_t kTx = 0x120u;\n");
    plant("pravik/families/ravo/ravo_edc_bad.h", "    static constexpr uint32_t kRam = 0x902;\n");
    plant("pravik/families/gorvale/gv_clock_control.cpp",
          "constexpr std::uint32_t kRamConfig = 0x9D8;\n");

    EXPECT_THAT(
        McRegisterConstantProblems(root, ReadSources(root, {"pravik"})),
        testing::UnorderedElementsAre(
            "pravik/families/gorvale/gv_mc_control_bad.cpp:1 defines kRamConfig = 0x9D8: the "
            "register is kMcArbRamcfg of shared/mc/registers_*.h",
            "pravik/families/shared/mc/phase.cpp:1 defines kTx = 0x120: the register is "
            "kMcIoDebugDqTxphaseD0 of shared/mc/registers_*.h",
            "pravik/families/ravo/ravo_edc_bad.h:1 defines kRam = 0x902: the register is "
            "kRamConfig of shared/mc/registers_*.h"));
}

// On a planted tree: a number no header names that two memory-controller sources define is
// named at both; one defined once, a low-bit mask, and copies outside the memory controller's
// sources or of another space are not. A family's header names the
// registers of its own folder's sources only.
TEST(Structure, PlantedMcRegisterCopiesOfUnnamedRegistersAreNamed)
{
    const fs::path root = fs::current_path() / "planted_mc_register_copies";
    fs::remove_all(root);
    const auto plant = [&](const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    };
    plant("pravik/families/shared/mc/registers_sorlen.h",
          "inline constexpr std::uint32_t kMcIoDebugDbiRxphaseD0 = 0x108;\n");
    plant("pravik/families/yarrel/registers_yarrel_dct.h",
          "inline constexpr std::uint32_t kMcSeqMisc0 = 0xE00;  // MC_SEQ_MISC0\n");
    plant("pravik/families/yarrel/yarrel_mc_control.cpp",
          "constexpr std::uint32_t kMemoryType = 0xE00;\n"
          "constexpr std::uint32_t kIndexMask = 0x1FF;\n"
          "constexpr std::uint32_t kGecc = 0x9C9;\n");
    plant("pravik/families/varrow/varrow_mc_control_pads.cpp",
          "constexpr std::uint32_t kGeccEnable = 0x9C9;\n"
          "constexpr std::uint32_t kWordMask = 0x1FF;\n"
          "constexpr std::uint32_t kOnce = 0xA44;\n");
    plant("pravik/families/gorvale/gv_mc_control.cpp",
          "constexpr std::uint32_t kSeqMisc0 = 0xE00;\n");
    plant("pravik/families/gorvale/gv_clock_control.cpp",
          "constexpr std::uint32_t kGecc = 0x9C9;\n");
    plant("pravik/families/shared/mc/tile_edc_control.cpp",
          "constexpr std::uint32_t kTrainingBaseWord = 0x108;\n");
    const std::vector<SourceFile> sources = ReadSources(root, {"pravik"});

    EXPECT_THAT(McRegisterConstantProblems(root, sources),
                testing::ElementsAre("pravik/families/yarrel/yarrel_mc_control.cpp:1 defines "
                                     "kMemoryType = 0xE00: the register is kMcSeqMisc0 of "
                                     "yarrel/registers_*.h"));
    EXPECT_THAT(
        McRegisterCopyProblems(root, sources),
        testing::UnorderedElementsAre(
            "pravik/families/yarrel/yarrel_mc_control.cpp:3 defines kGecc = 0x9C9, as "
            "pravik/families/varrow/varrow_mc_control_pads.cpp does: the register is named once "
            "in a registers_*.h",
            "pravik/families/varrow/varrow_mc_control_pads.cpp:1 defines kGeccEnable = 0x9C9, as "
            "pravik/families/yarrel/yarrel_mc_control.cpp does: the register is named once in a "
            "registers_*.h"));
}

}  // namespace

extern "C" std::size_t CallbackTableSlotCount();

namespace {

// The callback table compiled as C keeps one slot per entry of its 32-bit layout.
TEST(Structure, TheCLibrariesHostHeadersCompileAsC)
{
    EXPECT_EQ(CallbackTableSlotCount(), static_cast<std::size_t>(DRAVO_CALLBACK_SLOT_COUNT));
}

}  // namespace
