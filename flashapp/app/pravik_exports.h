#pragma once

#include "flashapp/core/pravik_imports.h"

// The seven exports of the linked library, for the program itself (not for its tests).
const PravikImports& PravikExports();
