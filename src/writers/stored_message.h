#pragma once

// The netmail area as a directory of *.MSG files: each message one file of the stored-message
// layout of FTS-0001 (a 190-byte header, then the text), named by its number.

#include <string>
#include <string_view>
#include <vector>

#include "common/update_file.h"
#include "writers/netmail_message.h"
#include "writers/squish_netmail.h"

namespace orfzelk {

inline constexpr std::size_t kStoredHeaderSize = 190;
// Numbers tried past the highest one before giving up, when others take them meanwhile.
inline constexpr int kStoredNumberAttempts = 100;

// The file's bytes: the header, the kludges as lines of the text (SOH, the kludge, CR), then
// the text itself.
std::string storedMessageOf(const NetmailMessage& message);

// The number after the highest of the names "<digits>.MSG" (any case); 1 in an empty directory.
std::uint32_t nextMessageNumber(const std::vector<std::string>& names);

// Writes `message` as a new file in `directory`, numbered after the highest there, made
// exclusively so that it never writes over another program's message.
NetmailStored storeMessageFile(UpdateFiles& files, std::string_view directory,
                               const NetmailMessage& message);

}  // namespace orfzelk
