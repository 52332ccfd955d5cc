/*
 * Builds the netmail that asks the boss's areafix robot to drop areas, and words its result for
 * the dialogue and the run's report. After a removal, the outcome and the area table are turned
 * into "-TAG" commands, which go with the settings, the boss address and squish.cfg into one
 * request. The returned request carries a status, and both the dialogue texts and the report
 * entries are chosen from it. The table must still hold the removed areas, since their tags are
 * looked up there and not in squish.cfg. A request that fails leaves the removal as it is.
 */
#include "main/areafix_step.h"

#include <unordered_map>

#include "catalogue/area_tags.h"
#include "catalogue/echo_area_table.h"
#include "common/date_time.h"
#include "common/file_system.h"
#include "common/point_files.h"
#include "common/private_file.h"
#include "common/text.h"
#include "common/version.h"
#include "main/site_config.h"

namespace orfzelk {
namespace {

constexpr std::string_view kPasswordKeyword = "AreafixPassword";
// The subject of a request is the password: a dry run names where it comes from instead.
std::string hiddenSubject() {
    return "(" + std::string(kPasswordKeyword) + " of " + std::string(kSettingFile) + ")";
}

// One space stands between commands and none at the ends: "-A" and "-B" give "-A -B", and an empty
// list gives an empty text.
std::string joinedCommands(const std::vector<std::string>& commands) {
    std::string text;
    for (const std::string& command : commands)
        text += (text.empty() ? "" : " ") + command;
    return text;
}

AreafixRequest failedRequest(std::string reason) {
    AreafixRequest request;
    request.status = AreafixRequest::Status::failed;
    request.reason = std::move(reason);
    return request;
}

// Empty when the request holds no area, so a caller may build its sentence without checking first.
std::string whereText(const AreafixRequest& request) {
    if (!request.area)
        return {};
    return request.area->base +
           (request.area->squish ? " (a Squish base)" : " (a directory of *.MSG files)");
}

}  // namespace

namespace {

// Without its line end.
std::string noPasswordText() {
    return "No areafix request was written: an " + std::string(kPasswordKeyword) + " line in " +
           std::string(kSettingFile) + " would send one to the boss's areafix robot.";
}

// The reason is set into the middle of the sentence, so it must come without a full stop of its
// own; the ending chosen here supplies it.
std::string failureText(const AreafixRequest& request, bool afterRemoval) {
    return "No areafix request was written: " + request.reason +
           (afterRemoval ? ". The removal stands; --request can send it later." : ".");
}

// The same as the report words it: in lower case, its parts after "; ", no full stop.
std::string reportFailureText(const AreafixRequest& request, bool afterRemoval) {
    return "no areafix request was written: " + request.reason +
           (afterRemoval ? "; the removal stands, and --request can send it later" : "");
}
// The setting file's permission bits where others may read it. Only files of the host carry
// them.
std::optional<unsigned> settingFileOpenToOthers(FileSystem& files) {
    // Permission bits are looked up on the host path that the setting file resolves to. Any other
    // kind of file system gives nothing, which the caller takes as no objection to sending.
    const auto* host = dynamic_cast<const SharedFileSystem*>(&files);
    if (!host)
        return std::nullopt;
    return modeOpenToOthers(host->resolve(kSettingFile));
}

MessageTime messageTimeOf(const DateTime& when) {
    return {when.year, when.month, when.day, when.hour, when.minute, when.second};
}

}  // namespace

std::unique_ptr<UpdateFiles> hostUpdateFiles() {
    return makeHostUpdateFiles();
}

AreafixRequest requestAreafix(FileSystem& files, const UpdateFilesMaker& netmail,
                              const Settings& settings, const std::vector<std::string>& commands,
                              bool dryRun) {
    AreafixInputs inputs;
    inputs.settings = settings;
    // Tested before anything is read: without a password the answer is its own status and not a
    // failure, so the report gets a warning.
    if (!inputs.settings.areafixPassword) {
        AreafixRequest request;
        request.status = AreafixRequest::Status::noPassword;
        return request;
    }
    // The refusal comes before Vor.Cfg and squish.cfg are read. Its text names the mode found and
    // the command that lifts the refusal, but not the password.
    if (const std::optional<unsigned> mode = settingFileOpenToOthers(files)) {
        return failedRequest(std::string(kSettingFile) + " holds the areafix password and others " +
                             "may read it (mode " + modeText(*mode) + "); chmod 600 " +
                             std::string(kSettingFile) + " lets it be sent");
    }
    const SiteConfigRead site = readSiteConfig(files);
    if (!site.site) {
        // An empty list of refused values means that the file itself gave nothing to judge.
        // Otherwise only the first refused line is named, even when there are several.
        return failedRequest(site.refused.empty()
                                 ? std::string(kSiteConfig) +
                                       " could not be read for the boss node address"
                                 : formatText("line %d of ", site.refused.front().line) +
                                       std::string(kSiteConfig) + " is refused");
    }
    // Read afresh at this point, so after a removal these lines already lack the removed areas.
    // That is why the commands must be made beforehand from the older table.
    const SquishCfgText squishCfg = readSquishCfg(files);
    if (!squishCfg.read)
        return failedRequest("squish.cfg could not be read: " + squishCfg.failure.reason);
    inputs.squishCfgLines = squishCfgLines(squishCfg);
    inputs.bossAddress = site.site->bossNodeAddress;
    inputs.commands = commands;
    inputs.version = std::string(kVersion);
    inputs.written = messageTimeOf(localDateTime());
    inputs.clockSerial = clockSeconds();
    inputs.dryRun = dryRun;
    // The message bases are asked for only once every check above has passed, so a refused request
    // never reaches them. The pointer keeps them alive until sending has returned its result.
    const std::unique_ptr<UpdateFiles> bases = netmail();
    return sendAreafixRequest(*bases, inputs);
}

std::vector<std::string> removalCommands(const EchoAreaTable& table, const Outcome& removal) {
    // The keys are views and not copies, so the text of the table's paths must stay in place while
    // the map is in use. When two rows share a path, the first keeps its entry, because
    // try_emplace does not overwrite.
    std::unordered_map<std::string_view, std::size_t> rowOfPath;
    rowOfPath.reserve(table.size());
    for (std::size_t row = 0; row < table.size(); ++row)
        rowOfPath.try_emplace(table[row].areaPath, row);
    std::vector<std::string> commands;
    for (const FileChange& change : removal.changes) {
        // An area may be listed under several control files in one removal. Counting squish.cfg
        // alone gives one command for it: a path listed under both squish.cfg and msged.cfg yields
        // a single "-TAG".
        if (change.file != kSquishCfg)
            continue;
        for (const std::string& path : change.areas) {
            // A path that the table does not hold has no tag to send, so it is passed over without
            // a message.
            if (const auto row = rowOfPath.find(path); row != rowOfPath.end())
                commands.push_back("-" + std::string(echoAreaRowTag(table[row->second])));
        }
    }
    return commands;
}

void showAreafixRequest(TextSink& sink, const AreafixRequest& request, bool afterRemoval) {
    switch (request.status) {
        case AreafixRequest::Status::noPassword:
            sink.text("\n" + noPasswordText() + "\n");
            return;
        case AreafixRequest::Status::shown:
            sink.text("\n" + shownAreafixRequest(request));
            return;
        case AreafixRequest::Status::written:
            sink.text("\nAreafix request written into " + whereText(request) + ": " +
                      joinedCommands(request.commands) + ", MSGID " + request.message.msgid + "\n");
            return;
        // Only this status goes out as a failure; the others, a missing password included, are
        // plain text.
        case AreafixRequest::Status::failed:
            sink.failure("\n\r! " + failureText(request, afterRemoval) + "\n\r");
            return;
    }
}

void reportAreafixRequest(RunReport& report, const AreafixRequest& request, bool afterRemoval) {
    switch (request.status) {
        case AreafixRequest::Status::noPassword:
            report.warning("no areafix request was written: an " + std::string(kPasswordKeyword) +
                           " line in " + std::string(kSettingFile) +
                           " would send one to the boss's areafix robot");
            return;
        // A dry run leaves the same "request" change as a real one, so the two cannot be told
        // apart from this entry alone.
        case AreafixRequest::Status::shown:
        case AreafixRequest::Status::written:
            report.change("request", {addressText(request.message.to), request.message.msgid,
                                      joinedCommands(request.commands)});
            return;
        case AreafixRequest::Status::failed:
            report.failure(reportFailureText(request, afterRemoval));
            return;
    }
}

// The subject line comes from hiddenSubject() and never from the message, whose subject is the
// password. Keep it so when adding fields here, since this text is meant for display.
std::string shownAreafixRequest(const AreafixRequest& request) {
    const NetmailMessage& m = request.message;
    std::string text = "The areafix request that would be written into " + whereText(request) +
                       ":\n" + "  From:       " + m.fromName + ", " + addressText(m.from) + "\n" +
                       "  To:         " + m.toName + ", " + addressText(m.to) + "\n" +
                       "  Subject:    " + hiddenSubject() + "\n" +
                       "  Date:       " + ftsDate(m.written) + "\n" +
                       "  Attributes: private, kill/sent, local\n";
    for (const std::string& kludge : m.kludges)
        text += "  ^A" + kludge + "\n";
    // The body is walked as a view into the request's own text, so nothing in the message is
    // changed. One closing null byte, if present, is left out of what is shown.
    std::string_view body = m.text;
    if (!body.empty() && body.back() == '\0')
        body.remove_suffix(1);
    // Lines end at a carriage return. "-A\r-B\r" shows two lines and no empty third, because the
    // loop stops once the view is empty; a last line without a return is taken whole.
    while (!body.empty()) {
        const std::size_t end = body.find('\r');
        text += "  " + std::string(body.substr(0, end)) + "\n";
        body.remove_prefix(end == std::string_view::npos ? body.size() : end + 1);
    }
    return text;
}

void requestRemovedAreas(TextSink& sink, FileSystem& files, const UpdateFilesMaker& netmail,
                         const Settings& settings, const EchoAreaTable& table,
                         const Outcome& removal, RunReport* report) {
    const std::vector<std::string> commands = removalCommands(table, removal);
    // With nothing removed the step stays silent, so even a missing password is not mentioned.
    if (commands.empty())
        return;
    const AreafixRequest request = requestAreafix(files, netmail, settings, commands, false);
    showAreafixRequest(sink, request, true);
    if (report)
        reportAreafixRequest(*report, request, true);
}

std::optional<AreafixRequest> reportRemovedAreas(RunReport& report, FileSystem& files,
                                                 const UpdateFilesMaker& netmail,
                                                 const Settings& settings,
                                                 const EchoAreaTable& table, const Outcome& removal,
                                                 bool dryRun) {
    const std::vector<std::string> commands = removalCommands(table, removal);
    if (commands.empty())
        return std::nullopt;
    AreafixRequest request = requestAreafix(files, netmail, settings, commands, dryRun);
    reportAreafixRequest(report, request, true);
    // The request is handed back whatever its status, a failed one included; only a run without
    // commands gives no value.
    return request;
}

}  // namespace orfzelk
