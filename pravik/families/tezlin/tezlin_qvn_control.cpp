#include "pravik/families/tezlin/tezlin_qvn_control.h"

#include "pravik/families/tezlin/tezlin_video_gating.h"

bool CTezlinQVNControl::IsQVNPoweredOff()
{
    return IsTezlinVideoGated(*m_pDevice, kTezlinEncoderGated);
}
