#include "orphans/area_kludges.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "common/area_name.h"
#include "common/pending_areas.h"
#include "common/text.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#define ORFZELK_X86_SIMD 1
#if defined(__GNUC__)
// GCC and clang compile the AVX2 search alone for AVX2; the processor is asked at run time.
#define ORFZELK_AVX2 __attribute__((target("avx2")))
#else
// Visual C++ compiles AVX2 intrinsics in any function.
#define ORFZELK_AVX2
#endif
#endif

namespace orfzelk {
namespace {

constexpr char kSoh = 0x01;
constexpr std::string_view kAreaTag = "AREA";

// The four bytes spell AREA in any letter case. Clearing bit 5 folds exactly the letters: no
// other byte becomes 'A', 'R' or 'E' by it.
bool isAreaTag(const char* p) {
    return (p[0] & 0xDF) == 'A' && (p[1] & 0xDF) == 'R' && (p[2] & 0xDF) == 'E' &&
           (p[3] & 0xDF) == 'A';
}

bool endsName(char c) {
    return c == '\0' || c == kSoh || c == '\r' || c == '\n';
}

// Setting bit 5 makes 'A' an 'a' and leaves no other byte an 'a'.
bool isLetterA(char c) {
    return (c | 0x20) == 'a';
}

// The search for an AREA kludge's SOH. Within one frame's control information a NUL ends the
// search as well (kStopAtNul): one pass finds both, where a search for the NUL first would read
// the bytes twice.
template <bool kStopAtNul>
const char* findCandidatePlain(const char* p, const char* end) {
    if constexpr (kStopAtNul) {
        for (; p < end; ++p) {
            if (*p == '\0' || (*p == kSoh && (p + 1 == end || isLetterA(p[1]))))
                return p;
        }
        return end;
    }
    while (p < end) {
        const void* soh = std::memchr(p, kSoh, static_cast<std::size_t>(end - p));
        if (!soh)
            return end;
        const char* at = static_cast<const char*>(soh);
        if (at + 1 == end || isLetterA(at[1]))
            return at;
        p = at + 1;
    }
    return end;
}

#ifdef ORFZELK_X86_SIMD
// Sixteen positions at a time: an SOH whose next byte is an A of either case.
template <bool kStopAtNul>
const char* findCandidateSse2(const char* p, const char* end) {
    const __m128i soh = _mm_set1_epi8(kSoh);
    const __m128i bit5 = _mm_set1_epi8(0x20);
    const __m128i a = _mm_set1_epi8('a');
    while (end - p > 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        __m128i hits =
            _mm_and_si128(_mm_cmpeq_epi8(here, soh), _mm_cmpeq_epi8(_mm_or_si128(next, bit5), a));
        if constexpr (kStopAtNul)
            hits = _mm_or_si128(hits, _mm_cmpeq_epi8(here, _mm_setzero_si128()));
        if (const int mask = _mm_movemask_epi8(hits))
            return p + std::countr_zero(static_cast<unsigned>(mask));
        p += 16;
    }
    return findCandidatePlain<kStopAtNul>(p, end);
}

template <bool kStopAtNul>
ORFZELK_AVX2 __m256i candidateHits(const char* at) {
    const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
    const __m256i hits = _mm256_and_si256(
        _mm256_cmpeq_epi8(here, _mm256_set1_epi8(kSoh)),
        _mm256_cmpeq_epi8(_mm256_or_si256(next, _mm256_set1_epi8(0x20)), _mm256_set1_epi8('a')));
    if constexpr (kStopAtNul)
        return _mm256_or_si256(hits, _mm256_cmpeq_epi8(here, _mm256_setzero_si256()));
    return hits;
}

template <bool kStopAtNul>
ORFZELK_AVX2 const char* findCandidateAvx2(const char* p, const char* end) {
    // Most of a block holds no candidate at all: 64 positions a step, with one test for both.
    while (end - p > 64) {
        const __m256i low = candidateHits<kStopAtNul>(p);
        const __m256i high = candidateHits<kStopAtNul>(p + 32);
        if (!_mm256_testz_si256(_mm256_or_si256(low, high), _mm256_or_si256(low, high))) {
            if (const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(low)))
                return p + std::countr_zero(mask);
            return p + 32 + std::countr_zero(static_cast<unsigned>(_mm256_movemask_epi8(high)));
        }
        p += 64;
    }
    while (end - p > 32) {
        if (const auto mask =
                static_cast<unsigned>(_mm256_movemask_epi8(candidateHits<kStopAtNul>(p))))
            return p + std::countr_zero(mask);
        p += 32;
    }
    return findCandidateSse2<kStopAtNul>(p, end);
}

// As findCandidateAvx2<true>, with the bytes up to `limit` (at least `end`) readable: whole
// steps of 64 run on past `end`, and what they find there is left out, so no step of the search
// is a byte loop.
ORFZELK_AVX2 const char* findControlCandidateAvx2(const char* p, const char* end,
                                                  const char* limit) {
    while (p < end) {
        if (limit - p <= 64)
            return findCandidateAvx2<true>(p, end);
        const auto low = static_cast<std::uint32_t>(_mm256_movemask_epi8(candidateHits<true>(p)));
        const auto high =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(candidateHits<true>(p + 32)));
        std::uint64_t hits = low | (std::uint64_t{high} << 32);
        if (end - p < 64)
            hits &= (std::uint64_t{1} << (end - p)) - 1;
        if (hits)
            return p + std::countr_zero(hits);
        p += 64;
    }
    return end;
}

const char* findControlCandidateSse2(const char* p, const char* end, const char* limit) {
    const __m128i soh = _mm_set1_epi8(kSoh);
    const __m128i bit5 = _mm_set1_epi8(0x20);
    const __m128i a = _mm_set1_epi8('a');
    while (p < end) {
        if (limit - p <= 16)
            return findCandidateSse2<true>(p, end);
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        const __m128i hits = _mm_or_si128(
            _mm_and_si128(_mm_cmpeq_epi8(here, soh), _mm_cmpeq_epi8(_mm_or_si128(next, bit5), a)),
            _mm_cmpeq_epi8(here, _mm_setzero_si128()));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        if (end - p < 16)
            mask &= (1u << (end - p)) - 1;
        if (mask)
            return p + std::countr_zero(mask);
        p += 16;
    }
    return end;
}

using FindCandidate = const char* (*)(const char*, const char*);
using FindControlCandidate = const char* (*)(const char*, const char*, const char*);

bool hasAvx2() {
#if defined(__GNUC__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    // Elsewhere the SSE2 search serves, which every x86-64 processor has.
    return false;
#endif
}
#endif

// The first NUL in [p, end), or the first SOH followed by 'A' or 'a' or that is the last byte,
// whichever comes first; `end` when there is neither. The bytes up to `limit` may be read; an SOH
// last before `end` may be missed when a byte follows it there, since no tag fits after it.
const char* findControlCandidate(const char* p, const char* end, const char* limit) {
#ifdef ORFZELK_X86_SIMD
    static const FindControlCandidate find =
        hasAvx2() ? findControlCandidateAvx2 : findControlCandidateSse2;
    return find(p, end, limit);
#else
    (void)limit;
    return findCandidatePlain<true>(p, end);
#endif
}

// Whether a byte ends a name or can stand in no usable name: a control byte, a blank or a byte
// above 0x7E. Every terminator is such a byte.
bool stopsName(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte >= 0x7F;
}

// The first byte in [p, end) that stops a name, or `end`: sixteen at a time where the vector unit
// has them, reading on up to `limit` (at least `end`), since most names end at their first such
// byte.
const char* findNameStop(const char* p, const char* end, const char* limit) {
#ifdef ORFZELK_X86_SIMD
    const __m128i blank = _mm_set1_epi8(0x20);
    const __m128i del = _mm_set1_epi8(0x7F);
    while (p < end && limit - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Compared as signed bytes, those from 0x80 up are below the blank.
        const __m128i printable =
            _mm_andnot_si128(_mm_cmpeq_epi8(bytes, del), _mm_cmpgt_epi8(bytes, blank));
        if (const auto stops = static_cast<unsigned>(_mm_movemask_epi8(printable)) ^ 0xFFFFu) {
            const char* stop = p + std::countr_zero(stops);
            return stop < end ? stop : end;
        }
        p += 16;
    }
    if (p > end)
        return end;
#else
    (void)limit;
#endif
    while (p < end && !stopsName(*p))
        ++p;
    return p;
}

const char* findNameEnd(const char* p, const char* end) {
    while (p < end && !endsName(*p))
        ++p;
    return p;
}

// Gives the name that starts at `name` and ends at its terminator or at `end` to the findings.
// Returns where the search for the next kludge goes on: no SOH lies before the name's end.
const char* takeName(const char* name, const char* end, const char* limit, AreaFindings& findings) {
    const char* q = findNameStop(name, end, limit);
    if (q != end && !endsName(*q)) {
        if (findings.takeUnusable())
            return q;
        q = findNameEnd(q, end);
    }
    const auto length = static_cast<std::size_t>(q - name);
    findings.take(std::string_view(name, std::min(length, AreaFindings::kShownNameBytes)), length);
    return q;
}

}  // namespace

const char* findAreaCandidate(const char* p, const char* end) {
#ifdef ORFZELK_X86_SIMD
    static const FindCandidate find =
        hasAvx2() ? findCandidateAvx2<false> : findCandidateSse2<false>;
    return find(p, end);
#else
    return findCandidatePlain<false>(p, end);
#endif
}

AreaFindings::AreaFindings(const DefinedAreas& defined, PendingAreas pending, NameCache cache)
    : defined_(defined),
      pending_(std::move(pending)),
      listed_(pending_.names.begin(), pending_.names.end()),
      cache_(cache == NameCache::on) {}

namespace {

constexpr std::uint64_t kMix1 = 0x9E3779B97F4A7C15ull;
constexpr std::uint64_t kMix2 = 0xBF58476D1CE4E5B9ull;

std::uint64_t load64(const char* p) {
    std::uint64_t v = 0;
    std::memcpy(&v, p, 8);
    return v;
}

std::uint64_t load32(const char* p) {
    std::uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return v;
}

// Every byte of the name moves every bit of the result.
std::uint64_t hashBytes(std::string_view name) {
    const char* const p = name.data();
    const std::size_t n = name.size();
    std::uint64_t hash = (n + 1) * kMix1;
    const auto mix = [&](std::uint64_t word) {
        hash = (hash ^ word) * kMix2;
        hash ^= hash >> 29;
    };
    if (n >= 8) {
        std::size_t i = 0;
        for (; i + 8 < n; i += 8)
            mix(load64(p + i));
        mix(load64(p + n - 8));  // the last eight, overlapping the word before
    } else if (n >= 4) {
        mix(load32(p) | (load32(p + n - 4) << 32));
    } else if (n > 0) {
        mix(static_cast<unsigned char>(p[0]) |
            (std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8) |
            (std::uint64_t{static_cast<unsigned char>(p[n - 1])} << 16));
    }
    return hash * kMix1;
}

// Whether the n bytes (1 to kMaxAreaNameLength) at a and b are equal: a word at a time, the last
// word overlapping the one before, as the hash reads them.
bool sameBytes(const char* a, const char* b, std::size_t n) {
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            if (load64(a + i) != load64(b + i))
                return false;
        }
        return load64(a + n - 8) == load64(b + n - 8);
    }
    if (n >= 4)
        return load32(a) == load32(b) && load32(a + n - 4) == load32(b + n - 4);
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

}  // namespace

std::size_t RecentNames::setOf(std::string_view name) {
    // The top bits of the last product: each depends on every bit of the bytes.
    constexpr int kSetBits = std::countr_zero(kSets);
    return static_cast<std::size_t>(hashBytes(name) >> (64 - kSetBits));
}

bool RecentNames::seenBefore(std::string_view name) {
    if (name.empty() || name.size() > kMaxAreaNameLength)
        return false;
    Slot* const set = &slots_[setOf(name) * kWays];
    for (std::size_t way = 0; way < kWays; ++way) {
        if (set[way].length == name.size() && sameBytes(set[way].bytes, name.data(), name.size()))
            return true;
    }
    // The newest name goes first; the oldest of the set makes room.
    for (std::size_t way = kWays - 1; way > 0; --way)
        set[way] = set[way - 1];
    set[0].length = static_cast<std::uint8_t>(name.size());
    std::memcpy(set[0].bytes, name.data(), name.size());
    return false;
}

std::size_t AreaFindings::RefusedHash::operator()(RefusedView refused) const noexcept {
    return AsciiCaseHash()(refused.name) ^ (refused.length * kMix1);
}

bool AreaFindings::RefusedEqual::operator()(RefusedView a, RefusedView b) const noexcept {
    return a.length == b.length && equalsIgnoreCase(a.name, b.name);
}

void AreaFindings::take(std::string_view kept, std::size_t length) {
    // Some billion kludges would not fit the count: it stops at its largest value.
    if (homelessCount_ < std::numeric_limits<int>::max())
        ++homelessCount_;
    if (length == 0)
        return;
    // Judged once, a name gives nothing new when it comes again: it was listed, refused, found
    // defined or left out for a full list the first time, with its notice then.
    if (cache_ && kept.size() == length && recent_.seenBefore(kept))
        return;
    judge(kept, length);
}

bool AreaFindings::takeUnusable() {
    if (!reportedMoreRefused_)
        return false;
    if (homelessCount_ < std::numeric_limits<int>::max())
        ++homelessCount_;
    return true;
}

void AreaFindings::judge(std::string_view kept, std::size_t length) {
    if (length > kMaxAreaNameLength || !isSafeAreaName(kept)) {
        refuse(kept, length);
        return;
    }
    if (keepEvery_ && everySeen_.emplace(kept).second)
        every_.emplace_back(kept);
    if (defined_.defines(kept)) {
        noteDefined(kept);
        return;
    }
    if (refuse_) {
        // The first spelling of an area decides, as it does for the list: a class of a mask may
        // hold a letter in one case only.
        if (refusedSeen_.find(kept) != refusedSeen_.end())
            return;
        if (listed_.find(kept) != listed_.end())
            return;
        if (const RefuseMask* mask = refuse_->firstMatch(kept)) {
            refusedSeen_.emplace(kept);
            refusedTags_.push_back({std::string(kept), std::string(mask->mask)});
            return;
        }
    }
    if (reportedFull_)
        return;  // listed or not, the name adds nothing now
    if (addPendingArea(pending_, listed_, kept) == PendingInsert::full) {
        reportedFull_ = true;
        notices_.push_back({ScanNotice::Kind::listFull, {}, 0});
    }
}

void AreaFindings::refuse(std::string_view kept, std::size_t length) {
    if (reportedMoreRefused_)
        return;
    if (refused_.find(RefusedView{kept, length}) != refused_.end())
        return;
    if (refused_.size() >= kMaxRefusedNotices) {
        reportedMoreRefused_ = true;
        notices_.push_back({ScanNotice::Kind::moreRefused, {}, 0});
        return;
    }
    refused_.insert(RefusedName{std::string(kept), length});
    notices_.push_back({ScanNotice::Kind::refused, std::string(kept), length});
}

void AreaFindings::noteDefined(std::string_view name) {
    if (definedSeen_.find(name) != definedSeen_.end())
        return;
    definedSeen_.emplace(name);
    if (definedShown_.size() < kShownDefinedAreas)
        definedShown_.emplace_back(name);
}

ScanNotices AreaFindings::notices() const {
    return {notices_, definedShown_, definedSeen_.size()};
}

std::size_t scanControlInformation(const char* data, std::size_t size, AreaFindings& findings,
                                   std::size_t readable) {
    const char* const end = data + size;
    const char* const limit = data + std::max(size, readable);
    const char* p = data;
    for (;;) {
        const char* soh = findControlCandidate(p, end, limit);
        if (soh == end || *soh == '\0')
            return static_cast<std::size_t>(soh - data);  // a NUL ends the control information
        p = soh + 1;
        const auto left = static_cast<std::size_t>(end - p);
        // A part of a tag at the end is no kludge, nor is one cut by a NUL: the search goes on
        // to that NUL.
        if (left < kAreaTag.size() || !isAreaTag(p))
            continue;
        if (left == kAreaTag.size() || p[kAreaTag.size()] == '\0') {
            findings.take({}, 0);  // the tag alone ends the control information
            return static_cast<std::size_t>(p + kAreaTag.size() - data);
        }
        // The terminator is looked at again: an SOH there starts the next kludge.
        p = takeName(p + kAreaTag.size() + 1, end, limit, findings);
    }
}

void KludgeScanner::feed(const char* data, std::size_t size) {
    const char* p = data;
    const char* const end = data + size;
    while (p < end) {
        switch (state_) {
            case State::searching:
                // The hot loop: from one possible "SOH A" to the next until one begins "AREA".
                for (;;) {
                    const char* soh = findAreaCandidate(p, end);
                    if (soh == end)
                        return;
                    p = soh + 1;
                    if (static_cast<std::size_t>(end - p) <= kAreaTag.size()) {
                        // The tag or its separator goes on in the next piece.
                        state_ = State::tag;
                        tagMatched_ = 0;
                        break;
                    }
                    if (isAreaTag(p)) {
                        p += kAreaTag.size() + 1;
                        startName();
                        break;
                    }
                    // Not an AREA kludge: the byte after the SOH is looked at next.
                }
                break;
            case State::tag:
                if (toUpperAscii(*p) != kAreaTag[tagMatched_]) {
                    // Not an AREA kludge; this byte may itself be the next SOH.
                    state_ = State::searching;
                    break;
                }
                ++p;
                if (++tagMatched_ == kAreaTag.size())
                    state_ = State::separator;
                break;
            case State::separator:
                ++p;
                startName();
                break;
            case State::name: {
                const char* q = p;
                if (nameLength_ == 0) {
                    q = findNameStop(p, end, end);
                    if (q != end && !endsName(*q) && findings_.takeUnusable()) {
                        p = q;  // no SOH lies before the name's end
                        state_ = State::searching;
                        break;
                    }
                }
                q = findNameEnd(q, end);
                const std::size_t length = static_cast<std::size_t>(q - p);
                if (q == end) {
                    takeNameBytes(p, length);  // the name goes on in the next piece
                } else if (nameLength_ == 0) {
                    findings_.take(
                        std::string_view(p, std::min(length, AreaFindings::kShownNameBytes)),
                        length);
                } else {
                    takeNameBytes(p, length);
                    findings_.take(name_, nameLength_);
                }
                // The terminator is looked at again: an SOH there starts the next kludge.
                p = q;
                if (q < end)
                    state_ = State::searching;
                break;
            }
        }
    }
}

void KludgeScanner::finish() {
    if (state_ == State::separator)
        startName();
    if (state_ == State::name)
        findings_.take(name_, nameLength_);
    state_ = State::searching;
}

void KludgeScanner::startName() {
    name_.clear();
    nameLength_ = 0;
    state_ = State::name;
}

// Only the first bytes of a long name are kept: enough to judge it and to show it.
void KludgeScanner::takeNameBytes(const char* bytes, std::size_t size) {
    const std::size_t room = AreaFindings::kShownNameBytes > name_.size()
                                 ? AreaFindings::kShownNameBytes - name_.size()
                                 : 0;
    name_.append(bytes, std::min(size, room));
    nameLength_ += size;
}

}  // namespace orfzelk
