/*
 * Supplies the shared clock observation control with a fixed layout and adds no behaviour of its
 * own.
 */
#include "pravik/families/sorlen/fennic_clock_observation_control.h"

namespace {

constexpr CGClockObservationLayout kLayout = {"CFennicClockObservationControl", 439, 4, 0, 4, {}};

}  // namespace

CFennicClockObservationControl::CFennicClockObservationControl(CGraphicsDevice* device)
    : CCGClockObservationControl(device, kLayout)
{
}
