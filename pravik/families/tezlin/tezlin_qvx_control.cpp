#include "pravik/families/tezlin/tezlin_qvx_control.h"

#include "pravik/families/tezlin/tezlin_video_gating.h"

bool CTezlinQVXControl::IsQVXPoweredOff()
{
    return IsTezlinVideoGated(*m_pDevice, kTezlinDecoderGated);
}
