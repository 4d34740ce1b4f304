#pragma once

// The low-level driver has no memory search: writes the Error line and returns false.
bool RefuseMemorySearch();
