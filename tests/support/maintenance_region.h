#pragma once

#include <string>
#include <string_view>

#include "support/temp_dir.h"

namespace orfzelk::testing {

// The maintenance region of mail.bat as the rewrite must make it, written out once in
// tests/golden/maintenance_region/<name>.bat: DOS text, byte for byte. The names say the message
// bases listed; "mail_" regions have the message path C:\MAIL\Msg, the others C:\FIDO\Msg.
inline std::string maintenanceRegion(std::string_view name) {
    return readFileOrMissing(std::string(ORFZELK_SOURCE_DIR) + "/tests/golden/maintenance_region/" +
                             std::string(name) + ".bat");
}

}  // namespace orfzelk::testing
