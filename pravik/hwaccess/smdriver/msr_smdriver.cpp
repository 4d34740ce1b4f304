#include "pravik/hwaccess/smdriver/msr_smdriver.h"

#include "pravik/hwaccess/smdriver/sm_driver_services.h"
#include "pravik/platform/processor.h"

namespace {

// Binds the process and the calling thread to processor 0 for its scope, then sets the process
// mask back.
class FirstProcessorBinding {
public:
    FirstProcessorBinding() : m_processMask(pravik::platform::ProcessAffinity())
    {
        pravik::platform::SetProcessAffinity(1);
        pravik::platform::SetThreadAffinity(1);
    }
    ~FirstProcessorBinding() { pravik::platform::SetProcessAffinity(m_processMask); }

    FirstProcessorBinding(const FirstProcessorBinding&) = delete;
    FirstProcessorBinding& operator=(const FirstProcessorBinding&) = delete;

private:
    std::uint64_t m_processMask;
};

}  // namespace

MSR_smdriver::MSR_smdriver(CSMDriverServices* services) : m_pServices(services) {}

void MSR_smdriver::setCPU(const ProcessorRecord*) {}

bool MSR_smdriver::read(std::uint32_t msr, std::uint32_t* high, std::uint32_t* low, std::uint32_t,
                        std::uint32_t, bool)
{
    const FirstProcessorBinding binding;
    char failure[CSMDriverServices::kFailureTextSize];
    std::uint64_t value = 0;
    if (!m_pServices->ReadMSR(msr, &value, failure)) {
        return false;
    }
    *low = static_cast<std::uint32_t>(value);
    *high = static_cast<std::uint32_t>(value >> 32);
    return true;
}

bool MSR_smdriver::write(std::uint32_t msr, std::uint32_t high, std::uint32_t low, std::uint32_t,
                         std::uint32_t, bool)
{
    const FirstProcessorBinding binding;
    char failure[CSMDriverServices::kFailureTextSize];
    return m_pServices->WriteMSR(msr, low, high, failure);
}

bool MSR_smdriver::query()
{
    return false;
}
