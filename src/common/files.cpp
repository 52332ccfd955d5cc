/*
 * Reads bytes held in memory through the file reader interface, and drains a reader of either kind
 * into one string.
 */
#include "common/files.h"

#include <algorithm>
#include <cstring>

namespace orfzelk {
namespace {

constexpr std::size_t kReadBlock = std::size_t{64} * 1024;

}  // namespace

std::size_t MemoryByteReader::read(char* buffer, std::size_t size) {
    // Ten bytes with a piece of 4 come out as 4, 4, 2, then 0.
    const std::size_t n = std::min({size, piece_, bytes_.size() - position_});
    if (n != 0)
        std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

bool MemoryByteReader::seek(std::uint64_t offset) {
    // Clamped to the end, so the subtraction in read() cannot wrap around.
    position_ = static_cast<std::size_t>(std::min<std::uint64_t>(offset, bytes_.size()));
    return true;
}

FileResult readRemaining(ByteReader& reader, std::string& bytes) {
    bytes.clear();
    std::string block(kReadBlock, '\0');
    while (const std::size_t n = reader.read(block.data(), block.size()))
        bytes.append(block, 0, n);
    if (!reader.error().empty())
        return FileResult::failure(reader.error());
    return FileResult::success();
}

}  // namespace orfzelk
