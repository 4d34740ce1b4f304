#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "pravik/device/device.h"

class CBacoControl;
class CBoardIDControl;
class CClockControl;
class CClockObservationControl;
class CCurrentControl;
class CDCCounterControl;
class CDisplayControl;
class CEDCControl;
class CEfuseControl;
class CGNBDPMControl;
class CGenericI2CFlashControl;
class CHWIDControl;
class CI2CControl;
class CMcControl;
class CNexilControl;
class CPCIEControl;
class CPowerManagementControl;
class CQVNControl;
class CQVXControl;
class CQVXPLLControl;
class CROCaptureControl;
class CRegCaptureControl;
class CResetControl;
class CRomControl;
class CSDMAControl;
class CSIDControl;
class CSMCControl;
class CThermalControl;
class LogStream;
class CVIPControl;
class CVTMMControl;
class CVoltageControl;
class CWattmodeControl;
class CWattmodeTable;

// The device class every ASIC family derives from: register access, initialisation,
// frame-buffer access and the controls of the device, which it owns.
class CGraphicsDevice : public CDevice {
public:
    // The control kinds in the order the device stores them; one first-use mark each.
    enum ControlKind : unsigned {
        kClockControl,
        kWattmodeClockControl,
        kVoltageControl,
        kWattmodeVoltageControl,
        kThermalControl,
        kCurrentControl,
        kI2CControl,
        kQVXPLLControl,
        kWattmodeControl,
        kMCControl,
        kRomControl,
        kPCIEControl,
        kDisplayControl,
        kQVXControl,
        kQVNControl,
        kVIDVoltageControl,
        kVIPControl,
        kClockObservationControl,
        kBoardIDControl,
        kEfuseControl,
        kHWIDControl,
        kResetControl,
        kDCCounterControl,
        kSIDControl,
        kEDCControl,
        kI2CFlashControl,
        kSMCControl,
        kBacoControl,
        kGNBDPMControl,
        kRegCaptureControl,
        kROCaptureControl,
        kWattmodeTable,
        kPowerManagementControl,
        kQVNPLLControl,
        kNexilControl,
        kVTMMControl,
        kSDMAControl,
        kControlKindCount
    };

    // WaitForRegister compares the masked register with the masked expected value so.
    enum WaitMode : std::uint32_t {
        kWaitEqual = 0,
        kWaitBelow = 1,
        kWaitAbove = 2,
        kWaitNotEqual = 3,
    };

    static constexpr std::uint32_t kFrameBufferWindowSize = 0x8000000;

    // What a family assumes when the video BIOS image gives no reference clock: the clock, the
    // crystal named in the Error line ("27Mhz") and the start of the Debug line that reports
    // the clock taken.
    struct ReferenceClockDefault {
        std::uint32_t clock;
        const char* crystalText;
        const char* linePrefix;
    };

    CGraphicsDevice(std::uint8_t bus, std::uint8_t devfn, std::uint64_t registerAperture,
                    std::uint64_t memoryAperture, std::uint16_t ioBase);
    // The form the family factories call: apertures as low and high halves.
    CGraphicsDevice(std::uint8_t bus, std::uint8_t devfn, std::uint32_t registerApertureLow,
                    std::uint32_t registerApertureHigh, std::uint32_t memoryApertureLow,
                    std::uint32_t memoryApertureHigh, std::uint16_t ioBase);
    ~CGraphicsDevice() override;

    void DeleteControls() override;

    // Whether registers answer on the path chosen so far (memory window or I/O pair).
    virtual bool TestRegAperture();
    virtual bool MapMMRegAperture();
    // True for the second GPU of a dual-GPU board behind the board's own bridge.
    virtual bool IsDuomarSecondary();
    // Brings the device up once: register aperture, video BIOS image, reference clock; the
    // families replace it and call parts of it. False means the device cannot be used. May
    // throw.
    virtual bool Initialize();

    virtual CClockControl* GetClockControl();
    virtual CClockControl* GetWattmodeClockControl();
    virtual CVoltageControl* GetVoltageControl();
    virtual CVoltageControl* GetWattmodeVoltageControl();
    virtual CThermalControl* GetThermalControl();
    virtual CCurrentControl* GetCurrentControl();
    virtual CQVXPLLControl* GetQVXPLLControl();
    virtual CWattmodeControl* GetWattmodeControl();
    virtual CMcControl* GetMCControl();
    virtual CRomControl* GetRomControl();
    virtual CPCIEControl* GetPCIEControl();
    virtual CDisplayControl* GetDisplayControl();
    virtual CQVXControl* GetQVXControl();
    virtual CQVNControl* GetQVNControl();
    virtual CVoltageControl* GetVIDVoltageControl();
    virtual CVIPControl* GetVIPControl();
    virtual CClockObservationControl* GetClockObservationControl();
    virtual CResetControl* GetResetControl();
    virtual CDCCounterControl* GetDCCounterControl();
    virtual CSIDControl* GetSIDControl();
    virtual CEDCControl* GetEDCControl();
    virtual CEfuseControl* GetEfuseControl();
    virtual CHWIDControl* GetHWIDControl();
    virtual CGenericI2CFlashControl* GetI2CFlashControl();
    virtual CSMCControl* GetSMCControl();
    virtual CI2CControl* GetI2CControl();
    virtual CBacoControl* GetBacoControl();
    virtual CGNBDPMControl* GetGNBDPMControl();
    virtual CROCaptureControl* GetROCaptureControl();
    virtual CWattmodeTable* GetWattmodeTable();
    virtual CPowerManagementControl* GetPowerManagementControl();
    virtual CQVXPLLControl* GetQVNPLLControl();
    virtual CSDMAControl* GetSDMAControl();
    virtual CRegCaptureControl* GetRegCaptureControl();
    // Built from the video BIOS image and the board-id override; a valid board name is added to
    // the device identity text.
    virtual CBoardIDControl* GetBoardIDControl();
    virtual CNexilControl* GetNexilControl();
    virtual CVTMMControl* GetVTMMControl();

    virtual std::uint32_t MMRegRead32(std::uint32_t index);
    virtual void MMRegWrite32(std::uint32_t index, std::uint32_t value);
    // Reads registers first, first + 1, ... into values in one burst through the mapped register
    // window, each word as MMRegRead32 gives it, and stops at the first one the window does not
    // reach: how many were read. A family whose MMRegRead32 takes another path reads none (0).
    virtual std::uint32_t MMRegReadMany(std::uint32_t first, std::uint32_t* values,
                                        std::uint32_t count);
    // Reads the register until (value & mask) compares with (expected & mask) as mode says:
    // at most retries + 1 reads with a 1 ms delay between two of them.
    virtual bool WaitForRegister(std::uint32_t index, std::uint32_t expected, std::uint32_t mask,
                                 std::uint32_t retries, std::uint32_t mode);

    // Stop the running display controllers around a memory-clock change, and restart what
    // was stopped; the families know their controllers.
    virtual void DisableDisplays() = 0;
    virtual void EnableDisplays() = 0;
    virtual bool IsGUIIdle();
    // Whether the memory controller is idle; each family answers for itself.
    virtual bool CheckMCIdle();
    virtual bool IsRealTimeClockSupported();
    // Families fill the two clocks of their clock-observation control.
    virtual bool GetRealTimeClockInfo(std::uint32_t* first, std::uint32_t* second,
                                      std::uint32_t unused);
    // Families measure a clock counter: its name into name (at most 256 bytes with its
    // terminator), its value into clock.
    virtual bool GetClockFromCounter(char* name, std::uint32_t counterId, std::uint32_t* clock);
    virtual bool IsLaterRavoChip();
    virtual std::uint32_t GetMeasuredClock();
    virtual bool IsIntegratedGPU();
    virtual bool IsGNBOnly();
    virtual std::uint32_t GetASICRevisionId();
    virtual std::uint32_t GetAdjustedVIDRegOffset(std::uint32_t reg);
    virtual bool GetDeviceStatusFlag(bool* flag);
    virtual bool IsInBaco(bool* inBaco);
    virtual bool GetACPStatus(std::uint8_t* status);
    virtual bool GetDeviceStatusValue(double* value);
    virtual bool QueryStatusFlag1();
    virtual bool QueryStatusFlag2();
    virtual bool QueryStatusFlag3();
    virtual bool QueryStatusFlag4();
    virtual bool IsNexilInitRequired();
    virtual bool EnsureMCUcodeLoaded();
    // Loads the SDMA microcode through the SDMA control, which writes its version text.
    virtual bool LoadUcode(char* versionText, std::uint32_t size);

    // Indirect register spaces (the PCIe port space of the discrete families, those of the APU
    // families) and SMU service requests; the base throws std::logic_error "Not supported".
    virtual std::uint32_t ReadPCIEReg32(std::uint32_t index);
    virtual std::uint32_t SMUINDConfigRegRead32(std::uint32_t reg);
    virtual void SMUINDConfigRegWrite32(std::uint32_t reg, std::uint32_t value);
    virtual std::uint32_t ReadRCUIND32(std::uint32_t reg);
    virtual void WriteRCUIND32(std::uint32_t reg, std::uint32_t value);
    virtual std::uint32_t ReadNBMISC32(std::uint32_t reg);
    virtual void WriteNBMISC32(std::uint32_t reg, std::uint32_t value);
    virtual std::uint32_t ReadTCC32(std::uint32_t reg);
    virtual void WriteTCC32(std::uint32_t reg, std::uint32_t value);
    virtual bool SMU_BIOS_ServiceRequest(std::uint32_t request, std::uint32_t argument);
    virtual bool DriverServiceRequest(std::uint32_t request);

    // Byte offset into the register aperture; every register access of a family ends here.
    std::uint32_t ReadMMReg32(std::uint32_t offset);
    void WriteMMReg32(std::uint32_t offset, std::uint32_t value);
    // Chooses the register access path: the mapped memory window, else the I/O index/data
    // pair. False when neither answers.
    bool DetectRegisterAperture();
    // Frame-buffer access at an offset into the memory aperture, in units of accessSize
    // bytes (1, 2 or 4) through a temporary mapping.
    bool MemRead(std::uint64_t offset, void* buffer, std::uint32_t length,
                 std::uint32_t accessSize);
    bool MemWrite(std::uint64_t offset, const void* buffer, std::uint32_t length,
                  std::uint32_t accessSize);

    // ---- Video BIOS image and posting (graphics_device_vbios_*.cpp) ----
    // Sources of ReadROM and the checks of ValidateROM.
    enum ROMSource : std::uint8_t {
        kROMSourceDevice = 0x01,
        kROMSourceQXNM = 0x02,
        kROMSourceFile = 0x04,
        kROMSourceShadow = 0x08,
        kROMSourceVFCT = 0x10,
        kROMSourceAll = 0x1F,
    };
    enum ROMValidation : std::uint32_t {
        kValidateSignature = 0x001,
        kValidateZebSignature = 0x002,
        kValidateChecksum = 0x004,
        kValidateDeviceID = 0x008,
        kWarnDeviceID = 0x080,
        kImageFromMemory = 0x100,
        kValidateBusDevFn = 0x400,
        kWarnBusDevFn = 0x800,
        kValidateAll = 0x00F,
    };

    virtual std::uint32_t GetROMSize();
    // Reads the image from the first of the sources that gives one passing the checks; true at
    // once when a valid image is in the buffer.
    virtual bool ReadROM(std::uint8_t sources, std::uint32_t flags);
    // Reads the image from that one source with the checks of flags, passed to its reader as
    // they are, and keeps it as the device's image; when it fails the device has no valid image
    // until a later ReadROM reads one.
    bool ReadROMFrom(ROMSource source, std::uint32_t flags);
    virtual bool ValidateROM(std::uint32_t flags);
    virtual bool ReadVBIOSFromC000(std::uint32_t flags);
    // The family's own ROM device; the base has none.
    virtual bool ReadVBIOSFromROM(std::uint32_t flags);
    // The PCI configuration registers a family's ROM read saves, sets and restores around
    // ReadVBIOSThroughROMBar: the command register (memory, I/O and bus-master decode) and the
    // expansion-ROM BAR.
    static constexpr std::uint32_t kPCICommandRegister = 0x04;
    static constexpr std::uint16_t kPCICommandDecodeBits = 0x7;
    static constexpr std::uint32_t kPCIROMBarRegister = 0x30;
    // Reads 64 KB of the expansion ROM into the image, the family having switched its ROM on:
    // the ROM BAR is placed beside the register BAR (its address kept as the ROM base) and enabled,
    // the image read and validated with the flags; a failed read gives readFailure as an Error
    // line. The caller gives the BAR and the family's switches their values back.
    bool ReadVBIOSThroughROMBar(std::uint32_t flags, const char* readFailure);
    // Reads the image on the first call only; then answers whether a valid image is there.
    virtual bool IsROMImageAvailable();
    // The two numbers of the image's ISR record.
    virtual bool GetISRNumber(std::uint32_t* first, std::uint32_t* second);

    bool ReadVBIOSFromFile(std::uint32_t flags);
    bool ReadVBIOSFromQXNM(std::uint32_t flags);
    bool ReadVBIOSFromVFCT(std::uint32_t flags);
    // Debug lines of the first count bytes of the buffer, 16 to a line.
    void LogImageHead(std::int32_t count);
    // The image buffer when a valid image is available, else null.
    std::uint8_t* GetVBIOSImage();
    // The first 64 KB as raw bytes, or as 4,096 lines of 16 hexadecimal bytes.
    bool DumpROMImage(const char* fileName, bool text);
    // Runs the ASIC initialisation and speed-fan command tables with the image's default
    // clocks; the families call it for a chip that is not posted.
    bool PostVBIOS();
    // The image and reference-clock steps of initialisation: reads and validates the image
    // from every source and takes the reference clock from its firmware information.
    bool ReadImageAndReferenceClock();
    // ---- end of video BIOS image and posting ----

    // Dword index of the scratch register that records the ASIC initialisation; 0 for none.
    std::uint32_t GetStatusScratchRegister() const { return m_StatusScratchRegister; }
    // Where the last read through the ROM BAR placed the expansion ROM; 0 before one.
    std::uint32_t GetROMBaseAddress() const { return m_ROMBaseAddress; }
    bool IsROMReadFromFile() const { return m_bROMReadFromFile; }
    bool IsApertureMapped() const { return m_bApertureMapped; }
    // The mapped address of the register window (pravik::platform::Read32 reads it), 0 when
    // registers are reached through the I/O pair.
    std::uint64_t GetMappedRegisterWindow() const
    {
        return m_bApertureMapped ? m_RegisterWindow : 0;
    }

protected:
    // How a getter that builds its control on first use reports: the banner (none when
    // null) on the Debug stream before it builds, the error text and what() on the stream
    // when building throws.
    struct ControlCreation {
        ControlKind kind;
        const char* banner;
        LogStream (*errorStream)();
        const char* errorText;
    };
    // The wattmode clock control's, as the families that build one report it.
    static const ControlCreation kWattmodeClockCreation;

    // The getter scheme of the controls built on first use: the stored control when the kind
    // was tried before or a family stored one; otherwise build it once with make (which may
    // give null), keeping null when make throws. A later call never tries again.
    template <class Control, class Make>
    Control* CreateControlOnce(std::unique_ptr<Control>& slot, const ControlCreation& creation,
                               Make make)
    {
        if (!BeginControlCreation(creation, slot != nullptr)) {
            return slot.get();
        }
        try {
            slot = make();
        } catch (const std::exception& error) {
            slot.reset();
            ReportControlCreationError(creation, error);
        }
        return slot.get();
    }

    // One control of a family's construction order: slot = make(). A std::exception empties the
    // slot and leaves its what() on the Debug stream; any other exception empties the slot and
    // goes on to the caller.
    template <class Control, class Make>
    void BuildControl(std::unique_ptr<Control>& slot, Make make)
    {
        try {
            slot = make();
        } catch (const std::exception& error) {
            slot.reset();
            LogBuildFailure(error.what());
        } catch (...) {
            slot.reset();
            throw;
        }
    }
    // The same where every exception empties the slot and leaves failureText on the Debug
    // stream (no line when null).
    template <class Control, class Make>
    void BuildControl(std::unique_ptr<Control>& slot, Make make, const char* failureText)
    {
        try {
            slot = make();
        } catch (...) {
            slot.reset();
            LogBuildFailure(failureText);
        }
    }
    // BuildControl of a control class built from the device alone.
    template <class Built, class Control>
    void BuildControlOf(std::unique_ptr<Control>& slot)
    {
        BuildControl(slot, [this] { return std::make_unique<Built>(this); });
    }
    // Runs a family's construction order: a std::exception that escapes it leaves its what() on
    // the Debug stream, any other exception fatalText; the steps after it are skipped.
    void RunConstructionOrder(const std::function<void()>& steps, const char* fatalText);

    // The reference clock of the image's firmware information (10 kHz units); none without an
    // image or that table.
    std::optional<std::uint32_t> ReferenceClockOfImage();
    // Keeps clock as the reference clock, the default with its Error line for 0; then the Debug
    // line "Reference Clock = " with the clock kept.
    void TakeReferenceClock(std::uint32_t clock, const ReferenceClockDefault& fallback);

    // Keeps the family's power-state table when its Initialize imports the video BIOS table,
    // and adds the table's VDDCs to the device's VDDC list; false (no table kept) otherwise.
    bool StoreWattmodeTable(std::unique_ptr<CWattmodeTable> table);

    // Byte offsets of the index/data pair through which registers past the window are reached.
    static constexpr std::uint32_t kMMIndexOffset = 0;
    static constexpr std::uint32_t kMMDataOffset = 4;
    // The I/O index/data pair, as port offsets from the I/O base.
    static constexpr std::uint16_t kIOIndexPort = 0;
    static constexpr std::uint16_t kIODataPort = 4;
    static constexpr std::uint32_t kDefaultRegisterWindowSize = 0x10000;

    bool m_bApertureMapped = false;
    // Mapped address of the register window and the handle of its mapping.
    std::uint64_t m_RegisterWindow = 0;
    std::uint32_t m_RegisterWindowHandle = 0;
    // Bytes of the register aperture the window maps: registers below this byte offset are
    // reached directly, the others through the index/data pair. A family whose register BAR
    // is larger sets its size before the aperture is mapped.
    std::uint32_t m_RegisterWindowSize = kDefaultRegisterWindowSize;
    std::uint32_t m_FrameBufferWindowSize = kFrameBufferWindowSize;
    std::uint32_t m_StatusScratchRegister = 0;
    std::uint32_t m_ROMBaseAddress = 0;
    bool m_bROMImageReadAttempted = false;
    bool m_bROMImageValid = false;
    bool m_bROMReadFromFile = false;

    std::unique_ptr<CClockControl> m_pClockControl;
    std::unique_ptr<CClockControl> m_pWattmodeClockControl;
    std::unique_ptr<CVoltageControl> m_pVoltageControl;
    std::unique_ptr<CVoltageControl> m_pWattmodeVoltageControl;
    std::unique_ptr<CThermalControl> m_pThermalControl;
    std::unique_ptr<CCurrentControl> m_pCurrentControl;
    std::unique_ptr<CI2CControl> m_pI2CControl;
    std::unique_ptr<CQVXPLLControl> m_pQVXPLLControl;
    std::unique_ptr<CWattmodeControl> m_pWattmodeControl;
    std::unique_ptr<CMcControl> m_pMCControl;
    std::unique_ptr<CRomControl> m_pRomControl;
    std::unique_ptr<CPCIEControl> m_pPCIEControl;
    std::unique_ptr<CDisplayControl> m_pDisplayControl;
    std::unique_ptr<CQVXControl> m_pQVXControl;
    std::unique_ptr<CQVNControl> m_pQVNControl;
    std::unique_ptr<CVoltageControl> m_pVIDVoltageControl;
    std::unique_ptr<CVIPControl> m_pVIPControl;
    std::unique_ptr<CClockObservationControl> m_pClockObservationControl;
    std::unique_ptr<CBoardIDControl> m_pBoardIDControl;
    std::unique_ptr<CEfuseControl> m_pEfuseControl;
    std::unique_ptr<CHWIDControl> m_pHWIDControl;
    std::unique_ptr<CResetControl> m_pResetControl;
    std::unique_ptr<CDCCounterControl> m_pDCCounterControl;
    std::unique_ptr<CSIDControl> m_pSIDControl;
    std::unique_ptr<CEDCControl> m_pEDCControl;
    std::unique_ptr<CGenericI2CFlashControl> m_pI2CFlashControl;
    std::unique_ptr<CSMCControl> m_pSMCControl;
    std::unique_ptr<CBacoControl> m_pBacoControl;
    std::unique_ptr<CGNBDPMControl> m_pGNBDPMControl;
    std::unique_ptr<CRegCaptureControl> m_pRegCaptureControl;
    std::unique_ptr<CROCaptureControl> m_pROCaptureControl;
    std::unique_ptr<CWattmodeTable> m_pWattmodeTable;
    std::unique_ptr<CPowerManagementControl> m_pPowerManagementControl;
    std::unique_ptr<CQVXPLLControl> m_pQVNPLLControl;
    std::unique_ptr<CNexilControl> m_pNexilControl;
    std::unique_ptr<CVTMMControl> m_pVTMMControl;
    std::unique_ptr<CSDMAControl> m_pSDMAControl;
    std::array<bool, kControlKindCount> m_ControlFirstUse{};

private:
    // True when the getter is to build its control now (logs the banner and sets the mark).
    bool BeginControlCreation(const ControlCreation& creation, bool stored);
    void ReportControlCreationError(const ControlCreation& creation, const std::exception& error);
    // A Debug line of the text; none for null.
    static void LogBuildFailure(const char* text);
    bool RegisterDirectlyReachable(std::uint32_t offset) const;
    // Checks the frame-buffer range, maps it, moves one unit with moveUnit(mapped address,
    // byte position) for every whole unit and unmaps it; false with caller's log lines.
    bool AccessFrameBuffer(const char* caller, std::uint64_t offset, std::uint32_t length,
                           std::uint32_t accessSize,
                           const std::function<void(std::uint64_t, std::uint32_t)>& moveUnit);
};
