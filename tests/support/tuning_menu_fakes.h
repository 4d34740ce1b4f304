#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/shared/mc/mc_tuning_menu.h"

namespace pravik::test {

// The tuning menu's seams for tests: the console input gives the answers in turn (false once
// they are used up) and the runner records each argument vector instead of starting a program.
struct RecordedTuningMenu {
    std::vector<std::int32_t> answers;
    std::vector<std::vector<std::string>> runs;

    pravik::mc::TuningMenuSeams Seams()
    {
        return {[this](bool, std::int32_t* value) {
                    if (answers.empty()) {
                        return false;
                    }
                    *value = answers.front();
                    answers.erase(answers.begin());
                    return true;
                },
                [this](const std::vector<std::string>& arguments) {
                    runs.push_back(arguments);
                    return 0;
                }};
    }
};

}  // namespace pravik::test
