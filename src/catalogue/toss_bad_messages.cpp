#include "catalogue/toss_bad_messages.h"

#include <string>

#include "common/point_files.h"
#include "common/text.h"

namespace orfzelk {

bool isKeywordLine(std::string_view line, std::string_view keyword) {
    // A last line may end in a bare CR, which ends the keyword as a blank does.
    return !keyword.empty() && equalsIgnoreCase(upToControlByte(firstWord(line)), keyword);
}

bool holdsTossBadMsgs(const LineList& lines) {
    for (const Line& line : lines) {
        if (isKeywordLine(line.text, kTossBadMsgsKeyword))
            return true;
    }
    return false;
}

}  // namespace orfzelk
