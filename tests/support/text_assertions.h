#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace orfzelk::testing {

// Whether `text` holds `part` somewhere; a failure shows both.
inline ::testing::AssertionResult holds(std::string_view text, std::string_view part) {
    if (text.find(part) != std::string_view::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "\"" << std::string(part) << "\" is not in \"" << std::string(text) << "\"";
}

// Whether `text` does not hold `part` anywhere; a failure shows both.
inline ::testing::AssertionResult lacks(std::string_view text, std::string_view part) {
    if (text.find(part) == std::string_view::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "\"" << std::string(part) << "\" is in \"" << std::string(text) << "\"";
}

// Whether `text` holds `part` when `expected`, and lacks it otherwise.
inline ::testing::AssertionResult holdsIf(bool expected, std::string_view text,
                                          std::string_view part) {
    return expected ? holds(text, part) : lacks(text, part);
}

}  // namespace orfzelk::testing
