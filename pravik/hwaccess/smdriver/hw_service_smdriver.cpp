#include "pravik/hwaccess/smdriver/hw_service_smdriver.h"

#include <stdexcept>

namespace {

constexpr const char* kStandardDriverName = "smdriver";

}  // namespace

CHWServiceSMDriver::CHWServiceSMDriver(std::string)
{
    throw std::runtime_error(std::string("ERROR: can't load ") + kStandardDriverName + ".sys driver");
}

CHWServiceSMDriver::~CHWServiceSMDriver() = default;
