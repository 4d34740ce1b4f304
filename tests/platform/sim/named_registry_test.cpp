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

using Registry = sim::NamedRegistry<int, int>;

Registry::Factory Scaled(int factor)
{
    return [factor](const int& setup) { return std::make_unique<int>(setup * factor); };
}

TEST(NamedRegistry, DuplicateNameKeepsTheFirstFactoryAndIsListed)
{
    Registry registry;
    registry.Add("double", Scaled(2));
    registry.Add("triple", Scaled(3));
    registry.Add("double", Scaled(10));
    registry.Add("double", Scaled(20));
    EXPECT_EQ(*registry.Make("double", 4, "unknown"), 8);
    EXPECT_EQ(registry.Names(), (std::vector<std::string>{"double", "triple"}));
    EXPECT_EQ(registry.Duplicates(), (std::vector<std::string>{"double", "double"}));
}

TEST(NamedRegistry, UnknownNameThrowsTheGivenText)
{
    Registry registry;
    registry.Add("double", Scaled(2));
    EXPECT_EQ(registry.Find("half"), nullptr);
    try {
        registry.Make("half", 4, "where: unknown \"half\"");
        ADD_FAILURE() << "made an unknown product";
    } catch (const sim::MachineError& error) {
        EXPECT_STREQ(error.what(), "where: unknown \"half\"");
    }
    EXPECT_TRUE(registry.Duplicates().empty());
}

}  // namespace
}  // namespace pravik::test
