#pragma once

#include "pravik/families/shared/engines/qvx_status_control.h"

// The video decoder's status of the Glent APUs: the shared decoder status and error count,
// with the decoder powered off while bit 14 of MM 0x47 is clear.
class CGlentQVXControl : public CUlmarQVXControl {
public:
    explicit CGlentQVXControl(CGraphicsDevice* device);

    bool IsQVXPoweredOff() override;
    // False, the status unread, while powered off; else bit 1 of the status.
    bool IsQVXActive() override;
};
