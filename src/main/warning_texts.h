#pragma once

#include <string_view>

namespace orfzelk {

// The notices shown when the operator declines an update.

// squish.cfg was not updated.
inline constexpr std::string_view kSquishCfgDeclined =
    "\n\nIt is important to update the SQUISH.CFG! Other functions are dependent on\n"
    "its contents. Your message base utilities are one of them. You will need to\n"
    "either run this function again or manually edit the configuration files ...";

// msged.cfg was not updated.
inline constexpr std::string_view kMsgedCfgDeclined =
    "\n\nIt is important to update the message base utility function. Failure to do\n"
    "so prohibits newly added areas from being seen by the maintenance features.\n";

// Neither configuration file was updated.
inline constexpr std::string_view kNoConfigurationUpdated =
    "\nNOTE:\n\nYour SQUISH and MSGED configuration files need to be updated with new message\n"
    "areas. Also The MAIL.BAT needs to be changed to \"see\" these new areas for it\n"
    "to be able to call maintenance functions on them.";

// After that note in the orphan dialogue: the messages of Bad.Sqd stay homeless.
inline constexpr std::string_view kBadSqdStaysUnplaced =
    "If you do not allow ORFZELK\n"
    "to do this, you should either delete the file named BAD.SQD or manually edit\n"
    "edit the above files so these messages can be properly placed..\n\n"
    "Press a key to continue ... ";

// Shown when the TOSS is offered, or the unattended run asks for it, while squish.cfg lacks that
// line: the tosser would leave the messages where they are. Two lines, each with its line end,
// and no empty line before them.
inline constexpr std::string_view kTossLeavesBadMessages =
    "NOTE: SQUISH.CFG has no TossBadMsgs line. The homeless messages stay in\n"
    "BAD.SQD unless the TOSS runs with the -u switch or SQUISH.CFG gets TossBadMsgs.\n";

}  // namespace orfzelk
