/*
 * Turns a command line that starts with a long option into one LongOptions, or into the command
 * invalid with a one-line reason. A first pass over the arguments sorts them into command,
 * modifiers and operands; then the combination is checked against the command's row in kCommands,
 * and last the operands are checked one by one and stored. The first fault met ends the parse, so
 * the order of the checks decides which message the operator sees.
 */
#include "main/long_options.h"

#include <optional>

#include "common/area_name.h"
#include "common/version.h"

namespace orfzelk {
namespace {

constexpr std::string_view kOptionStart = "--";
constexpr std::string_view kDryRun = "--dry-run";
constexpr std::string_view kQuiet = "--quiet";
constexpr std::string_view kLog = "--log";
constexpr std::string_view kWait = "--wait";

// The options that go with a command that may change files, --dry-run among them.
bool isModifier(std::string_view name) {
    return name == kDryRun || name == kQuiet || name == kLog || name == kWait;
}

// Empty text is refused, and the bound on the length is what lets a caller convert the digits
// without overflow.
bool isDigits(std::string_view text, std::size_t most) {
    if (text.empty() || text.size() > most)
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

struct CommandOption {
    std::string_view name;
    LongCommand command;
    std::string_view operands;  // what its operands are, for the messages; empty: it takes none
    bool withDryRun;  // and every other option that goes with a command that may change files
    bool withQuiet = false;  // --quiet alone
};

// The parser takes its rules for operands and modifiers from these rows. The message for a missing
// command names the commands by hand, as the usage text does, so a new row means a change there
// too.
constexpr CommandOption kCommands[] = {
    {"--help", LongCommand::help, "", false},
    {"--version", LongCommand::version, "", false},
    {"--yes", LongCommand::yes, "", true},
    {"--add", LongCommand::add, "area tag", true},
    {"--remove", LongCommand::remove, "area tag", true},
    {"--limit", LongCommand::limit, "TAG=N pair", true},
    {"--list", LongCommand::list, "", false},
    {"--scan", LongCommand::scan, "", false},
    {"--check", LongCommand::check, "", false, true},
    {"--sync", LongCommand::sync, "", true},
    {"--request", LongCommand::request, "+TAG or -TAG command", true},
};

// Gives a pointer into kCommands, so two finds of one name give the same address and the parser
// can compare commands by pointer.
const CommandOption* findCommand(std::string_view name) {
    for (const CommandOption& option : kCommands) {
        if (option.name == name)
            return &option;
    }
    return nullptr;
}

// Starts from fresh options, so nothing gathered before the fault reaches the caller.
LongOptions invalid(std::string error) {
    LongOptions options;
    options.command = LongCommand::invalid;
    options.error = std::move(error);
    return options;
}

bool isLimit(std::string_view text) {
    return isDigits(text, kMaxLimitDigits);
}

// The fault of a --limit operand, or nothing for a good pair.
std::optional<std::string> limitFault(std::string_view operand) {
    // The last "=" splits the pair, so a tag may hold one itself: "A=B=20" is tag "A=B" with limit
    // 20. "TAG=" passes the first two checks and fails on its empty limit.
    const std::size_t equals = operand.rfind('=');
    if (equals == std::string_view::npos)
        return showAreaName(operand) + ": --limit needs TAG=N";
    if (equals == 0)
        return showAreaName(operand) + ": the area tag before \"=\" is missing";
    if (!isLimit(operand.substr(equals + 1)))
        return showAreaName(operand) + ": the limit after \"=\" must be 1 to 4 digits";
    return std::nullopt;
}

}  // namespace

LongOptions parseLongOptions(const std::vector<std::string>& arguments) {
    LongOptions options;
    // The command is still none here, which leaves the choice of tool to the letter rules.
    if (arguments.empty() || !arguments.front().starts_with(kOptionStart))
        return options;
    const CommandOption* command = nullptr;
    std::vector<std::string_view> operands;
    std::string_view modifier;     // the first option given that goes with a changing command
    std::string_view beyondQuiet;  // the first of them that is not --quiet
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        if (!argument.starts_with(kOptionStart)) {
            if (argument.empty())
                return invalid("an empty argument is no area tag");
            // Kept as a view into the arguments, which outlive this call; what goes into the
            // options later is copied.
            operands.push_back(argument);
            continue;
        }
        // Without "=" the find gives npos and the name is the whole argument, so a difference in
        // size below means that a value was attached.
        const std::string_view name = std::string_view(argument).substr(0, argument.find('='));
        const CommandOption* option = findCommand(name);
        // Unknown names end here, so from now on a null option means one of the four modifiers.
        if (option == nullptr && !isModifier(name))
            // Shown with every byte that could upset a terminal as \xNN.
            return invalid("unknown option " + showAreaName(argument));
        if (name.size() != argument.size()) {
            if (name == kLog || name == kWait)
                return invalid(std::string(name) + " takes its value as the next argument, " +
                               "not after \"=\"");
            // "--check=1" and "--dry-run=1" end here, while "--add=TAG" gets the message below,
            // since --add does take operands.
            if (option == nullptr || option->operands.empty())
                return invalid(std::string(name) + " takes no value");
            return invalid(std::string(name) + " takes each " + std::string(option->operands) +
                           " as an argument of its own, not after \"=\"");
        }
        if (option == nullptr) {
            // Only the first of each is kept, for the messages after the loop; the settings
            // themselves are stored below.
            if (modifier.empty())
                modifier = name;
            if (beyondQuiet.empty() && name != kQuiet)
                beyondQuiet = name;
            if (name == kDryRun) {
                options.dryRun = true;
            } else if (name == kQuiet) {
                options.quiet = true;
            } else {
                if (at + 1 == arguments.size() || arguments[at + 1].empty())
                    return invalid(std::string(name) + " needs a value");
                // Steps over the value, so the loop does not read it as an option or operand, even
                // when it begins with "--".
                const std::string& value = arguments[++at];
                if (name == kLog) {
                    options.logFile = value;
                } else if (!isDigits(value, kMaxWaitDigits)) {
                    return invalid("--wait takes the seconds to wait, 1 to 5 digits, not " +
                                   showAreaName(value));
                } else {
                    // At most five digits came through, so the value is 99999 or less and stoul
                    // does not throw.
                    options.waitSeconds = static_cast<unsigned>(std::stoul(value));
                }
            }
        } else if (command != nullptr && command != option) {
            return invalid(std::string(command->name) + " and " + std::string(option->name) +
                           " cannot be given together");
        } else {
            // A command given again lands here too and changes nothing, as operands are gathered
            // whatever option they follow.
            command = option;
        }
    }
    // The first argument was an option and unknown ones have returned, so without a command there
    // was at least one modifier and the message has a name to show.
    if (command == nullptr) {
        return invalid(std::string(modifier) +
                       " needs one of --yes, --add, --remove, --limit, --request" +
                       (modifier == kQuiet ? ", --sync and --check" : " and --sync"));
    }
    // For --check only a modifier other than --quiet counts: "--check --quiet --dry-run" is
    // refused with --dry-run named, not --quiet. For --list the first modifier of any kind is
    // refused.
    if (const std::string_view refused = command->withQuiet ? beyondQuiet : modifier;
        !refused.empty() && !command->withDryRun)
        return invalid(std::string(refused) + " does not go with " + std::string(command->name));
    if (command->operands.empty() && !operands.empty())
        return invalid(std::string(command->name) + " takes no arguments, not " +
                       showAreaName(operands.front()));
    if (!command->operands.empty() && operands.empty())
        return invalid(std::string(command->name) + " needs at least one " +
                       std::string(command->operands));
    options.command = command->command;
    for (const std::string_view operand : operands) {
        // A sign alone is too short, so "+" is refused and "+A" passes. The sign stays on the text
        // stored in tags.
        if (options.command == LongCommand::request &&
            (operand.size() < 2 || (operand.front() != '+' && operand.front() != '-')))
            return invalid(showAreaName(operand) + ": --request takes +TAG or -TAG");
        if (options.command != LongCommand::limit) {
            options.tags.emplace_back(operand);
            continue;
        }
        if (std::optional<std::string> fault = limitFault(operand))
            return invalid(std::move(*fault));
        // limitFault has made sure that an "=" is there, and the split has to be at the same one
        // it checked: "NET=200" gives "NET" and "200".
        const std::size_t equals = operand.rfind('=');
        options.limits.push_back(
            {std::string(operand.substr(0, equals)), std::string(operand.substr(equals + 1))});
    }
    return options;
}

std::string versionLine() {
    return "ORFZELK " + std::string(kVersion) + "\n";
}

std::string invalidOptionsText(std::string_view error) {
    return "ORFZELK: " + std::string(error) + "\n" + std::string(kUsageText);
}

}  // namespace orfzelk
