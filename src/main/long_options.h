#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orfzelk {

// The unattended forms of the tools, chosen by long options. The arguments (without the program
// name) are read this way:
// - Only when the first argument begins with "--" are they long options at all; otherwise the
//   letter rules of the first argument choose the tool as ever (command none), and nothing else
//   is looked at.
// - Every argument that begins with "--" is then an option, spelt exactly as below: lower case,
//   no abbreviations, and no "=value". It never goes through the letter rules.
// - Every other argument is an operand, wherever it stands: an area tag of --add and --remove,
//   a TAG=N pair of --limit. Operands are kept as given, in order and with repeats, for the tool
//   to check. No area tag begins with a dash, so there is no "--" that ends the options.
// - Exactly one command: --help, --version, --yes, --add, --remove, --limit, --list, --scan,
//   --check, --sync or --request. Given again it adds its operands; two different ones are an
//   error. --dry-run goes with --yes, --add, --remove, --limit, --sync and --request, and so do
//   --quiet, --log FILE and --wait SECONDS, whose value is the next argument ("-" for --log turns
//   the log off; SECONDS is 1 to 5 digits). --check takes --quiet alone.
// - --add, --remove, --limit and --request need at least one operand; the others take none. No
//   operand is empty. A pair splits at its last "=": the tag before it is not empty, N is 1 to 4
//   digits. A command of --request is "+TAG" or "-TAG", the tag not empty.
// Whatever is wrong gives the command invalid and one line that says what; nothing runs then.
enum class LongCommand {
    none,
    invalid,
    help,
    version,
    yes,
    add,
    remove,
    limit,
    list,
    scan,
    check,
    sync,
    request
};

// The static limit that --limit sets, as the limit editor takes it: at most this many digits.
inline constexpr std::size_t kMaxLimitDigits = 4;

struct AreaLimit {
    std::string tag;
    std::string limit;  // 1 to kMaxLimitDigits digits, as given

    bool operator==(const AreaLimit&) const = default;
};

// The longest wait for a held run lock that --wait takes: at most this many digits of seconds.
inline constexpr std::size_t kMaxWaitDigits = 5;

struct LongOptions {
    LongCommand command = LongCommand::none;
    bool dryRun = false;
    bool quiet = false;                   // --quiet: nothing printed unless a change or failure
    std::optional<std::string> logFile;   // --log FILE
    std::optional<unsigned> waitSeconds;  // --wait SECONDS
    std::vector<std::string> tags;        // --add, --remove; the commands of --request
    std::vector<AreaLimit> limits;        // --limit
    std::string error;                    // invalid: what is wrong, one line without line end

    bool operator==(const LongOptions&) const = default;
};

LongOptions parseLongOptions(const std::vector<std::string>& arguments);

// What --version prints: "ORFZELK 1.46" and a line end.
std::string versionLine();

// The forms of the command line, for standard error after a wrong one.
inline constexpr std::string_view kUsageText =
    "Usage: ORFZELK [-a | -l | -s | -x | -h]\n"
    "       ORFZELK --yes [OPTION...]\n"
    "       ORFZELK --add TAG... [OPTION...]\n"
    "       ORFZELK --remove TAG... [OPTION...]\n"
    "       ORFZELK --limit TAG=N... [OPTION...]\n"
    "       ORFZELK --list\n"
    "       ORFZELK --scan\n"
    "       ORFZELK --check [--quiet]\n"
    "       ORFZELK --sync [OPTION...]\n"
    "       ORFZELK --request +TAG|-TAG... [OPTION...]\n"
    "       ORFZELK --help | --version\n"
    "OPTION is --dry-run, --quiet, --log FILE (- for none) or --wait SECONDS.\n"
    "TAG is an area tag of Squish.Cfg in any letter case, N a limit of 1 to 4 digits.\n"
    "Environment: ORFZELK_DRIVE_X names the directory that stands for the drive X:\n"
    "of the DOS paths in the control files, as ORFZELK_DRIVE_C for C:; without it\n"
    "the drive is the root directory (on Windows, the drive itself).\n";

// What standard error gets for an invalid command line: the error as one line, then the usage.
std::string invalidOptionsText(std::string_view error);

}  // namespace orfzelk
