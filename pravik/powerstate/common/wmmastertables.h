/* A back end's own master table over a task list: no scratch, no flags. */
#ifndef PRAVIK_POWERSTATE_WMMASTERTABLES_H
#define PRAVIK_POWERSTATE_WMMASTERTABLES_H

#include "pravik/powerstate/common/tasktables.h"

#define ZYM_PLAIN_MASTER_TABLE(name, list) static const ZYM_MasterTable name = {0, 0, list}
/* The same, for a table other sources of the back end dispatch. */
#define ZYM_MASTER_TABLE(name, list) const ZYM_MasterTable name = {0, 0, list}

#endif
