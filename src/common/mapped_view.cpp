/*
 * Maps one aligned window at a time and returns the requested part of it. Once a cut is noted,
 * every later view is empty.
 */
#include "common/mapped_view.h"

namespace orfzelk {

MappedView::~MappedView() {
    unmap();
    releaseMapping();
}

const std::string& MappedView::cutShortReason() {
    static const std::string reason = "the file was cut short while it was read";
    return reason;
}

std::string_view MappedView::view(std::uint64_t offset, std::size_t size) {
    unmap();
    // Subtracting avoids the overflow that offset + size could have.
    if (cutShort_ || size == 0 || offset > fileSize_ || size > fileSize_ - offset)
        return {};
    // Offset 70000 with size 100 maps 4564 bytes from 65536, and the view begins 4464 bytes in.
    const std::uint64_t start = offset - offset % kViewAlignment;
    const std::size_t length = static_cast<std::size_t>(offset - start) + size;
    char* const base = mapLive(start, length);
    if (!base)
        return {};
    base_ = base;
    length_ = length;
    end_ = offset + size;
    return {base_ + (offset - start), size};
}

bool MappedView::cutShort() const {
    if (!base_ || cutShort_)
        return cutShort_;
    if (faultSeen()) {
        cutShort_ = true;
    } else {
        const std::optional<std::uint64_t> now = sizeNow();
        cutShort_ = !now || *now < end_;
    }
    return cutShort_;
}

void MappedView::unmap() {
    if (!base_)
        return;
    // Records a cut while the view is still live, since the next mapLive clears the fault flag.
    cutShort();
    unmapLive();
    base_ = nullptr;
}

}  // namespace orfzelk
