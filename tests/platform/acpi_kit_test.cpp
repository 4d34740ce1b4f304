// The stand-in ACPI kit's namespace entry points, after a start-up over a simulated machine:
// evaluation errors, name buffers and the walk's order, depth and type filter.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pravik/platform/acpi_kit.h"
#include "pravik/platform/acpi_os_services.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Drives the kit through its entry points and checks statuses, lengths and visiting order against
// a namespace built from scripted methods. StartKit registers the methods on a newly installed
// machine and then starts the kit, so its callers begin with a loaded namespace. The start-up test
// makes the same calls itself, in wrong orders as well as the right one. Walk callbacks capture
// nothing and hand back what they saw through the context pointer, as a list of paths or a Visit.
AcpiStatus ReturnsTwoBytes(const AcpiObjectList& arguments, AcpiBuffer* result)
{
    const std::uint8_t bytes[] = {static_cast<std::uint8_t>(arguments.count), 0xAB};
    return AcpiStoreBufferResult(bytes, result);
}

// Methods go onto the machine before AcpiLoadTables, the step that examines their paths. A failed
// ASSERT leaves this function but not the calling test, whose later checks still run.
void StartKit(const std::vector<std::string>& methods)
{
    sim::Machine& machine = InstallTestMachine(nlohmann::json::parse(R"({"acpi": {}})"));
    for (const std::string& path : methods) {
        machine.Acpi().AddMethod({path, ReturnsTwoBytes});
    }
    // The path lacks the leading backslash. Loading logs it and still ends in kAcpiOk, so one bad
    // method does not cost the others.
    machine.Acpi().AddMethod({"NOT.ABSOLUTE", ReturnsTwoBytes});
    ASSERT_EQ(AcpiInitializeSubsystem(), kAcpiOk);
    ASSERT_EQ(AcpiInitializeTables(nullptr, 16, false), kAcpiOk);
    ASSERT_EQ(AcpiLoadTables(), kAcpiOk);
}

TEST(AcpiKit, EvaluatesMethodsIntoTheCallersBlock)
{
    StartKit({"\\_SB_.PCI0.TEST"});
    EXPECT_EQ(LogLines("(Error) AcpiLoadTables() - method NOT.ABSOLUTE has no valid path name").size(), 1u);
    std::uint8_t block[32] = {};
    AcpiBuffer result{sizeof block, block};
    EXPECT_EQ(AcpiEvaluateObject(nullptr, "\\_SB.PCI0.TEST", nullptr, &result), kAcpiOk) << "names pad with _";
    // The object header comes first and the method's two bytes follow it in the same block, which
    // is why the pointer checked below leads back into block.
    EXPECT_EQ(result.length, sizeof(AcpiObject) + 2);
    AcpiObject object;
    std::memcpy(&object, block, sizeof object);
    EXPECT_EQ(object.type, kAcpiTypeBuffer);
    EXPECT_EQ(object.length, 2u);
    EXPECT_EQ(object.pointer, block + sizeof(AcpiObject));
    EXPECT_EQ(block[sizeof(AcpiObject) + 1], 0xAB);

    // Room for the header but not for the two bytes, so the call must fail and put the full size
    // in length, from which a caller can size a second try.
    AcpiBuffer small{sizeof(AcpiObject), block};
    EXPECT_EQ(AcpiEvaluateObject(nullptr, "\\_SB_.PCI0.TEST", nullptr, &small), kAcpiBufferOverflow);
    EXPECT_EQ(small.length, sizeof(AcpiObject) + 2) << "the size needed";
    EXPECT_EQ(AcpiEvaluateObject(nullptr, "\\_SB_.PCI0.NONE", nullptr, &result), kAcpiNotFound);
    // PCI0 exists because it lies on the method's path, so the answer differs from the
    // kAcpiNotFound of a missing name.
    EXPECT_EQ(AcpiEvaluateObject(nullptr, "\\_SB_.PCI0", nullptr, &result), kAcpiError) << "a device runs nothing";
    EXPECT_EQ(AcpiEvaluateObject(nullptr, "PCI0.TEST", nullptr, &result), kAcpiNotFound) << "relative to nothing";
    EXPECT_EQ(AcpiEvaluateObject(nullptr, "\\_SB_.PCI0.TEST", nullptr, nullptr), kAcpiOk) << "result discarded";
}

TEST(AcpiKit, NamesGoToTheCallersBlockOrOneTheKitAllocates)
{
    StartKit({"\\_SB_.PCI0.TEST"});
    std::vector<std::string> paths;
    AcpiWalkNamespace(kAcpiTypeMethod, AcpiRootObject(), 0xFFFFFFFF, nullptr,
                      [](AcpiHandle node, std::uint32_t, void* context, void**) {
                          // With kAcpiAllocateBuffer as the length the kit supplies the block, and
                          // the caller must release it with AcpiOsFree.
                          AcpiBuffer path{kAcpiAllocateBuffer, nullptr};
                          EXPECT_EQ(AcpiGetName(node, kAcpiFullPathname, &path), kAcpiOk);
                          static_cast<std::vector<std::string>*>(context)->push_back(static_cast<char*>(path.pointer));
                          AcpiOsFree(path.pointer);
                          // A single name is four characters and a terminator, so four bytes are
                          // one too few and the length needed is 5.
                          char name[4];
                          AcpiBuffer tooSmall{sizeof name, name};
                          EXPECT_EQ(AcpiGetName(node, kAcpiSingleName, &tooSmall), kAcpiBufferOverflow);
                          EXPECT_EQ(tooSmall.length, 5u);
                          return kAcpiOk;
                      },
                      &paths, nullptr);
    EXPECT_EQ(paths, (std::vector<std::string>{"\\_SB_.PCI0.TEST"}));
    // The address of a local variable stands for a handle that is no node of the namespace; both
    // calls must refuse it.
    int unknown = 0;
    AcpiBuffer name{kAcpiAllocateBuffer, nullptr};
    EXPECT_EQ(AcpiGetName(&unknown, kAcpiFullPathname, &name), kAcpiBadParameter);
    EXPECT_EQ(AcpiWalkNamespace(kAcpiTypeAny, &unknown, 1, nullptr, nullptr, nullptr, nullptr), kAcpiBadParameter);
}

struct Visit {
    std::vector<std::string> order;
};

// Five bytes hold a four-character name and its terminator. The prefix tells the way down from the
// way up: "+" and PCI0 give "+PCI0".
AcpiStatus Note(const char* when, AcpiHandle node, void* context)
{
    char name[5] = {};
    AcpiBuffer buffer{sizeof name, name};
    AcpiGetName(node, kAcpiSingleName, &buffer);
    static_cast<Visit*>(context)->order.push_back(std::string(when) + name);
    return kAcpiOk;
}

TEST(AcpiKit, WalkVisitsEachNodeOnceDepthFirst)
{
    StartKit({"\\_SB_.PCI0.AAAA", "\\_SB_.PCI0.BBBB", "\\_SB_.CCCC"});
    Visit visit;
    const auto down = [](AcpiHandle node, std::uint32_t, void* context, void**) { return Note("+", node, context); };
    const auto up = [](AcpiHandle node, std::uint32_t, void* context, void**) { return Note("-", node, context); };
    EXPECT_EQ(AcpiWalkNamespace(kAcpiTypeAny, AcpiRootObject(), 0xFFFFFFFF, down, up, &visit, nullptr), kAcpiOk);
    // PCI0 comes before CCCC, so siblings follow the order in which they were added, not the
    // alphabet. The root itself is not reported.
    EXPECT_EQ(visit.order, (std::vector<std::string>{"+_SB_", "+PCI0", "+AAAA", "-AAAA", "+BBBB", "-BBBB", "-PCI0",
                                                     "+CCCC", "-CCCC", "-_SB_"}));
    visit.order.clear();
    // Depth counts from the root's children: _SB_ is level 1, PCI0 and CCCC are level 2, and AAAA
    // and BBBB at level 3 are left out.
    EXPECT_EQ(AcpiWalkNamespace(kAcpiTypeAny, AcpiRootObject(), 2, down, nullptr, &visit, nullptr), kAcpiOk);
    EXPECT_EQ(visit.order, (std::vector<std::string>{"+_SB_", "+PCI0", "+CCCC"}));
    visit.order.clear();
    const auto stop = [](AcpiHandle, std::uint32_t, void*, void**) { return kAcpiError; };
    EXPECT_EQ(AcpiWalkNamespace(kAcpiTypeMethod, AcpiRootObject(), 0xFFFFFFFF, stop, up, &visit, nullptr), kAcpiError);
    EXPECT_TRUE(visit.order.empty()) << "the first callback's status ended the walk";
}

TEST(AcpiKit, StartUpRunsInOrderOnce)
{
    // Does not use StartKit, because the first check needs a kit that has not been started.
    InstallTestMachine(nlohmann::json::parse(R"({"acpi": {}})"));
    EXPECT_EQ(AcpiLoadTables(), kAcpiNotReady);
    EXPECT_EQ(AcpiInitializeSubsystem(), kAcpiOk);
    // A refused table count does not use up the step: the next call, with room for one table,
    // succeeds, and only the repeat after it is out of order.
    EXPECT_EQ(AcpiInitializeTables(nullptr, 0, false), kAcpiBadParameter);
    EXPECT_EQ(AcpiInitializeTables(nullptr, 1, false), kAcpiOk);
    EXPECT_EQ(AcpiInitializeTables(nullptr, 1, false), kAcpiNotReady);
    // Before the tables are loaded the answer is kAcpiNotReady, not kAcpiNotFound, although no
    // such method exists.
    EXPECT_EQ(AcpiEvaluateObject(nullptr, "\\TEST", nullptr, nullptr), kAcpiNotReady);
    EXPECT_EQ(AcpiLoadTables(), kAcpiOk) << "the one table kept is the FACP, listed first";
    EXPECT_EQ(AcpiEnableSubsystem(0x60), kAcpiOk);
    EXPECT_EQ(AcpiInitializeObjects(0x60), kAcpiOk);
    EXPECT_EQ(AcpiInitializeSubsystem(), kAcpiNotReady);
}

}  // namespace
}  // namespace pravik::test
