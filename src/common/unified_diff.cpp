#include "common/unified_diff.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/lines.h"

namespace orfzelk {
namespace {

using Index = std::ptrdiff_t;

constexpr std::string_view kNoNewline = "\\ No newline at end of file\n";

// The lines of a text, each with its own line end, and a number per distinct line so that lines
// compare as numbers.
struct NumberedLines {
    std::vector<std::string_view> lines;
    std::vector<Index> numbers;
};

using LineNumbers = std::unordered_map<std::string_view, Index>;

// At least the lines of a text: its line feeds, and one for a last line without a line end.
std::size_t linesOf(std::string_view bytes) {
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
}

NumberedLines numberLines(std::string_view bytes, LineNumbers& known) {
    NumberedLines out;
    out.lines.reserve(linesOf(bytes));
    out.numbers.reserve(linesOf(bytes));
    for (const Line& line : LineList(bytes)) {
        const std::string_view whole(line.text.data(), line.text.size() + line.end.size());
        out.lines.push_back(whole);
        out.numbers.push_back(
            known.try_emplace(whole, static_cast<Index>(known.size())).first->second);
    }
    return out;
}

// Marks of changed lines with one unmarked place before the first line and after the last, so
// that the walks below stop at the edges without bounds tests.
class ChangeMarks {
  public:
    explicit ChangeMarks(std::size_t lines) : marks_(lines + 3, 0) {}
    char& operator[](Index line) { return marks_.data()[line + 1]; }

  private:
    std::vector<char> marks_;
};

// Myers' shortest edit script in linear space: the middle snake of a stretch splits it in two,
// each of which is compared the same way, until one side is empty.
class Comparison {
  public:
    Comparison(const std::vector<Index>& a, const std::vector<Index>& b, ChangeMarks& deleted,
               ChangeMarks& inserted)
        : a_(a.data()),
          b_(b.data()),
          deleted_(deleted),
          inserted_(inserted),
          forward_(a.size() + b.size() + 3),
          backward_(a.size() + b.size() + 3),
          offset_(static_cast<Index>(b.size()) + 1) {}

    void compare(Index xoff, Index xlim, Index yoff, Index ylim) {
        while (xoff < xlim && yoff < ylim && a_[xoff] == b_[yoff]) {
            ++xoff;
            ++yoff;
        }
        while (xoff < xlim && yoff < ylim && a_[xlim - 1] == b_[ylim - 1]) {
            --xlim;
            --ylim;
        }
        if (xoff == xlim) {
            for (Index y = yoff; y < ylim; ++y)
                inserted_[y] = 1;
        } else if (yoff == ylim) {
            for (Index x = xoff; x < xlim; ++x)
                deleted_[x] = 1;
        } else if (const std::optional<Split> split = middleSnake(xoff, xlim, yoff, ylim)) {
            compare(xoff, split->x, yoff, split->y);
            compare(split->x, xlim, split->y, ylim);
        } else {
            // Past the bound: the stretch is shown whole, its old lines removed and its new ones
            // added.
            for (Index x = xoff; x < xlim; ++x)
                deleted_[x] = 1;
            for (Index y = yoff; y < ylim; ++y)
                inserted_[y] = 1;
        }
    }

  private:
    struct Split {
        Index x;
        Index y;
    };

    // The furthest reach on each diagonal k = x - y, searched from both corners at once until
    // the two searches meet; each step costs one more edit. Nothing once the comparison has
    // spent kMaxDiffSteps.
    std::optional<Split> middleSnake(Index xoff, Index xlim, Index yoff, Index ylim) {
        Index* const fd = forward_.data() + offset_;
        Index* const bd = backward_.data() + offset_;
        const Index dmin = xoff - ylim;
        const Index dmax = xlim - yoff;
        const Index fmid = xoff - yoff;
        const Index bmid = xlim - ylim;
        Index fmin = fmid, fmax = fmid, bmin = bmid, bmax = bmid;
        const bool odd = ((fmid - bmid) & 1) != 0;
        fd[fmid] = xoff;
        bd[bmid] = xlim;
        for (;;) {
            if (steps_ > kMaxDiffSteps)
                return std::nullopt;
            steps_ += (fmax - fmin) + (bmax - bmin) + 2;
            if (fmin > dmin)
                fd[--fmin - 1] = -1;
            else
                ++fmin;
            if (fmax < dmax)
                fd[++fmax + 1] = -1;
            else
                --fmax;
            for (Index d = fmax; d >= fmin; d -= 2) {
                const Index low = fd[d - 1], high = fd[d + 1];
                Index x = low < high ? high : low + 1;
                Index y = x - d;
                const Index from = x;
                while (x < xlim && y < ylim && a_[x] == b_[y]) {
                    ++x;
                    ++y;
                }
                steps_ += x - from;
                fd[d] = x;
                if (odd && bmin <= d && d <= bmax && bd[d] <= x)
                    return Split{x, y};
            }
            if (bmin > dmin)
                bd[--bmin - 1] = std::numeric_limits<Index>::max();
            else
                ++bmin;
            if (bmax < dmax)
                bd[++bmax + 1] = std::numeric_limits<Index>::max();
            else
                --bmax;
            for (Index d = bmax; d >= bmin; d -= 2) {
                const Index low = bd[d - 1], high = bd[d + 1];
                Index x = low < high ? low : high - 1;
                Index y = x - d;
                const Index from = x;
                while (xoff < x && yoff < y && a_[x - 1] == b_[y - 1]) {
                    --x;
                    --y;
                }
                steps_ += from - x;
                bd[d] = x;
                if (!odd && fmin <= d && d <= fmax && x <= fd[d])
                    return Split{x, y};
            }
        }
    }

    const Index* a_;
    const Index* b_;
    ChangeMarks& deleted_;
    ChangeMarks& inserted_;
    std::vector<Index> forward_;
    std::vector<Index> backward_;
    Index offset_;     // diagonals run from -(lines of b) - 1 on
    Index steps_ = 0;  // diagonals visited and equal lines passed, in every stretch so far
};

// Among equally short changes, diff slides each run of changed lines over equal lines to join its
// neighbours, then as far down as it goes, but back to where it faces a change of the other text
// if it passed one. The same here, so that the hunks read as diff's do.
void slideChanges(const std::vector<Index>& numbers, ChangeMarks& changed, ChangeMarks& other) {
    const Index end = static_cast<Index>(numbers.size());
    Index i = 0;
    Index j = 0;
    for (;;) {
        while (i < end && !changed[i]) {
            while (other[j++]) {
            }
            ++i;
        }
        if (i == end)
            return;
        Index start = i;
        while (changed[++i]) {
        }
        while (other[j])
            ++j;
        Index corresponding = end;
        Index length = 0;
        do {
            length = i - start;
            while (start > 0 && numbers[static_cast<std::size_t>(start - 1)] ==
                                    numbers[static_cast<std::size_t>(i - 1)]) {
                changed[--start] = 1;
                changed[--i] = 0;
                while (changed[start - 1])
                    --start;
                while (other[--j]) {
                }
            }
            corresponding = other[j - 1] ? i : end;
            while (i != end && numbers[static_cast<std::size_t>(start)] ==
                                   numbers[static_cast<std::size_t>(i)]) {
                changed[start++] = 0;
                changed[i++] = 1;
                while (changed[i])
                    ++i;
                while (other[++j])
                    corresponding = i;
            }
        } while (length != i - start);
        while (corresponding < i) {
            changed[--start] = 1;
            changed[--i] = 0;
            while (other[--j]) {
            }
        }
    }
}

// One run of removed lines [a0, a1) of the old text and added lines [b0, b1) of the new one.
struct Change {
    Index a0, a1, b0, b1;
};

std::vector<Change> changesOf(Index aLines, Index bLines, ChangeMarks& deleted,
                              ChangeMarks& inserted) {
    std::vector<Change> changes;
    Index a = 0, b = 0;
    while (a < aLines || b < bLines) {
        if (!deleted[a] && !inserted[b]) {
            ++a;
            ++b;
            continue;
        }
        Change change{a, a, b, b};
        while (deleted[a])
            ++a;
        while (inserted[b])
            ++b;
        change.a1 = a;
        change.b1 = b;
        changes.push_back(change);
    }
    return changes;
}

// A hunk's range as diff gives it: an empty range names the line before it.
std::string range(Index start, Index count) {
    if (count == 0)
        return std::to_string(start) + ",0";
    if (count == 1)
        return std::to_string(start + 1);
    return std::to_string(start + 1) + "," + std::to_string(count);
}

void writeLine(std::string& out, char mark, std::string_view line) {
    out += mark;
    out += line;
    if (!line.ends_with('\n')) {
        out += '\n';
        out += kNoNewline;
    }
}

}  // namespace

std::string unifiedDiff(std::string_view fileName, std::string_view before,
                        std::string_view after) {
    LineNumbers known;
    known.reserve(linesOf(before) + linesOf(after));
    const NumberedLines a = numberLines(before, known);
    const NumberedLines b = numberLines(after, known);
    const Index aLines = static_cast<Index>(a.lines.size());
    const Index bLines = static_cast<Index>(b.lines.size());
    ChangeMarks deleted(a.lines.size());
    ChangeMarks inserted(b.lines.size());
    Comparison(a.numbers, b.numbers, deleted, inserted).compare(0, aLines, 0, bLines);
    slideChanges(a.numbers, deleted, inserted);
    slideChanges(b.numbers, inserted, deleted);
    const std::vector<Change> changes = changesOf(aLines, bLines, deleted, inserted);
    if (changes.empty())
        return {};

    auto oldLine = [&](Index at) { return a.lines[static_cast<std::size_t>(at)]; };
    auto newLine = [&](Index at) { return b.lines[static_cast<std::size_t>(at)]; };
    const Index context = static_cast<Index>(kDiffContextLines);
    std::string out = "--- " + std::string(fileName) + "\n+++ " + std::string(fileName) + "\n";
    for (std::size_t first = 0; first < changes.size();) {
        // Changes whose context would touch or overlap go into one hunk.
        std::size_t last = first;
        while (last + 1 < changes.size() && changes[last + 1].a0 - changes[last].a1 <= 2 * context)
            ++last;
        const Index lead = std::min(context, changes[first].a0);
        const Index trail = std::min(context, aLines - changes[last].a1);
        const Index aStart = changes[first].a0 - lead;
        const Index bStart = changes[first].b0 - lead;
        const Index aEnd = changes[last].a1 + trail;
        const Index bEnd = changes[last].b1 + trail;
        out +=
            "@@ -" + range(aStart, aEnd - aStart) + " +" + range(bStart, bEnd - bStart) + " @@\n";
        Index at = aStart;
        for (std::size_t c = first; c <= last; ++c) {
            const Change& change = changes[c];
            for (; at < change.a0; ++at)
                writeLine(out, ' ', oldLine(at));
            for (Index x = change.a0; x < change.a1; ++x)
                writeLine(out, '-', oldLine(x));
            for (Index y = change.b0; y < change.b1; ++y)
                writeLine(out, '+', newLine(y));
            at = change.a1;
        }
        for (; at < aEnd; ++at)
            writeLine(out, ' ', oldLine(at));
        first = last + 1;
    }
    return out;
}

}  // namespace orfzelk
