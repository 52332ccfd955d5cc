#pragma once

#include <string>

#include "main/site_config.h"

namespace orfzelk::testing {

// The values of a sample Vor.Cfg, which is read by line number.
struct VorCfgValues {
    std::string messageRoot = "C:\\FIDO";  // line 17
    std::string bossNode = "2:240/5853";   // line 25
    std::string osName = "DOS";            // line 47
    int lineCount = 48;
};

// A Vor.Cfg of `lineCount` DOS text lines with the values in their places (when the file reaches
// them); every other line is a comment that names its number.
inline std::string vorCfg(const VorCfgValues& values = {}) {
    std::string text;
    for (int line = 1; line <= values.lineCount; ++line) {
        if (line == kMessagePathLine) {
            text += values.messageRoot;
        } else if (line == kBossNodeLine) {
            text += values.bossNode;
        } else if (line == kOsNameLine) {
            text += values.osName;
        } else {
            text += "; line " + std::to_string(line);
        }
        text += "\r\n";
    }
    return text;
}

}  // namespace orfzelk::testing
