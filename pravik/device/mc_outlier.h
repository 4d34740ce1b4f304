#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CGraphicsDevice;

// The lane groups of a memory-training sample, in the order a sample holds them: receive (Rx)
// and transmit (Tx) phases of DRAM device 0 and 1 of a channel.
enum class OutlierGroup : std::uint32_t {
    Rx0Dq, Rx0Dbi, Rx0Wck, Rx0Edc, Rx1Dq, Rx1Dbi, Rx1Wck, Rx1Edc,
    Tx0Dq, Tx0Dbi, Tx0Wck, Tx0Edc, Tx0Ck, Tx0Adr, Tx0ACmd, Tx0Cmd,
    Tx1Dq, Tx1Dbi, Tx1Wck, Tx1Edc, Tx1Ck, Tx1Adr, Tx1ACmd, Tx1Cmd,
};
inline constexpr std::uint32_t kOutlierGroups = 24;
inline constexpr std::uint32_t kOutlierChannels = 6;
inline constexpr std::uint32_t kOutlierCodes = 64;

// Lanes per channel of a group.
std::uint32_t OutlierLanes(OutlierGroup group);

// One sample: a 6-bit phase code (0 to 63) per lane of every group, each group indexed by
// channel and then by lane.
struct McOutlierRecord {
    std::uint32_t& Code(OutlierGroup group, std::uint32_t channel, std::uint32_t lane);
    std::uint32_t Code(OutlierGroup group, std::uint32_t channel, std::uint32_t lane) const;

    std::array<std::uint32_t, 1272> codes{};
};

// Watches memory training over many repetitions: each sample the family's class takes (the
// phase code of every lane of every channel) is kept and counted per lane and code, and a
// plain-text report shows per channel ("MCD0" to "MCD5") how each lane's codes spread over five
// ranges, and with the detail flag every kept sample. Every 10,001st sample folds the kept
// samples into the counts (with the detail flag, writing a report first) and drops them; the
// last report is written when the object goes. Families derive the classes that know where the
// codes are in their registers.
class CMcOutlier {
public:
    static constexpr std::uint32_t kReportPeriod = 10001;

    // channels: 1 to 6; throws std::invalid_argument otherwise. The file name is cut to 1,023
    // characters.
    CMcOutlier(CGraphicsDevice* device, const std::string& fileName, bool logSamples,
               std::uint32_t channels);
    // Writes the final report: with the detail flag only when samples are kept.
    virtual ~CMcOutlier();
    CMcOutlier(const CMcOutlier&) = delete;
    CMcOutlier& operator=(const CMcOutlier&) = delete;

    // Takes one sample (through RecordSample); true.
    virtual bool BuildOutlierTable() = 0;
    // The memory IO-debug register (0 to 511) of the channel chosen for reading.
    virtual std::uint32_t ReadIODebugReg(std::uint32_t index) = 0;
    // Routes register reads to the channel and writes to the channels of the mask's bits.
    virtual std::uint32_t SelectChannel(std::uint32_t readChannel, std::uint32_t writeMask) = 0;
    // Folds the kept samples into the counts and writes the report: appended after the first
    // report of a run with the detail flag, else into a new file. True: a file that cannot be
    // written gets nothing, and counting goes on.
    virtual bool DumpTrainingData();
    virtual void AccumulateHistograms();
    // The distance of the phase differences p1 - p0 and q1 - q0 on a circle of 64 steps.
    virtual int PhaseDistance(std::uint32_t p0, std::uint32_t q0, std::uint32_t p1,
                              std::uint32_t q1);

protected:
    // Keeps the sample and counts it as a capture (CountCapture).
    void RecordSample(const McOutlierRecord& record);
    // Makes the capture the previous one and counts it; every 10,001st capture reports (detail
    // flag) or folds the kept samples, then drops them. For families whose samples are
    // computed from two captures.
    void CountCapture(const McOutlierRecord& capture);

    CGraphicsDevice* m_pDevice;
    std::uint32_t m_ulNumChannels;
    std::vector<McOutlierRecord> m_vSamples;
    // Per summarised group: counts by channel, lane and code.
    std::vector<std::uint32_t> m_Histograms;
    McOutlierRecord m_LastSample;
    std::uint32_t m_ulSampleCount = 0;
    bool m_bLogSamples;
    std::string m_szFileName;

private:
    std::uint32_t& Count(OutlierGroup group, std::uint32_t channel, std::uint32_t lane,
                         std::uint32_t code);
    void WriteReport();
};
