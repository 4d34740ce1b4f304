// The PCI location of a device instance's "LocationInformation" text.
#include <gtest/gtest.h>

#include <string>

#include "pravik/hwaccess/environment/driver_registry_key.h"

namespace pravik::test {
namespace {

using environment::ParseLocationInformation;

TEST(LocationInformation, GivesBusDeviceAndFunctionInEitherForm)
{
    const auto location = [](const char* text) {
        const environment::PciLocation found = ParseLocationInformation(text);
        return std::to_string(found.bus) + ":" + std::to_string(found.device) + "." +
               std::to_string(found.function);
    };
    EXPECT_EQ(location("PCI bus 10, device 2, function 0"), "10:2.0");
    EXPECT_EQ(
        location("@System32\\drivers\\pci.sys,#65536;PCI bus %1, device %2, function %3;(10,2,0)"),
        "10:2.0");
    EXPECT_EQ(location("PCI bus 3, device 0"), "3:0.0");
    EXPECT_EQ(location("(7"), "7:0.0");
    EXPECT_EQ(location("no digits"), "0:0.0");
}

}  // namespace
}  // namespace pravik::test
