#include "files/base64.hpp"

#include <cstdint>

namespace korval::files {

namespace {
int valeur(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

std::optional<std::string> decoderBase64Souple(std::string_view texte) {
  std::string octets;
  octets.reserve(texte.size() / 4 * 3 + 3);
  std::uint32_t accumulateur = 0;
  int bits = 0;
  for (const char brut : texte) {
    const auto c = static_cast<unsigned char>(brut);
    if (c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r') continue;
    if (c == '=') break;
    const int v = valeur(c);
    if (v < 0) return std::nullopt;
    accumulateur = (accumulateur << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      octets += static_cast<char>((accumulateur >> bits) & 0xFF);
    }
  }
  return octets;
}

}  // namespace korval::files
