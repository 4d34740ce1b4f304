// A field the machine-file reader does not know is refused wherever it stands, with the field's
// name and the place of the object that holds it: in every chip's and every model's entry, and
// in every object of the machine files that ship.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/sim/model_registry.h"
#include "pravik/platform/sim/pci_config_model.h"
#include "tests/platform/sim/sim_gpu_fixture.h"
#include "tests/support/source_paths.h"

namespace pravik::test {
namespace {

using nlohmann::json;

constexpr const char* kMisspelt = "devcie_id";

std::string Refusal(const json& description)
{
    try {
        sim::Machine::FromJson(description);
    } catch (const sim::MachineError& error) {
        return error.what();
    }
    return "<accepted>";
}

std::string UnknownIn(const std::string& where)
{
    return std::string("unknown field \"") + kMisspelt + "\" in " + where;
}

TEST(MachineFields, EveryChipRefusesAFieldItDoesNotKnow)
{
    for (const std::string& chip : sim::ChipRegistry::Instance().Names()) {
        const json entry = {{"chip", chip}, {"address", "0x20"}, {kMisspelt, 1}};
        EXPECT_THAT(Refusal(SimGpu::Description({{"i2c", {{"9", {{"chips", {entry}}}}}}})),
                    testing::HasSubstr(UnknownIn("pci[0].bars[0].params.i2c.9.chips[0]")))
            << chip;
    }
}

// The models of the library; tests register theirs as "test_...".
TEST(MachineFields, EveryModelRefusesAParameterItDoesNotKnow)
{
    for (const std::string& model : sim::ModelRegistry::Instance().Names()) {
        if (model.starts_with("test_")) {
            continue;
        }
        const json region = {{"base", "0x100000000"},
                             {"size", "0x10000000"},
                             {"model", model},
                             {"params", {{kMisspelt, 1}}}};
        EXPECT_THAT(Refusal({{"memory", {region}}}),
                    testing::HasSubstr(UnknownIn("memory[0].params")))
            << model;
    }
}

TEST(MachineFields, EveryFunctionModelRefusesAParameterItDoesNotKnow)
{
    for (const std::string& model : sim::PciConfigModelRegistry::Instance().Names()) {
        const json function = {{"model", model}, {"params", {{kMisspelt, 1}}}};
        EXPECT_THAT(Refusal({{"pci", {function}}}), testing::HasSubstr(UnknownIn("pci[0].params")))
            << model;
    }
}

// Objects whose keys are names the file chooses, not fields.
bool KeysAreNames(const json::json_pointer& at)
{
    static const std::set<std::string> kNamed = {"registry", "refuse", "services", "drivers"};
    return !at.empty() && kNamed.count(at.back()) != 0;
}

void CollectObjects(const json& value, const json::json_pointer& at,
                    std::vector<json::json_pointer>* objects)
{
    if (value.is_object() && !KeysAreNames(at)) {
        objects->push_back(at);
    }
    if (value.is_object()) {
        for (const auto& [key, child] : value.items()) {
            CollectObjects(child, at / key, objects);
        }
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            CollectObjects(value[i], at / i, objects);
        }
    }
}

json MachineFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return json::parse(in);
}

std::vector<std::filesystem::path> JsonFilesIn(const std::filesystem::path& directory)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    return files;
}

// Each object in turn gets the misspelt field; the machine is refused with the field's name.
void ExpectEveryObjectRefusesAMisspeltField(const std::filesystem::path& file,
                                            const json& description)
{
    std::vector<json::json_pointer> objects;
    CollectObjects(description, json::json_pointer(), &objects);
    for (const json::json_pointer& at : objects) {
        json changed = description;
        changed[at][kMisspelt] = 1;
        EXPECT_THAT(Refusal(changed), testing::HasSubstr(kMisspelt))
            << file.filename() << " at " << at.to_string();
    }
}

TEST(MachineFields, EveryObjectOfTheShippedMachinesRefusesAMisspeltField)
{
    const std::vector<std::filesystem::path> files = JsonFilesIn(SourceDir() / "machines");
    ASSERT_FALSE(files.empty());
    for (const std::filesystem::path& file : files) {
        const json description = MachineFile(file);
        ASSERT_EQ(Refusal(description), "<accepted>") << file;
        ExpectEveryObjectRefusesAMisspeltField(file, description);
    }
}

// The fuzzer's seeds that describe a usable machine.
TEST(MachineFields, EveryObjectOfTheFuzzSeedsRefusesAMisspeltField)
{
    for (const std::filesystem::path& file : JsonFilesIn(SourceDir() / "fuzz/corpus/sim_machine")) {
        const json description = MachineFile(file);
        if (Refusal(description) == "<accepted>") {
            ExpectEveryObjectRefusesAMisspeltField(file, description);
        }
    }
}

}  // namespace
}  // namespace pravik::test
