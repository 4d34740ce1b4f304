/* pravik: the exported C interface of the library, in plain C. This header includes what every
   export shares (pravik_types.h) and one header per export family (pravik_<family>.h, defined
   in <family>_exports.cpp); a family header includes pravik_types.h, so it may be included
   alone. Every exported name is listed in pravik.map, the library's version script. */
#ifndef PRAVIK_FRAME_PRAVIK_H
#define PRAVIK_FRAME_PRAVIK_H

#include "pravik/frame/pravik_types.h"

#include "pravik/frame/pravik_settings.h"
#include "pravik/frame/pravik_system.h"
#include "pravik/frame/pravik_lifecycle.h"
#include "pravik/frame/pravik_device.h"
#include "pravik/frame/pravik_i2c.h"
#include "pravik/frame/pravik_register.h"
#include "pravik/frame/pravik_regdb.h"
#include "pravik/frame/pravik_vbios.h"
#include "pravik/frame/pravik_clock.h"
#include "pravik/frame/pravik_voltage.h"
#include "pravik/frame/pravik_storage.h"
#include "pravik/frame/pravik_controls.h"
#include "pravik/frame/pravik_vtmm.h"
#include "pravik/frame/pravik_dc_counter.h"
#include "pravik/frame/pravik_smbus.h"
#include "pravik/frame/pravik_sysclock.h"
#include "pravik/frame/pravik_pm.h"
#include "pravik/frame/pravik_capture.h"
#include "pravik/frame/pravik_mc.h"
#include "pravik/frame/pravik_edc.h"
#include "pravik/frame/pravik_video.h"
#include "pravik/frame/pravik_gnb_voltage.h"
#include "pravik/frame/pravik_thermal.h"
#include "pravik/frame/pravik_smc.h"
#include "pravik/frame/pravik_wattmode.h"
#include "pravik/frame/pravik_wattmode_levels.h"
#include "pravik/frame/pravik_dpm.h"
#include "pravik/frame/pravik_legacy.h"

#endif /* PRAVIK_FRAME_PRAVIK_H */
