#pragma once

#include <cstdint>
#include <functional>

class CClockObservationControl;
class CGraphicsDevice;
class CResourceLock;

// What the devices of the Tezlin generation (the Tezlin APU and its sibling, the Yarrel APU)
// share, each with its own class name in the log texts: the SMU behind the SMC_IND1 pair
// (MM 0x82 address, 0x83 data) with every access under the cross-process lock 0, the SMU BIOS
// service held under lock 2, and the clocks of a clock observation control by counter.
namespace pravik::smu_apu_services {

// Busy-waits on the RLC GPU clock counter; an Error line when the counter stands still.
void MicroSecondDelay(CGraphicsDevice& device, const char* className, std::uint32_t microseconds);

// The cross-process lock of the SMU's index/data pair.
inline constexpr int kSmuIndexLock = 0;

// Another process may be between its index write and its data access: std::runtime_error
// naming the operation when the lock is not taken.
void RequireSmuIndexLock(const CResourceLock& lock, const char* className, const char* operation);

// The SMU through the SMC_IND1 pair under lock 0; std::runtime_error, with no access, when the
// lock is not taken.
std::uint32_t ReadSmu(CGraphicsDevice& device, const char* className, std::uint32_t offset);
void WriteSmu(CGraphicsDevice& device, const char* className, std::uint32_t offset,
              std::uint32_t value);

// Runs request (the service's handshake) under lock 2 after a Debug line of the index; false,
// with an Error line and no request, when the lock is not taken.
bool RunBiosService(const char* className, std::uint32_t serviceIndex,
                    const std::function<bool()>& request);
// The driver's service is not there: an Error line with the index, false.
bool RefuseDriverService(const char* className, std::uint32_t serviceIndex);

// The counter's padded name and its measured clock (the counter id in bits 15:0); false with a
// log line when there is no control, the id is out of range or the name cannot be had, and
// false when the measurement fails. The name is written only on success.
bool ClockFromCounter(CClockObservationControl* observation, const char* className, char* name,
                      std::uint32_t counterId, std::uint32_t* clock);

// The measured SCLK (counter 11) and LCLK (counter 0), each 0 when not measured; false when
// there is no control or either measurement fails.
bool RealTimeClocks(CClockObservationControl* observation, std::uint32_t* engineClock,
                    std::uint32_t* linkClock);

}  // namespace pravik::smu_apu_services
