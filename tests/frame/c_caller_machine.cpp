#include "tests/frame/c_caller_machine.h"

#include <filesystem>
#include <system_error>

#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace {

using pravik::test::GraphicsFamilyScript;

std::filesystem::path g_workingDirectory;

}  // namespace

extern "C" void CallerInstallMachine(void)
{
    g_workingDirectory = pravik::test::MakeScratchDir();
    std::filesystem::current_path(g_workingDirectory);
    pravik::test::InstallTestMachine({{"pci", {pravik::test::TestGpuFunction(pravik::test::TestGpu{})}},
                                      {"tools_driver", {{"present", false}}}});
}

extern "C" void CallerSetToolsDriverPresent(int present)
{
    pravik::sim::ActiveMachine()->ToolsDriver().SetPresent(present != 0);
}

extern "C" void CallerScriptThrows(enum CallerThrown thrown)
{
    constexpr GraphicsFamilyScript::Thrown kThrown[] = {GraphicsFamilyScript::Thrown::Nothing,
                                                        GraphicsFamilyScript::Thrown::StdException,
                                                        GraphicsFamilyScript::Thrown::Other};
    pravik::test::FamilyScript().controlsThrow = kThrown[thrown];
}

extern "C" void CallerRemoveWorkingDirectory(void)
{
    std::filesystem::current_path(g_workingDirectory.parent_path());
    std::error_code ignored;
    std::filesystem::remove_all(g_workingDirectory, ignored);
}
