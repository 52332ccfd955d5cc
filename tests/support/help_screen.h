#pragma once

#include <string>

namespace orfzelk::testing {

// The help screen of -h and -?, up to the key it waits for.
inline const std::string kHelpScreen =
    "\n"
    "ORFZELK is a conglomeration of 5 separate programs .. They are:\n"
    "\n"
    "ORFZELK  - invoked by command line syntax  ORFZELK (no switches)\n"
    "           Scans a file named BAD.SQD for *AREA* names and adds them to\n"
    "           the MAIL.BAT and SQUISH/MSGED configuration files.\n"
    "\n"
    "QZELK    - invoked by command line syntax ORFZELK -x\n"
    "           Choose areas to delete from configuration files.\n"
    "\n"
    "PUTZELK  - invoked by command line syntax ORFZELK -a\n"
    "           Prompts user for official area name(s) to be added to configs.\n"
    "\n"
    "SHOWZELK - invoked by command line syntax ORFZELK -l (letter L)\n"
    "           Scans Squish.Cfg and displays each 'echo' message area\n"
    "\n"
    "TRIMZELK - invoked by command line syntax  ORFZELK -s\n"
    "           Prompts user for maximum # of messages per area\n"
    "\n"
    "Press a key to continue .. ";

}  // namespace orfzelk::testing
