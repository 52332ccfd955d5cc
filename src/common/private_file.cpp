/*
 * Masks off the file type bits and pads to four octal digits: 0100644 gives "0644".
 */
#include "common/private_file.h"

#include "common/text.h"

namespace orfzelk {

std::string modeText(unsigned mode) {
    return formatText("%04o", mode & 07777u);
}

}  // namespace orfzelk
