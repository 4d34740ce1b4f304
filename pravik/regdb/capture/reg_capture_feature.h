#pragma once

#include <cstdint>
#include <string>
#include <vector>

// FeatureType: what a golden feature says about its items per DPM level.
enum FeatureType : std::uint32_t {
    kFeatureEnabled = 0,  // all comparisons hold
    kFeatureAverage = 1,  // the sum of the item values, averaged
    kFeatureValue = 2,    // the sum of the item values, watched for changes
    kFeatureUnknown = 3,
};

// One item named by a golden expression, with its value in the sample being evaluated.
struct FeatureItemDef {
    std::uint32_t id = 0;     // 0 register, 1 registry, 2 to 14 GPU information
    std::uint32_t space = 0;  // register: space kind; registry: registry id
    std::uint32_t offset = 0;
    std::uint32_t fieldStart = 0;
    std::uint32_t fieldEnd = 0;
    std::string name;
    std::uint32_t value = 0;
    bool valid = false;
};

// Comparison operators of a feature expression.
enum FeatureOperator : std::uint32_t {
    kOperatorEqual = 0,
    kOperatorNotEqual = 1,
    kOperatorNone = 2,
};

struct FeatureExpression {
    FeatureItemDef* item = nullptr;  // owned by the control's golden item list
    std::uint32_t op = kOperatorNone;
    std::uint32_t ref_val = 0;
    bool result = false;
};

// The result of a feature at one DPM level.
struct DpmLevelResult {
    static constexpr std::uint32_t kAllMatched = 0;
    static constexpr std::uint32_t kNoneMatched = 1;
    static constexpr std::uint32_t kSomeMatched = 2;
    static constexpr std::uint32_t kUnknown = 3;

    std::uint32_t status = kUnknown;  // ENABLED features
    std::uint64_t accumulator = 0;    // AVERAGE: sum of the sums; VALUE: the first sum
    std::uint32_t count = 0;          // samples applied
    std::uint32_t changeCount = 0;    // VALUE: samples whose sum differed from the first
    bool valid = false;               // AVERAGE and VALUE: no value was missing
};

// A feature of a golden file: its expressions over capture items and its results per DPM
// level, which every replayed sample updates.
class CRegCaptureFeature {
public:
    CRegCaptureFeature(std::string name, std::uint32_t type, std::uint32_t dpmLevels);

    // Folds the items' current values into the result of the level; false for a level beyond
    // the feature's or an operator the type does not allow.
    bool ApplyVals(std::uint32_t level);
    // One fresh result per level; the full count stays.
    void ResetResults();

    void AddExpression(const FeatureExpression& expression) { m_expressions.push_back(expression); }

    const std::vector<FeatureExpression>& Expressions() const { return m_expressions; }
    const std::string& Name() const { return m_name; }
    std::uint32_t Type() const { return m_type; }
    std::uint32_t DpmLevels() const { return m_dpmLevels; }
    std::uint32_t FullCount() const { return m_fullCount; }
    const std::vector<DpmLevelResult>& Results() const { return m_results; }

private:
    // What the items' current values give in one sample.
    struct SampleOutcome {
        bool incomplete = false;  // a value was missing
        bool all = true;          // every expression's result holds
        std::uint64_t sum = 0;    // the sum of the values
    };

    // Sets each expression's result; false for a missing comparison in an ENABLED feature.
    bool Evaluate(SampleOutcome& outcome);
    // Folds the outcome into the level's result; false for an unknown type.
    bool Fold(const SampleOutcome& outcome, DpmLevelResult& result) const;

    std::vector<FeatureExpression> m_expressions;
    std::string m_name;
    std::uint32_t m_type;
    std::uint32_t m_dpmLevels;
    std::uint32_t m_fullCount = 0;
    std::vector<DpmLevelResult> m_results;
};
