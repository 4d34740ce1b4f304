#include "pravik/families/shared/voltage/svi_vid_coding.h"

#include <ostream>

#include "pravik/base/log_streams.h"

namespace pravik::svi {

namespace {

constexpr std::uint32_t kSvi1ZeroVid = 124;

}  // namespace

double VoltsOfVid(const char* owner, bool svi2, std::uint32_t vid, std::uint32_t lastSvi1Vid)
{
    std::uint32_t svid = 0;
    double volts = 0.0;
    if (svi2) {
        svid = vid & 0xFF;
        if (svid < kSvi2ZeroVid) {
            volts = static_cast<double>((kSvi2ZeroVid - svid) * 625) * 0.00001;
        }
    } else {
        svid = vid & 0x7F;
        if (svid <= lastSvi1Vid) {
            volts = static_cast<double>((static_cast<std::int32_t>(kSvi1ZeroVid) -
                                         static_cast<std::int32_t>(svid)) *
                                        125) *
                    0.0001;
        }
    }
    Debug() << owner << "::SVID2Volt() - svid = 0x" << std::hex << svid << std::dec
            << ", volt = " << volts << std::endl;
    return volts;
}

std::uint32_t VidOfVolts(const char* owner, bool svi2, double volts)
{
    std::uint32_t vid = 0;
    if (svi2) {
        const auto units = static_cast<std::uint32_t>(static_cast<std::int64_t>(volts * 100000.0));
        vid = units == 0 ? kSvi2ZeroVid : units >= 155000 ? 0 : kSvi2ZeroVid - (units + 311) / 625;
    } else {
        const auto units = static_cast<std::uint32_t>(static_cast<std::int64_t>(volts * 10000.0));
        vid = units == 0 ? 0x7F : units >= 15500 ? 0 : kSvi1ZeroVid - (units + 61) / 125;
    }
    Debug() << owner << "::Volt2SVID() - m_bSVI2 = " << (svi2 ? 1 : 0) << ", volt = " << volts
            << ", svid = 0x" << std::hex << vid << std::dec << std::endl;
    return vid;
}

}  // namespace pravik::svi
