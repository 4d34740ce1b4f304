// The device of the capture's fuzz targets: a Morvane device (0x1002:0x6700) on a simulated
// machine, built once, with the chip file of its register database. The targets run side by
// side in one working directory, so each process keeps its files in a directory of its own,
// removed at exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "pravik/base/tool_log.h"
#include "pravik/device/graphics_device.h"
#include "pravik/platform/sim/sim_backend.h"

namespace capturefuzz {

inline constexpr const char* kChip =
    R"(SECTION_START CHIP_INFO DESCRIPTION = "fuzz"; RELEASE = "1"; SECTION_END
SECTION_START CHIP_SPACES
  CHIP_SPACE GPUF0REG { TYPE = MM; DESCRIPTION = "mm"; SIZE = 256 KB; BASE = FIXED 0; };
  CHIP_SPACE CGIND { TYPE = INT; SIZE = 64 KB; INDEX_FLD_REG_NAME = "CG_INDEX"; INDEX_FLD_NAME = "CG_INDEX";
                     DATA_FLD_REG_NAME = "CG_DATA"; DATA_FLD_NAME = "CG_DATA"; };
SECTION_END
SECTION_START BLOCK_INFO BLOCK_NAME = "B"; DESCRIPTION = "b"; SECTION_END
SECTION_START BLOCK_REGISTERS
  CG_CTRL <GPUF0REG:0x2000> 32 { MODE 15:8 ALPHA { "OFF", "ON", "AUTOMATIC" }; LEVEL 7:4 NUM; ENABLE 0:0 NUM; };
  CG_INDEX <GPUF0REG:0x8F8> 32 { CG_INDEX 31:0 INDEX = CGIND; };
  CG_DATA <GPUF0REG:0x8FC> 32 { CG_DATA 31:0 DATA = CGIND; };
  CG_STATUS <CGIND:0x30> 32 { GATED 1:1 NUM; };
SECTION_END
)";

class CFuzzDevice : public CGraphicsDevice {
public:
    CFuzzDevice() : CGraphicsDevice(1, 0, std::uint64_t{0}, std::uint64_t{0}, std::uint16_t{0}) {}
    bool PostASICIfNeeded() override { return true; }
    void DisableDisplays() override {}
    void EnableDisplays() override {}
};

// The process's directory, with a trailing '/'; the register database is looked up there.
class WorkDirectory {
public:
    WorkDirectory() : m_path("capture_fuzz_" + std::to_string(getpid()) + "/")
    {
        std::filesystem::create_directory(m_path);
        setenv("TOVRELPATH", m_path.c_str(), 1);
    }
    ~WorkDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    WorkDirectory(const WorkDirectory&) = delete;
    WorkDirectory& operator=(const WorkDirectory&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

inline const std::string& Directory()
{
    static const WorkDirectory directory;
    return directory.Path();
}

// A file of the process's directory.
inline std::string Path(const char* name)
{
    return Directory() + name;
}

inline void WriteFile(const char* name, const std::string& content)
{
    std::ofstream(Path(name), std::ios::binary) << content;
}

inline void WriteFile(const char* name, const std::uint8_t* data, std::size_t size)
{
    WriteFile(name, std::string(reinterpret_cast<const char*>(data), size));
}

// Installs the machine and writes the chip file on the first call.
inline CGraphicsDevice& Device()
{
    static const std::unique_ptr<CFuzzDevice> device = [] {
        CToolLog::Instance()->SetVerbosity(0);
        WriteFile("morvane.tovrel", kChip);
        pravik::sim::InstallMachine(nlohmann::json{{"pci",
                                                    {{{"bus", 1},
                                                      {"vendor_id", "0x1002"},
                                                      {"device_id", "0x6700"},
                                                      {"class_code", "0x030000"}}}}});
        return std::make_unique<CFuzzDevice>();
    }();
    return *device;
}

}  // namespace capturefuzz
