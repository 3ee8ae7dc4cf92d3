#pragma once
// The interface's Base64 as it arrives: wrapped lines and stray blanks are tolerated, decoding stops at the first
// '=' whatever follows, and only a character outside the standard alphabet is an error.
#include <optional>
#include <string>
#include <string_view>

namespace korval::files {

inline constexpr std::string_view kErreurBase64 = "Caractère base64 invalide";

// The decoded bytes, or nullopt for a character outside the alphabet.
std::optional<std::string> decoderBase64Souple(std::string_view texte);

// Standard alphabet with padding, on one line.
std::string encoderBase64(std::string_view octets);

}  // namespace korval::files
