#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "pravik/platform/sim/blocks/smu_register_windows.h"
#include "pravik/platform/sim/blocks/space_blocks.h"
#include "pravik/platform/sim/blocks/tcc_window.h"
#include "pravik/platform/sim/pci_bus.h"

namespace pravik::sim {

class Machine;

// The host bridge of a Glent or Hobrin APU, in front of bus 0 device 0 function 0
// ("glent_host_bridge"): configuration dwords 0x60 (index, bits 6:0, bit 7 enabling a data
// write) and 0x64 (data) reach the 128 NBMISC registers. NBMISC 0x4D/0x4E reach the SMU
// configuration cells: a write of 0x4D that inverts bit 24 is a request for the cell in bits
// 23:16, a 16-bit write of bits 15:0 when bit 25 is set, else a read of that cell and the next
// (high half) into 0x4E. Cell 4 is the SMU's status: bit 2 ready, bit 1 done once cell 3 was
// written with bit 0 set (the service index in bits 10:3), until cell 3 bit 0 clears. Each
// NBMISC write leaves a trace line "nbmisc WRITE index=0x4D value=0x...".
//
// It also puts the north bridge's functions 3 and 6 at 0:18.3 and 0:18.6 (D18F3, D18F6): dwords
// that read back what was written, each write leaving "d18 WRITE function=6 reg=0x90 value=...",
// and the TCC window of function 5 at 0:18.5.
//
// Without the graphics function (an APU whose GNB alone is reached) SMU configuration cell 11
// with bit 15 set selects the RCU register in bits 14:0: a read of cell 6 gives the whole RCU
// dword, a write of cell 6 stores cell 5 as the low half and its value as the high half.
// Service 11 is an MM access of the SMU: the dword index has bits 7:0 from RCU 0x600 and bits
// 15:8 from RCU 0x604 bits 31:24; RCU 0x608 bit 16 writes RCU 0x650 there, else 0x650 receives
// the dword.
//
// A Calvik or Tezlin host bridge ("smu_pair" given) has the SMU's address and data at configuration
// dwords 0xB8 and 0xBC, the SMU's windows reaching the SMU's view of the MM dwords, and the SMU's
// BIOS service request of either generation there (SmuServiceRequest), which answers as the
// configuration cells' service does.
//
// Parameters: "nbmisc" ({index: value}), "smu_cells" ({cell: 16-bit value}), "smu_service"
// ("answers" by default, "never": done never sets), "d18f3" and "d18f6" ({register: value}) and
// "tcc" (the TCC window's parameters), "cfg_client_answers" (true; false: the CFG voltage
// client's acknowledge, NBMISC 0x6B bit 0, never follows the toggle of its request, 0x6A bit 2),
// "rcu" ({offset: value}) and "mm" ({dword index: value}) of the SMU's view, "smu_pair"
// ({SMU address: value}).
class GlentHostBridge : public PciConfigBehaviour {
public:
    static constexpr std::uint32_t kNbmiscRegisters = 128;

    explicit GlentHostBridge(Machine& machine, const nlohmann::json& params,
                             const std::string& where);
    ~GlentHostBridge() override;

    // The host bridge of the machine; std::logic_error when it has none.
    static GlentHostBridge& Of(Machine& machine);
    // The same, null when it has none.
    static GlentHostBridge* Find(Machine& machine);

    std::optional<std::uint32_t> Read(PciBus& bus, std::uint16_t reg, unsigned width) override;
    bool Write(PciBus& bus, std::uint16_t reg, unsigned width, std::uint32_t value) override;

    std::uint32_t Nbmisc(std::uint32_t index) const { return m_nbmisc[index]; }
    void SetNbmisc(std::uint32_t index, std::uint32_t value) { m_nbmisc[index] = value; }
    // A 16-bit SMU configuration cell as written (cell 4: the status the SMU shows).
    std::uint32_t SmuCell(std::uint32_t cell) const;
    void SetSmuCell(std::uint32_t cell, std::uint32_t value) { m_cells[cell & 0xFF] = value; }
    // The service indices requested so far, in order.
    const std::vector<std::uint32_t>& Services() const { return m_services; }
    void SetServiceAnswers(bool answers) { m_serviceAnswers = answers; }
    // Called with the index of every service the SMU answers, before done shows.
    void OnService(std::function<void(std::uint32_t)> listener)
    {
        m_serviceListeners.push_back(std::move(listener));
    }
    std::uint32_t Rcu(std::uint32_t offset) const;
    std::uint32_t Mm(std::uint32_t index) const;
    // A word of the SMU space behind 0xB8/0xBC; std::logic_error without the pair.
    std::uint32_t SmuWord(std::uint32_t address);
    // A dword of D18F3 or D18F6.
    std::uint32_t D18(unsigned function, std::uint32_t reg) const;
    TccWindow& Tcc() { return *m_tcc; }

private:
    class NorthbridgeFunction;
    class MmView;

    void AttachNorthbridgeFunctions(const nlohmann::json& params, const std::string& where);
    void WriteNbmisc(std::uint32_t index, std::uint32_t value);
    void SmuRequest(std::uint32_t request);
    // Records an answered service and tells the listeners.
    void Answer(std::uint32_t service);
    // A service requested through the SMU pair: whether it is answered.
    bool ServePairRequest(std::uint32_t service);
    void AttachSmuPair(const nlohmann::json& params, const std::string& where);
    void WriteCell(std::uint32_t cell, std::uint32_t value);
    // The RCU register cell 11 selects, if it does.
    std::optional<std::uint32_t> SelectedRcu() const;
    void RunMmService();
    std::optional<std::uint32_t> ReadSmuPair(std::uint16_t reg);
    bool WriteSmuPair(std::uint16_t reg, std::uint32_t value);

    Machine& m_machine;
    std::uint32_t m_index = 0;
    std::vector<std::uint32_t> m_nbmisc = std::vector<std::uint32_t>(kNbmiscRegisters, 0);
    std::map<std::uint32_t, std::uint32_t> m_cells;
    std::vector<std::uint32_t> m_services;
    std::vector<std::function<void(std::uint32_t)>> m_serviceListeners;
    bool m_serviceAnswers = true;
    bool m_serviceDone = false;
    std::map<unsigned, NorthbridgeFunction*> m_functions;
    bool m_cfgClientAnswers = true;
    TccWindow* m_tcc = nullptr;
    std::map<std::uint32_t, std::uint32_t> m_rcu;
    std::map<std::uint32_t, std::uint32_t> m_mm;
    std::unique_ptr<MmView> m_mmView;
    std::unique_ptr<SmuRegisterWindows> m_smu;
    std::unique_ptr<SpaceBlocks> m_smuBlocks;
    std::uint32_t m_smuAddress = 0;
};

}  // namespace pravik::sim
