#include "common/area_name.h"

#include "common/text.h"

namespace orfzelk {
namespace {

constexpr std::string_view kForbidden = "\"*+,/:;<=>?[\\]|&%^";

bool isPrintable(char c) {
    return c >= 0x21 && c <= 0x7E;
}

}  // namespace

bool isSafeAreaName(std::string_view name) {
    if (name.empty() || name.size() > kMaxAreaNameLength)
        return false;
    bool onlyDots = true;
    for (const char c : name) {
        if (!isPrintable(c) || kForbidden.find(c) != std::string_view::npos)
            return false;
        if (c != '.')
            onlyDots = false;
    }
    return !onlyDots;
}

std::string showAreaName(std::string_view name) {
    std::string shown;
    for (const char c : name) {
        if (isPrintable(c)) {
            shown += c;
        } else {
            shown += formatText("\\x%02X", static_cast<unsigned char>(c));
        }
    }
    return shown;
}

}  // namespace orfzelk
