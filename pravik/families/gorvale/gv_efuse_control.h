#pragma once

#include "pravik/families/tamsel/tamsel_efuse_control.h"

// The efuses of Gorvale GPUs and their two check files: the Tamsel checkers, with fuse lines of
// one expected value ("FT" and "WS" lines counted, not read) and a summary over the lines, and
// files that end at their first empty line.
class CGVEfuseControl : public CTamselEfuseControl {
public:
    explicit CGVEfuseControl(CGraphicsDevice* device);

protected:
    // Files whose empty lines are skipped instead of ending the file.
    enum class EmptyLines { kEnd, kSkip };

    CGVEfuseControl(CGraphicsDevice* device, EmptyLines emptyLines);
};
