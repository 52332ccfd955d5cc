#pragma once

#include <string_view>

#include "common/session.h"

namespace orfzelk {

// The three questions of both adding dialogues, in their fixed order: squish.cfg, msged.cfg,
// mail.bat. Each Y runs its writer; only the first two count in session.updateCount, each when
// its file was updated, and a declined one prints its warning.
struct UpdateQuestions {
    std::string_view squishCfg;
    std::string_view msgedCfg;
    std::string_view mailBat;
};

void askControlFileUpdates(Session& session, const UpdateQuestions& questions);

}  // namespace orfzelk
