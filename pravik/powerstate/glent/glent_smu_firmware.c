/* The upload of the SMU firmware of the Glent APUs. The SMU takes it through its command port,
 * an index/data pair at 0x60/0x64 of the PCI configuration space the host reaches as kind 2:
 * index 0x4D reads the port, 0xCD writes a command word (1 << 25 | toggle << 24 | command << 16
 * | data), the toggle flipping with every command. */
#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/smu_mailbox.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/glent/glent_smu.h"

static const char kModule[] = "glent_smu_firmware";

enum {
    kPortKind = 2,
    kPortIndex = 0x60,
    kPortData = 0x64,
    kReadPort = 0x4D,
    kWritePort = 0xCD,
    kCommandValid = 1u << 25,
    kToggle = 1u << 24,
    kControl = 0x01,
    kControlGo = 0x02,
    kSetAddress = 0x0B,
    kWriteLow = 0x05,
    kWriteHigh = 0x06,
    kBeforeUpload = 0x0001,
    kAfterUpload = 0x0002,
    kGo = 0x0004,
    kSbMmioBase = 0x590,
    kUploadReady = 0x00FF, /* of the handshake */
    kUploadStarted = 0xFF00,
    kVersionChecks = 10,
    kNewestRevision = 64,
    kRevisionOfImageB = 33
};

typedef struct GlentSmuSection {
    uint32_t loadAddress; /* 16 bits used */
    uint32_t length;      /* bytes */
    const uint8_t* bytes;
} GlentSmuSection;

typedef struct GlentSmuImage {
    uint32_t sectionCount;
    GlentSmuSection sections[2];
} GlentSmuImage;

/* The code of the images is not part of this library: the bytes after each image's version
 * word (the first four bytes, big-endian) are zero. */
static const uint8_t kCodeA[291] = {0x00, 0x00, 0x00, 0x00};
static const uint8_t kCodeB[2340] = {0x00, 0x01, 0x00, 0x02};
static const uint8_t kVectors[64] = {0};

static const GlentSmuImage glentSmuFirmwareA = {
    2, {{0x9000, sizeof kCodeA, kCodeA}, {0xFFC0, sizeof kVectors, kVectors}}};
static const GlentSmuImage glentSmuFirmwareB = {
    2, {{0x9000, sizeof kCodeB, kCodeB}, {0xBFC0, sizeof kVectors, kVectors}}};

static uint32_t VersionOf(const GlentSmuImage* image)
{
    const uint8_t* b = image->sections[0].bytes;
    return (uint32_t)b[0] << 24 | (uint32_t)b[1] << 16 | (uint32_t)b[2] << 8 | b[3];
}

/* The port as the upload sees it: the toggle of the last command. */
typedef struct CommandPort {
    ZYM_HwMgr* hwMgr;
    uint32_t toggle;
} CommandPort;

/* The host answers 2 for kind 2 and reaches no device; the upload does not look at it. */
static void ReadPort(CommandPort* port)
{
    const uint32_t index = kReadPort;
    uint32_t value = 0;
    KIVO_WritePCIeConfigDwords(port->hwMgr->pKIVO, kPortKind, kPortIndex, &index, 1);
    KIVO_ReadPCIeConfigDword(port->hwMgr->pKIVO, kPortKind, kPortData, &value);
    port->toggle = (value & kToggle) != 0;
}

static void SendCommand(CommandPort* port, uint32_t command, uint32_t data)
{
    const uint32_t index = kWritePort;
    uint32_t word;
    port->toggle ^= 1;
    word = kCommandValid | port->toggle << 24 | command << 16 | (data & 0xFFFF);
    KIVO_WritePCIeConfigDwords(port->hwMgr->pKIVO, kPortKind, kPortIndex, &index, 1);
    KIVO_WritePCIeConfigDwords(port->hwMgr->pKIVO, kPortKind, kPortData, &word, 1);
}

/* Message 16 requested but not withdrawn until the SMU is ready for the code. */
static void PrepareUpload(CommandPort* port)
{
    static const SmuMailbox_Handshake kMailbox = {GlentSmu_RequestRegister,
                                                  GlentSmu_StatusRegister};
    ZYM_HwMgr* hwMgr = port->hwMgr;
    ZylGlent_SMU_WriteRegister(hwMgr, GlentSmu_UploadHandshake, 0);
    ZylSmuMailbox_Request(hwMgr, &kMailbox, GlentSmu_PrepareUpload);
    ZYM_WaitForIndirectRegisterUnequal(hwMgr, GlentSmu_IndexRegister, GlentSmu_UploadHandshake, 0,
                                       kUploadReady);
    ReadPort(port);
    SendCommand(port, kControl, kBeforeUpload);
    SendCommand(port, kControlGo, kGo);
    ZYM_WriteRegister(hwMgr, GlentSmu_RequestRegister, 0);
}

static uint32_t ByteAt(const GlentSmuSection* section, uint32_t offset)
{
    return offset < section->length ? section->bytes[offset] : 0;
}

/* Four bytes at a time; the bytes past a short section's end are sent as 0. */
static void LoadSection(CommandPort* port, const GlentSmuSection* section)
{
    uint32_t offset;
    ReadPort(port);
    if (section->length & 0x03) {
        WM_AssertionFailed("!(pSection->length & 0x03)", "Wrong microcode section size", kModule,
                           __LINE__, __func__);
    }
    SendCommand(port, kSetAddress, section->loadAddress);
    for (offset = 0; offset < section->length; offset += 4) {
        SendCommand(port, kWriteLow, ByteAt(section, offset + 1) << 8 | ByteAt(section, offset));
        SendCommand(port, kWriteHigh,
                    ByteAt(section, offset + 3) << 8 | ByteAt(section, offset + 2));
    }
}

static void StartFirmware(CommandPort* port)
{
    ReadPort(port);
    SendCommand(port, kControl, kAfterUpload);
    SendCommand(port, kControlGo, kGo);
    ZYM_WaitForIndirectRegisterUnequal(port->hwMgr, GlentSmu_IndexRegister,
                                       GlentSmu_UploadHandshake, 0, kUploadStarted);
}

static WM_Result CheckFirmwareStatus(ZYM_HwMgr* hwMgr, uint32_t version)
{
    uint32_t i;
    for (i = 0; i < kVersionChecks; ++i) {
        if (ZylGlent_SMU_ReadRegister(hwMgr, GlentSmu_FirmwareVersion) == version) {
            return WM_Result_OK;
        }
    }
    WM_AssertionFailed("version_running == version_new", "Upload Firmware Failed!", kModule,
                       __LINE__, __func__);
    return WM_Result_Failed;
}

WM_Result ZylGlent_SMU_UploadFirmware(ZYM_HwMgr* hwMgr)
{
    const int imageB =
        hwMgr->hwRevision >= kRevisionOfImageB && hwMgr->hwRevision <= kNewestRevision;
    const GlentSmuImage* image = imageB ? &glentSmuFirmwareB : &glentSmuFirmwareA;
    const uint32_t version = VersionOf(image);
    CommandPort port = {hwMgr, 0};
    uint32_t i;
    if (ZylGlent_PrivateDataOf(hwMgr)->smuRamFirmwareDisable ||
        ZylGlent_SMU_ReadRegister(hwMgr, GlentSmu_FirmwareVersion) >= version) {
        return WM_Result_OK;
    }
    PrepareUpload(&port);
    for (i = 0; i < image->sectionCount; ++i) {
        LoadSection(&port, &image->sections[i]);
    }
    ReadPort(&port);
    ZylGlent_SMU_WriteRegister(hwMgr, kSbMmioBase,
                               ZylGlent_PrivateDataOf(hwMgr)->sysinfo.sbMmioBase);
    StartFirmware(&port);
    return CheckFirmwareStatus(hwMgr, version);
}

ZYLJOSTRA_TASK(ZylGlent_SMU_LoadFirmware)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ZylGlent_SMU_UploadFirmware(hwMgr);
}
