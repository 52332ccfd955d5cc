#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orphans/area_kludges.h"

// The control spans of a Squish base found by a walk of its own, written from the format and
// apart from the scan's walk: what that walk must look at, and all it must find there.

namespace orfzelk::testing {

// Where the control information of a live frame lies, up to its first NUL.
struct ControlSpan {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;

    bool operator==(const ControlSpan&) const = default;
};

inline std::uint32_t u32At(const std::string& bytes, std::uint64_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<unsigned>(i)]);
    return value;
}

// The control spans of the live frames on the message chain, from the base header's first frame
// (at 104) along each frame's next link (at 4 of its 28-byte header) to a link of 0. Nothing where
// the chain leaves the file, a frame runs past its end, or more frames are met than would fit.
inline std::optional<std::vector<ControlSpan>> referenceControlSpans(const std::string& bytes) {
    constexpr std::uint64_t kBaseHeader = 256;
    constexpr std::uint64_t kFrameHeader = 28;
    constexpr std::uint64_t kMessageHeader = 238;
    if (bytes.size() < kBaseHeader)
        return std::nullopt;
    std::vector<ControlSpan> spans;
    std::uint64_t frames = 0;
    for (std::uint64_t at = u32At(bytes, 104); at != 0; at = u32At(bytes, at + 4)) {
        if (at < kBaseHeader || at + kFrameHeader > bytes.size() ||
            ++frames > bytes.size() / kFrameHeader)
            return std::nullopt;
        const std::uint64_t frameLength = u32At(bytes, at + 12);
        const std::uint64_t controlLength = u32At(bytes, at + 20);
        const bool live = (static_cast<unsigned char>(bytes[at + 24]) |
                           static_cast<unsigned char>(bytes[at + 25]) << 8) == 0;
        if (at + kFrameHeader + frameLength > bytes.size())
            return std::nullopt;
        if (!live)
            continue;
        const std::uint64_t begin = at + kFrameHeader + kMessageHeader;
        if (begin + controlLength > bytes.size())
            return std::nullopt;
        std::uint64_t end = begin;
        while (end < begin + controlLength && bytes[end] != '\0')
            ++end;
        spans.push_back({begin, end});
    }
    return spans;
}

// A scan of the bytes of `spans` and of nothing else, each span on its own.
inline void scanSpans(const std::string& bytes, const std::vector<ControlSpan>& spans,
                      AreaFindings& findings) {
    for (const ControlSpan& span : spans) {
        KludgeScanner scanner(findings);
        scanner.feed(bytes.data() + span.begin, span.end - span.begin);
        scanner.finish();
    }
}

}  // namespace orfzelk::testing
