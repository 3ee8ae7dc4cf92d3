#pragma once
// A small secret kept on disk for this user account only. Windows seals it with DPAPI (CryptProtectData, user
// scope): the bytes on disk open only for the same user on the same machine. On Linux the bytes are kept as they
// are and the protection is the file's mode (0600, set by the atomic write), as for the server's state files.
#include <optional>
#include <string>
#include <string_view>

namespace korval::platform {

// The bytes to write; nullopt when the system refuses to seal them.
std::optional<std::string> scellerSecret(std::string_view clair);

// The secret back; nullopt when the bytes were sealed for another account or are damaged.
std::optional<std::string> desceller(std::string_view scelle);

}  // namespace korval::platform
