#pragma once

#include "common/control_file.h"
#include "common/files.h"
#include "common/run_values.h"

namespace orfzelk {

// Each drops the lines of the chosen areas (rows of the listed table) from its file, behind a
// backup; a file that would stay as it is is not written. The squish.cfg pass changes nothing
// when the EchoArea lines are no longer those that were listed (`listingStale`): then no other
// file may change either. The areas of a changed file are the paths whose lines left it (from
// msged.cfg also when it stayed as it was: those that a line named).
FileUpdate removeAreasFromSquishCfg(FileSystem& files, const EchoAreaTable& table,
                                    const ChosenAreas& chosen);
FileUpdate removeAreasFromMsgedCfg(FileSystem& files, const EchoAreaTable& table,
                                   const ChosenAreas& chosen);
FileUpdate removeAreasFromMailBat(FileSystem& files, const EchoAreaTable& table,
                                  const ChosenAreas& chosen);

}  // namespace orfzelk
