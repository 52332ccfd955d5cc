#pragma once

#include <string>
#include <string_view>

#include "common/console.h"

namespace orfzelk {

// Where a renderer of facts writes its texts: the dialogue's console as it stands, or the plain
// lines of the unattended report. A warning is shown among the texts by the dialogue and goes
// with the failures in the report.
class TextSink {
  public:
    virtual ~TextSink() = default;
    virtual void text(std::string_view text) = 0;
    virtual void warning(std::string_view text) = 0;
    virtual void failure(std::string_view text) = 0;
};

// The dialogue's console: texts and warnings on standard output, failures by direct output.
class ConsoleSink final : public TextSink {
  public:
    explicit ConsoleSink(Console& console) : console_(console) {}

    void text(std::string_view text) override { console_.write(text); }
    void warning(std::string_view text) override { console_.write(text); }
    void failure(std::string_view text) override { console_.writeDirect(text); }

  private:
    Console& console_;
};

// The report of a run with no one at the keyboard: the texts arrive as plain lines, without
// bells, carriage returns, empty lines and the blanks around each line; the texts on standard
// output (unless `quiet`, for a run that says only what it would change), the warnings and
// failures on standard error.
class ReportSink final : public TextSink {
  public:
    ReportSink(Console& console, bool quiet) : console_(console), quiet_(quiet) {}
    ~ReportSink() override { flush(); }
    ReportSink(const ReportSink&) = delete;
    ReportSink& operator=(const ReportSink&) = delete;

    void text(std::string_view text) override;
    void warning(std::string_view text) override;
    void failure(std::string_view text) override { warning(text); }

    // One line of the run's own report, on standard output unless quiet.
    void report(std::string_view line);
    // One line of the run's own failures and warnings, on standard error.
    void complain(std::string_view line);
    // Emits what is left of an unfinished line.
    void flush();

  private:
    void take(std::string& pending, std::string_view text, bool toError);
    void emit(std::string_view line, bool toError);

    Console& console_;
    bool quiet_;
    std::string out_;
    std::string error_;
};

}  // namespace orfzelk
