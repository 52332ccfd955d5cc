#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orfzelk {

// Windows of one open file mapped into memory, read without a copy. Only one view in the whole
// program is live at a time: the fault handler of the host knows no more, and memory stays at
// one window. A file cut short beneath the live view does not end the program: the access past
// the new end reads zeros, and cutShort() says so from then on.
// POSIX (mapped_view_posix.cpp): a SIGBUS handler puts zero pages over the view; a SIGBUS
// anywhere else gets the action it had before.
// Windows (mapped_view_win32.cpp): a vectored exception handler does the same for a read that
// faults inside the view (a share or removable drive gone, a file cut short under wine).
class MappedView {
  public:
    // `file` is the open file's descriptor (POSIX) or handle (Windows), open for reading and kept
    // open by the caller while this lives; `fileSize` its size when it was opened.
    MappedView(std::intptr_t file, std::uint64_t fileSize) : file_(file), fileSize_(fileSize) {}
    ~MappedView();
    MappedView(const MappedView&) = delete;
    MappedView& operator=(const MappedView&) = delete;

    // The bytes [offset, offset + size) of the file; the view before this one ends here. Empty
    // when the range lies outside the file as opened, when the host cannot map it, when another
    // view is live, or once the file was found cut short.
    std::string_view view(std::uint64_t offset, std::size_t size);

    // The file was cut short beneath a view: the fault handler saw an access past its end, or the
    // file now ends inside the live view (whose last page then reads zeros without a fault).
    bool cutShort() const;

    // The reason a reader gives for a file cut short.
    static const std::string& cutShortReason();

  private:
    // Mappings start at a multiple of this (the page size of every host, and Windows' grain).
    static constexpr std::uint64_t kViewAlignment = std::uint64_t{64} * 1024;

    void unmap();
    // The host's part: map [start, start + length) of the file as the one live view, or give
    // nothing; put it away again; whether its fault handler found the live view cut short; the
    // file's size now, or nothing when the host cannot tell; close what the views were made from.
    char* mapLive(std::uint64_t start, std::size_t length);
    void unmapLive();
    bool faultSeen() const;
    std::optional<std::uint64_t> sizeNow() const;
    void releaseMapping();

    std::intptr_t file_;
    std::uint64_t fileSize_;
    std::intptr_t mapping_ = 0;  // Windows: the file mapping object, made at the first view
    char* base_ = nullptr;       // the live mapping, from an aligned offset before the view
    std::size_t length_ = 0;
    std::uint64_t end_ = 0;  // where the live view ends in the file
    mutable bool cutShort_ = false;
};

}  // namespace orfzelk
