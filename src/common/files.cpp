#include "common/files.h"

namespace orfzelk {
namespace {

constexpr std::size_t kReadBlock = std::size_t{64} * 1024;

}  // namespace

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
