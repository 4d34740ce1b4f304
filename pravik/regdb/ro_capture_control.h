#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pravik/device/controls/device_control.h"
#include "pravik/platform/files.h"

// The ring-oscillator capture of a Morvane device: the ROS types and RO instances of two CSV
// definition files, a configuration and an enable count per ROS type, one readout of all
// oscillators of a type through the chip's test-access (JTAG) registers cut into one 50-bit
// count per tile, and one CSV log per enabled type with clocks, voltages, current and
// temperatures beside the counts. Its sources are the files of ro_capture/. A family's own
// capture derives from it and gives its log layout (ChipLayout) to the protected constructor.
class CROCaptureControl : public CDeviceControl {
public:
    static constexpr const char* kROSTypeFile = "morvane_ROS_INSTANCES.csv";
    static constexpr const char* kROInstanceFile = "morvane_RO_LIST.csv";

    // A ROS type of the definition file.
    struct ROSType {
        std::int32_t id = 0;
        std::string name;
        bool enabled = false;
        std::unique_ptr<pravik::platform::OutputFile> log;
        std::uint32_t en_count = 25;
        std::uint32_t config_id = 0;
        std::uint32_t en_count_min = 2;
        std::uint32_t en_count_max = 2047;
    };

    // A ring oscillator, named after the tile whose count it is.
    struct ROInstance {
        std::int32_t id = 0;
        std::string name;
        double x = 0.0;
        double y = 0.0;
        std::uint32_t bitSize = 0;  // only where the file has the column
    };

    explicit CROCaptureControl(CGraphicsDevice* device);
    ~CROCaptureControl() override;

    // ---- Types, configurations and enable counts (ro_capture/ro_capture_control.cpp) ----
    virtual std::uint32_t GetROSTypeCount();
    virtual bool GetROSTypeInfo(std::uint32_t position, std::int32_t* id, std::string& name);
    // These two look at the position alone, without the definitions.
    virtual bool GetROSInstanceConfigCount(std::uint32_t position, std::uint32_t* count);
    virtual bool GetROSInstanceConfigName(std::uint32_t position, std::uint32_t configId,
                                          std::string& name);
    virtual bool GetROSInstanceConfig(std::uint32_t position, std::uint32_t* configId,
                                      std::uint32_t* derived);
    virtual bool SetROSInstanceConfig(std::uint32_t position, std::uint32_t configId);
    virtual bool GetROSInstanceEnableCount(std::uint32_t position, std::uint32_t* enCount,
                                           std::uint32_t* minimum, std::uint32_t* maximum);
    virtual bool SetROSInstanceEnableCount(std::uint32_t position, std::uint32_t enCount);
    virtual bool EnableROSType(std::uint32_t position, bool enabled);
    virtual bool SetOutputDirectory(const std::string& directory);

    // ---- Logs and single readouts (ro_capture/ro_capture_logs.cpp) ----
    // One CSV per enabled type, with its header; false when a file cannot be opened or its
    // name (from the definition file) would leave the output directory.
    virtual bool LogReset();
    virtual bool LogFlush();
    virtual bool LogClose();
    // One record per enabled type; a type whose DPM state changed during its readout gets none.
    virtual bool LogUpdate(const std::string& realTime);
    // Raw counts instead of frequencies.
    virtual void CaptureFormat(bool raw);
    virtual std::uint32_t GetROSInstanceCount();
    virtual bool GetROInstanceInfo(std::uint32_t index, std::int32_t* id, std::string& name,
                                   double* x, double* y);
    // One readout of the type for the single values.
    virtual bool UpdateROInstanceData(std::uint32_t position);
    // The instance's count, or its frequency in MHz once a readout gave the enable time.
    virtual bool GetROInstanceData(std::uint32_t index, bool raw, double* value);

    // ---- Definitions (ro_capture/ro_capture_definitions.cpp) ----
    virtual bool LoadROSTypeDefiniton(const std::string& fileName);
    virtual bool LoadROInstanceDefinition(const std::string& fileName);
    // Loads both files on the first call; true from then on, whether they loaded or not.
    virtual bool Initialize();

    // ---- Readout (ro_capture/ro_capture_readout.cpp) ----
    // The low 32 bits of the tile's count (0 for a tile the last readout did not give).
    virtual bool GetTileValue(const std::string& name, std::uint32_t* value);
    virtual bool PrepareForRODataRead(std::int32_t id, std::uint32_t configId,
                                      std::uint32_t enCount);
    virtual bool ReadROData();
    virtual void PollForJTAGDone();
    virtual void WriteJTAG(std::uint32_t first, std::uint32_t second);
    virtual std::uint32_t ReadJTAG();
    virtual void MapBitsToTiles();

    // Appends bits bit_start to bit_end of the word to the raw bit stream.
    void AddBits(std::uint32_t word, std::uint32_t bitStart, std::uint32_t bitEnd);
    // Stream bits bit_start to bit_end, bit_start as bit 0; 0 for a range beyond the stream or
    // of more than three words.
    std::uint64_t ReadBits(std::uint32_t bitStart, std::uint32_t bitEnd);

    // The directory of the two definition files (with or without a trailing '/'); the
    // working directory when empty, as it is at first.
    void SetDefinitionDirectory(const std::string& directory) { m_definitionDirectory = directory; }

protected:
    // What a family's capture changes in the logs and the RO instance file.
    struct ChipLayout {
        const char* owner;  // class name in the lines of the logs, the readout and the RO list
        const char* temperatureColumns;
        std::span<const std::uint32_t> sensors;  // one column each, in the header's order
        // Engine clocks the rings run beyond the enable count, in the enable time of a count.
        std::uint32_t enableCountExtra;
        // The RO instance file's fifth column gives the instance's bits in the stream; only
        // instances of more than one bit are listed.
        bool instanceBitSizes;
        // Every separator of a definition line ends a field, so that two in a row give an
        // empty one.
        bool emptyFields;
    };

    CROCaptureControl(CGraphicsDevice* device, const ChipLayout& layout);

    // Initialize with the files and the class name of the chip's lines.
    bool InitializeFrom(const char* owner, const char* rosTypeFile, const char* roInstanceFile);
    std::string DefinitionPath(const char* fileName) const;
    // The time one enable count of the type gives its rings, in microseconds.
    double EnableTime(const ROSType& type, std::uint32_t engineClock) const;

    std::vector<ROSType> m_rosTypes;
    std::vector<ROInstance> m_roInstances;
    std::map<std::string, std::uint64_t> m_tileMap;
    std::uint32_t m_rawBitCount = 0;
    std::vector<std::uint32_t> m_vRORawData;

private:
    // A loaded type's position, or false with the operation's out-of-range line.
    bool CheckTypePosition(std::uint32_t position, const char* operation);
    // The same for a position of the configuration table.
    bool CheckConfiguredPosition(std::uint32_t position, const char* operation);
    // The engine and memory clocks (10 kHz units), 100 MHz each when they cannot be read.
    void ReadClocks(std::uint32_t& engineClock, std::uint32_t& memoryClock,
                    const std::string& failure);
    // The output file of the type; empty for a name that is no plain file name.
    std::string LogPathOf(const ROSType& type) const;
    // What a log record tells beside the counts, read before the readout.
    struct Conditions {
        double vddc = 0.0;
        double vddci = 0.0;
        double current = 0.0;
        std::vector<long> temperatures;  // the layout's sensors, whole degrees
    };
    Conditions ReadConditions();
    // One definition line into its list; false (after appending what it could) when it was
    // not whole.
    bool AddROSType(const std::vector<std::string>& fields);
    bool AddROInstance(const std::vector<std::string>& fields);
    void ClearROSTypes();
    void ClearROInstances();
    // A definition file's loader: its name in log lines and what it does with its list.
    struct DefinitionFile {
        const char* owner;
        bool emptyFields;
        const char* loader;
        const char* lineName;
        void (CROCaptureControl::*clear)();
        bool (CROCaptureControl::*add)(const std::vector<std::string>&);
    };
    bool LoadDefinitions(const std::string& fileName, const DefinitionFile& file);

    ChipLayout m_layout;
    std::vector<std::uint32_t> m_roInstanceOrder;
    bool m_initialized = false;
    bool m_frequencyFormat = true;
    double m_tRosen = 0.0;
    std::uint32_t m_recordIndex = 0;
    std::string m_outputDirectory;
    std::string m_definitionDirectory;
};
