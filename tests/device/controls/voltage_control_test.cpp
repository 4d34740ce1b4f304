// What the voltage control interface answers where a control gives no body of its own.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "pravik/device/controls/voltage_control.h"

namespace {

TEST(VoltageControlBase, RefusesQuietlyExceptForVDDNB)
{
    CVoltageControl control(nullptr);
    EXPECT_EQ(control.GetVDDC(), 0.0);
    EXPECT_FALSE(control.SetVDDC(1.0));
    EXPECT_EQ(control.GetMaxVDDC(0xFF01), 0.0);
    std::uint32_t list[4] = {7, 7, 7, 7};
    std::uint32_t count = 7;
    EXPECT_FALSE(control.GetVoltageList(list, &count, 0));
    EXPECT_EQ(count, 7u);
    EXPECT_EQ(control.GetGNBVoltageInterface(), 2u);
    EXPECT_FALSE(control.HasVoltageDeviceType0());
    EXPECT_FALSE(control.HasOtherVoltageDevice());
    EXPECT_FALSE(control.VDDCSupported);
    try {
        control.GetVDDNB(0);
        ADD_FAILURE() << "GetVDDNB returned";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "GetVDDNB() not available");
    }
    try {
        control.SetVDDNB(1.0, 1);
        ADD_FAILURE() << "SetVDDNB returned";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "SetVDDNB() not available");
    }
}

}  // namespace
