#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"

namespace {

using nlohmann::json;

json ShadowMachine(const char* params, const char* size = "0x20000")
{
    json region = {{"name", "shadow"}, {"base", "0xC0000"}, {"size", size},
                   {"model", "vbios_image"}, {"params", json::parse(params)}};
    return {{"memory", json::array({region})}};
}

// The range holds the described image, reads past it as the fill byte and keeps no writes.
TEST(VbiosImageModel, ServesTheDescribedImageReadOnly)
{
    auto machine = pravik::sim::Machine::FromJson(
        ShadowMachine(R"({"image": {"deviceId": "0x6798", "isr": [1, 2]}})"));
    pravik::sim::VbiosImageBuilder builder;
    const std::vector<std::uint8_t> image =
        builder.SetPciIds(0x1002, 0x6798).SetIsrRecord(1, 2).Build();
    for (std::uint32_t offset = 0; offset < image.size(); offset += 0x1000) {
        EXPECT_EQ(machine->Memory().Read(0xC0000 + offset + 0x21, 1), image[offset + 0x21]);
    }
    EXPECT_EQ(machine->Memory().Read(0xC0000, 4), 0x0080AA55u);
    EXPECT_EQ(machine->Memory().Read(0xCFFF0, 4) & 0xFFFFFFu, 0x525349u) << "ISR";
    EXPECT_EQ(machine->Memory().Read(0xD0000, 4), 0xFFFFFFFFu) << "past the 64 KB image";
    machine->Memory().Write(0xC0000, 4, 0);
    EXPECT_EQ(machine->Memory().Read(0xC0000, 2), 0xAA55u);
}

TEST(VbiosImageModel, RefusesABadDescription)
{
    const struct {
        const char* params;
        const char* size;
        const char* error;
    } cases[] = {
        {R"({"image": {"commandTables": {"1": "FROB"}}})", "0x20000", "memory[0].params.image: "},
        {R"({"image": {"sizeBlocks": 255}, "fill": 0})", "0x10000",
         "memory[0].params.image: the image of 130560 bytes does not fit in the range"},
        {R"({"bytes": {}})", "0x20000", "unknown field \"bytes\" in memory[0].params"},
    };
    for (const auto& c : cases) {
        try {
            pravik::sim::Machine::FromJson(ShadowMachine(c.params, c.size));
            ADD_FAILURE() << "accepted: " << c.params;
        } catch (const pravik::sim::MachineError& error) {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
    }
}

}  // namespace
