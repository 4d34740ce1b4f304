// The simulated machine's registries of models, function models and chips: no name registered
// twice, every name described in the machine-file format.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/model_registry.h"
#include "pravik/platform/sim/pci_config_model.h"
#include "tests/support/source_paths.h"

namespace pravik::test {
namespace {

std::string MachineFormat()
{
    std::ifstream file(pravik::test::SourceDir().string() +
                       "/pravik/platform/sim/MACHINE_FORMAT.md");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A heading of its own or the name in backticks.
bool Describes(const std::string& format, const std::string& name)
{
    return format.find("\n### " + name + "\n") != std::string::npos ||
           format.find("`" + name + "`") != std::string::npos;
}

template <typename Registry>
void ExpectDescribedOnce(const Registry& registry, const char* kind)
{
    const std::string format = MachineFormat();
    ASSERT_FALSE(format.empty());
    EXPECT_TRUE(registry.Duplicates().empty())
        << kind << " " << registry.Duplicates().front() << " registered twice";
    EXPECT_FALSE(registry.Names().empty());
    for (const std::string& name : registry.Names()) {
        EXPECT_TRUE(Describes(format, name))
            << kind << " \"" << name << "\" is not in MACHINE_FORMAT.md";
    }
}

TEST(SimRegistries, ModelsAreRegisteredOnceAndDescribed)
{
    ExpectDescribedOnce(sim::ModelRegistry::Instance(), "model");
}

TEST(SimRegistries, FunctionModelsAreRegisteredOnceAndDescribed)
{
    ExpectDescribedOnce(sim::PciConfigModelRegistry::Instance(), "function model");
}

TEST(SimRegistries, ChipsAreRegisteredOnceAndDescribed)
{
    ExpectDescribedOnce(sim::ChipRegistry::Instance(), "chip");
}

}  // namespace
}  // namespace pravik::test
