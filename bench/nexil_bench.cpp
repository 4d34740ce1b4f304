// Wall time of one PRAVIK_InitializeDevice that runs the ASIC-initialisation library (flags
// 0x4 | 0x8, forced each time) on a simulated Tamsel-family GPU whose id the library serves.
// Every wait of the library and the device runs on the sim's virtual clock, so a call costs
// its configuration and register traffic and the library's own work.
#include <benchmark/benchmark.h>

#include <cstdint>

#include <nlohmann/json.hpp>

#include "bench/simulated_machine.h"
#include "pravik/frame/pravik.h"

namespace {

// The demo board's GPU (family 91 of the library's table) behind a root port, its expansion
// ROM an image with the table format the library checks. The graphics engine's status (dword
// 0x340D, byte 0xD034) reads idle in bit 0: the library's closing steps wait for it before they
// program the address configuration.
nlohmann::json BoardMachine()
{
    return nlohmann::json::parse(R"({
      "name": "pravik-nexil-bench",
      "pci": [
        {"bus": 0, "device": 0, "function": 0, "vendor_id": "0x1022", "device_id": "0x1450",
         "class_code": "0x060000", "header_type": 0},
        {"bus": 0, "device": 1, "function": 0, "vendor_id": "0x1022", "device_id": "0x1453",
         "class_code": "0x060400", "header_type": 1, "config_dwords": {"0x18": "0x010100"}},
        {"bus": 1, "device": 0, "function": 0, "vendor_id": "0x1002", "device_id": "0x6880",
         "class_code": "0x030000", "header_type": 0,
         "config_dwords": {"0x04": "0x00100000", "0x34": "0x58", "0x58": "0x00020010"},
         "bars": [
           {"index": 0, "kind": "mem32", "address": "0xC0000000", "size": "0x10000000"},
           {"index": 2, "kind": "mem32", "address": "0xFE000000", "size": "0x40000",
            "model": "tamsel_registers",
            "params": {"config_mirror": "0x68801002", "dwords": {"0xD034": "0x1"}}}
         ]}
      ],
      "memory": [
        {"name": "expansion rom", "base": "0xFE080000", "size": "0x10000", "model": "vbios_image",
         "params": {"image": {"deviceId": "0x6880", "romHeaderSignature": "VTBL",
                              "firmwareInfo": {"referenceClock": 10000}}}}
      ]
    })");
}

DeviceHandle StartBoard()
{
    static const DeviceHandle handle = StartSimulatedMachine(BoardMachine());
    return handle;
}

void InitializeDevice(benchmark::State& state)
{
    const DeviceHandle handle = StartBoard();
    if (handle == 0 || PRAVIK_InitializeDevice(handle, 0xC) != PRAVIK_RESULT_OK) {
        state.SkipWithError("the simulated board does not initialise");
        return;
    }
    for (auto _ : state) {
        if (PRAVIK_InitializeDevice(handle, 0xC) != PRAVIK_RESULT_OK) {
            state.SkipWithError("a forced ASIC initialisation failed");
            return;
        }
    }
    state.SetLabel("forced ASIC initialisation");
}

BENCHMARK(InitializeDevice)->Unit(benchmark::kMicrosecond);

}  // namespace
