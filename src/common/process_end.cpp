/*
 * Ends a run by throwing, so destructors run during unwinding.
 */
#include "common/process_end.h"

namespace orfzelk {

void endProcess(int exitCode) {
    throw ProcessEnd{exitCode};
}

}  // namespace orfzelk
