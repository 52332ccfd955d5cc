#pragma once

#include <string>
#include <string_view>

#include "common/console.h"

namespace orfzelk {

// Where the dialogue renderer writes its texts: texts, warnings among them, and failures.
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

}  // namespace orfzelk
