#include "pravik/regdb/capture/reg_capture_feature.h"

#include <utility>

#include "pravik/base/log_streams.h"

CRegCaptureFeature::CRegCaptureFeature(std::string name, std::uint32_t type,
                                       std::uint32_t dpmLevels)
    : m_name(std::move(name)), m_type(type), m_dpmLevels(dpmLevels)
{
    ResetResults();
}

void CRegCaptureFeature::ResetResults()
{
    m_results.assign(m_dpmLevels, DpmLevelResult{});
}

bool CRegCaptureFeature::Evaluate(SampleOutcome& outcome)
{
    for (FeatureExpression& expression : m_expressions) {
        const FeatureItemDef& item = *expression.item;
        if (expression.op == kOperatorEqual) {
            expression.result = item.value == expression.ref_val;
        } else if (expression.op == kOperatorNotEqual) {
            expression.result = item.value != expression.ref_val;
        } else if (m_type == kFeatureEnabled) {
            Error() << "CRegCaptureFeature::ApplyVals() : invalid OP for item : " << item.name
                    << ", op = " << std::dec << expression.op << std::endl;
            return false;
        } else {
            expression.result = true;
        }
        outcome.incomplete = outcome.incomplete || !item.valid;
        outcome.all = outcome.all && expression.result;
        outcome.sum += item.value;
    }
    return true;
}

bool CRegCaptureFeature::Fold(const SampleOutcome& outcome, DpmLevelResult& result) const
{
    const bool first = result.count == 0;
    switch (m_type) {
        case kFeatureEnabled:
            if (first || outcome.incomplete) {
                result.status = outcome.incomplete ? DpmLevelResult::kUnknown
                                                   : (outcome.all ? DpmLevelResult::kAllMatched
                                                                  : DpmLevelResult::kNoneMatched);
            } else if ((result.status == DpmLevelResult::kAllMatched && !outcome.all) ||
                       (result.status == DpmLevelResult::kNoneMatched && outcome.all)) {
                result.status = DpmLevelResult::kSomeMatched;
            }
            return true;
        case kFeatureAverage:
            result.accumulator = first ? outcome.sum : result.accumulator + outcome.sum;
            break;
        case kFeatureValue:
            if (first) {
                result.accumulator = outcome.sum;
                result.changeCount = 0;
            } else if (outcome.sum != result.accumulator) {
                ++result.changeCount;
            }
            break;
        default:
            Error() << "CRegCaptureFeature::ApplyVals() : invalid FEATURE_TYPE = " << std::dec
                    << m_type << std::endl;
            return false;
    }
    result.valid = (first || result.valid) && !outcome.incomplete;
    return true;
}

bool CRegCaptureFeature::ApplyVals(std::uint32_t level)
{
    if (level >= m_dpmLevels) {
        Error() << "CRegCaptureFeature::ApplyVals() : dpm_state invalid!! dpm_state = " << std::dec
                << level << std::endl;
        return false;
    }
    SampleOutcome outcome;
    DpmLevelResult& result = m_results[level];
    if (!Evaluate(outcome) || !Fold(outcome, result)) {
        return false;
    }
    ++result.count;
    ++m_fullCount;
    return true;
}
