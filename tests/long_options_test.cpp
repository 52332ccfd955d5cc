#include "main/long_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orfzelk {
namespace {

// The parsed command in one line, so that a table row says all of it.
std::string describe(const LongOptions& options) {
    static constexpr const char* kNames[] = {"none",  "invalid", "help",   "version", "yes",
                                             "add",   "remove",  "limit",  "list",    "scan",
                                             "check", "sync",    "request"};
    std::string out = kNames[static_cast<int>(options.command)];
    if (options.dryRun)
        out += " dry";
    if (options.quiet)
        out += " quiet";
    if (options.logFile)
        out += " log:" + *options.logFile;
    if (options.waitSeconds)
        out += " wait:" + std::to_string(*options.waitSeconds);
    for (const std::string& tag : options.tags)
        out += " " + tag;
    for (const AreaLimit& limit : options.limits)
        out += " " + limit.tag + ":" + limit.limit;
    if (!options.error.empty())
        out += ": " + options.error;
    return out;
}

TEST(long_options_test, commands_and_their_operands) {
    const struct {
        std::vector<std::string> arguments;
        const char* parsed;
    } cases[] = {
        // The letter rules keep everything whose first argument is no long option.
        {{}, "none"},
        {{"-a"}, "none"},
        {{"/x", "--yes"}, "none"},
        {{"-", "--help"}, "none"},
        {{"help"}, "none"},
        {{"--help"}, "help"},
        {{"--version"}, "version"},
        {{"--yes"}, "yes"},
        {{"--list"}, "list"},
        {{"--yes", "--dry-run"}, "yes dry"},
        {{"--dry-run", "--yes", "--dry-run"}, "yes dry"},
        {{"--add", "fido.test", "NET.SYSOP"}, "add fido.test NET.SYSOP"},
        {{"--add", "A", "--dry-run", "B"}, "add dry A B"},
        {{"--dry-run", "A", "--remove", "B"}, "remove dry A B"},
        {{"--add", "A", "--add", "A"}, "add A A"},
        {{"--remove", "-a"}, "remove -a"},
        {{"--limit", "LOCAL=200", "net.sysop=0050"}, "limit LOCAL:200 net.sysop:0050"},
        {{"--limit", "A=B=9", "--dry-run"}, "limit dry A=B:9"},
        {{"--limit", "A=1", "B=9999"}, "limit A:1 B:9999"},
        {{"--request", "+RU.LINUX", "-fido.test", "--dry-run"}, "request dry +RU.LINUX -fido.test"},
        {{"--request", "-A", "--request", "-A"}, "request -A -A"},
        // The value of --log and --wait is the next argument, whatever it looks like.
        {{"--yes", "--quiet", "--log", "night.log", "--wait", "30"},
         "yes quiet log:night.log wait:30"},
        {{"--quiet", "--remove", "A", "--log", "-"}, "remove quiet log:- A"},
        {{"--add", "A", "--log", "--quiet"}, "add log:--quiet A"},
        {{"--limit", "A=5", "--wait", "00007", "--dry-run"}, "limit dry wait:7 A:5"},
        {{"--check"}, "check"},
        {{"--quiet", "--check"}, "check quiet"},
        {{"--sync", "--dry-run"}, "sync dry"},
        {{"--sync", "--quiet", "--log", "-", "--wait", "5"}, "sync quiet log:- wait:5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(parseLongOptions(c.arguments)), c.parsed) << c.parsed;
}

TEST(long_options_test, faults_give_one_line_and_no_command) {
    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } cases[] = {
        {{"--frob"}, "unknown option --frob"},
        {{"--request"}, "--request needs at least one +TAG or -TAG command"},
        {{"--request", "A"}, "A: --request takes +TAG or -TAG"},
        {{"--request", "+"}, "+: --request takes +TAG or -TAG"},
        {{"--request", "+A", "-"}, "-: --request takes +TAG or -TAG"},
        {{"--request=+A"},
         "--request takes each +TAG or -TAG command as an argument of its own, not after \"=\""},
        {{"--"}, "unknown option --"},
        {{"--YES"}, "unknown option --YES"},
        {{"--ye"}, "unknown option --ye"},
        {{"--yes", "--frob=\x1b[2J"}, "unknown option --frob=\\x1B[2J"},
        {{"--yes=1"}, "--yes takes no value"},
        {{"--dry-run=no", "--yes"}, "--dry-run takes no value"},
        {{"--add=A"}, "--add takes each area tag as an argument of its own, not after \"=\""},
        {{"--limit=A=5"},
         "--limit takes each TAG=N pair as an argument of its own, not after \"=\""},
        {{"--add", "A", "--remove", "B"}, "--add and --remove cannot be given together"},
        {{"--help", "--yes"}, "--help and --yes cannot be given together"},
        {{"--dry-run"},
         "--dry-run needs one of --yes, --add, --remove, --limit, --request and --sync"},
        {{"--dry-run", "A"},
         "--dry-run needs one of --yes, --add, --remove, --limit, --request and --sync"},
        {{"--quiet"},
         "--quiet needs one of --yes, --add, --remove, --limit, --request, --sync and --check"},
        {{"--check", "--dry-run"}, "--dry-run does not go with --check"},
        {{"--quiet", "--check", "--log", "x"}, "--log does not go with --check"},
        {{"--check", "--sync"}, "--check and --sync cannot be given together"},
        {{"--check", "LOCAL"}, "--check takes no arguments, not LOCAL"},
        {{"--list", "--dry-run"}, "--dry-run does not go with --list"},
        {{"--dry-run", "--version"}, "--dry-run does not go with --version"},
        {{"--yes", "LOCAL"}, "--yes takes no arguments, not LOCAL"},
        {{"--list", "a b"}, "--list takes no arguments, not a\\x20b"},
        {{"--add"}, "--add needs at least one area tag"},
        {{"--dry-run", "--remove"}, "--remove needs at least one area tag"},
        {{"--limit"}, "--limit needs at least one TAG=N pair"},
        {{"--add", "A", ""}, "an empty argument is no area tag"},
        {{"--limit", "A=1", "LOCAL"}, "LOCAL: --limit needs TAG=N"},
        {{"--limit", "=5"}, "=5: the area tag before \"=\" is missing"},
        {{"--limit", "A="}, "A=: the limit after \"=\" must be 1 to 4 digits"},
        {{"--limit", "A=12345"}, "A=12345: the limit after \"=\" must be 1 to 4 digits"},
        {{"--limit", "A=-5"}, "A=-5: the limit after \"=\" must be 1 to 4 digits"},
        {{"--limit", "A=5x"}, "A=5x: the limit after \"=\" must be 1 to 4 digits"},
        {{"--limit", "A=5=6x"}, "A=5=6x: the limit after \"=\" must be 1 to 4 digits"},
        {{"--yes", "--log"}, "--log needs a value"},
        {{"--yes", "--wait", ""}, "--wait needs a value"},
        {{"--yes", "--wait", "1m"}, "--wait takes the seconds to wait, 1 to 5 digits, not 1m"},
        {{"--yes", "--wait", "123456"},
         "--wait takes the seconds to wait, 1 to 5 digits, not 123456"},
        {{"--yes", "--log=x"}, "--log takes its value as the next argument, not after \"=\""},
        {{"--quiet", "--list"}, "--quiet does not go with --list"},
        {{"--log", "x", "--version"}, "--log does not go with --version"},
        {{"--wait", "5"},
         "--wait needs one of --yes, --add, --remove, --limit, --request and --sync"},
    };
    for (const auto& c : cases) {
        const LongOptions options = parseLongOptions(c.arguments);
        EXPECT_EQ(describe(options), std::string("invalid: ") + c.error) << c.error;
        EXPECT_FALSE(options.dryRun) << c.error;
    }
}

TEST(long_options_test, texts_for_version_and_a_wrong_command_line) {
    EXPECT_EQ(versionLine(), "ORFZELK 1.46\n");
    // The fault comes first, on a line of its own, and the usage text follows it.
    EXPECT_EQ(invalidOptionsText("unknown option --frob"),
              "ORFZELK: unknown option --frob\n" + std::string(kUsageText));
}

}  // namespace
}  // namespace orfzelk
