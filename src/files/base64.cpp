#include "files/base64.hpp"

#include <algorithm>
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

std::string encoderBase64(std::string_view octets) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string r;
  r.reserve((octets.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < octets.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, octets.size() - i);
    std::uint32_t bloc = 0;
    for (std::size_t k = 0; k < 3; ++k) bloc = (bloc << 8) | (k < n ? static_cast<unsigned char>(octets[i + k]) : 0u);
    for (std::size_t k = 0; k < 4; ++k) r += k <= n ? kAlphabet[(bloc >> (18 - 6 * k)) & 0x3F] : '=';
  }
  return r;
}

}  // namespace korval::files
