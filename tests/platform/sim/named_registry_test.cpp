// Registries by name (models, chips): the first registration of a name holds, a second one is
// refused and listed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/sim/named_registry.h"

namespace pravik::test {
namespace {

struct Numbers {
    int value;
    std::string where;
};

using Registry = sim::NamedRegistry<int, Numbers>;

Registry::Factory Scaled(int factor)
{
    return [factor](const Numbers& setup) { return std::make_unique<int>(setup.value * factor); };
}

TEST(NamedRegistry, DuplicateNameKeepsTheFirstFactoryAndIsListed)
{
    Registry registry("number", ".kind");
    registry.Add("double", Scaled(2));
    registry.Add("triple", Scaled(3));
    registry.Add("double", Scaled(10));
    registry.Add("double", Scaled(20));
    EXPECT_EQ(*registry.Create("double", Numbers{4, "x"}), 8);
    EXPECT_EQ(registry.Names(), (std::vector<std::string>{"double", "triple"}));
    EXPECT_EQ(registry.Duplicates(), (std::vector<std::string>{"double", "double"}));
}

TEST(NamedRegistry, UnknownNameNamesTheField)
{
    Registry registry("number", ".kind");
    registry.Add("double", Scaled(2));
    EXPECT_EQ(registry.Find("half"), nullptr);
    try {
        registry.Create("half", Numbers{4, "numbers[2]"});
        ADD_FAILURE() << "made an unknown product";
    } catch (const sim::MachineError& error) {
        EXPECT_STREQ(error.what(), "numbers[2].kind: unknown number \"half\"");
    }
    EXPECT_TRUE(registry.Duplicates().empty());
}

}  // namespace
}  // namespace pravik::test
