/*
 * Derives a stable salt for an unknown identifier by keying SipHash-2-4 with a 32-byte secret
 * given as 64 hex digits. selFictif parses the hex, splits the bytes into two 128-bit keys, hashes
 * the identifier under each, and prints the two 64-bit results as 32 hex digits, so one secret and
 * one identifier always give the same salt.
 */
#include "collab/sel_fictif.hpp"

#include <array>

namespace korval::collab {

namespace {
// b is only ever 13, 16, 17, 21 or 32 here; a b of 0 would shift by 64, which is undefined.
constexpr std::uint64_t rotation(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct Etat {
  std::uint64_t v0, v1, v2, v3;
  void tour() {
    v0 += v1;
    v1 = rotation(v1, 13) ^ v0;
    v0 = rotation(v0, 32);
    v2 += v3;
    v3 = rotation(v3, 16) ^ v2;
    v0 += v3;
    v3 = rotation(v3, 21) ^ v0;
    v2 += v1;
    v1 = rotation(v1, 17) ^ v2;
    v2 = rotation(v2, 32);
  }
  void absorber(std::uint64_t m) {
    v3 ^= m;
    tour();
    tour();
    v0 ^= m;
  }
};

std::uint64_t motPetitBoutiste(const unsigned char* p, std::size_t n) {
  std::uint64_t m = 0;
  // Byte i lands at bits 8i to 8i+7, so bytes 01 02 give 0x0201. An n below 8 leaves the high
  // bytes zero, which the last block relies on.
  for (std::size_t i = 0; i < n; ++i) m |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  return m;
}

int valeurHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::uint64_t sipHash24(std::uint64_t k0, std::uint64_t k1, std::string_view message) {
  Etat e{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
         k1 ^ 0x7465646279746573ULL};
  const auto* p = reinterpret_cast<const unsigned char*>(message.data());
  const std::size_t entiers = message.size() / 8 * 8;
  for (std::size_t i = 0; i < entiers; i += 8) e.absorber(motPetitBoutiste(p + i, 8));
  // The last block always runs, even for a length that is a multiple of 8. It holds the 0 to 7
  // leftover bytes, with the length mod 256 in the top byte. An 11-byte message gives 3 bytes and
  // 0x0b << 56.
  e.absorber(motPetitBoutiste(p + entiers, message.size() - entiers) |
             (static_cast<std::uint64_t>(message.size() & 0xff) << 56));
  e.v2 ^= 0xff;
  for (int i = 0; i < 4; ++i) e.tour();
  return e.v0 ^ e.v1 ^ e.v2 ^ e.v3;
}

std::string selFictif(std::string_view secretHex, std::string_view identifiant) {
  // A wrong length or any non-hex digit returns an empty salt, not a partial one.
  if (secretHex.size() != 2 * kOctetsSecretSel) return {};
  std::array<unsigned char, kOctetsSecretSel> octets{};
  for (std::size_t i = 0; i < octets.size(); ++i) {
    const int fort = valeurHex(secretHex[2 * i]);
    const int faible = valeurHex(secretHex[2 * i + 1]);
    if (fort < 0 || faible < 0) return {};
    octets[i] = static_cast<unsigned char>(fort * 16 + faible);
  }
  // Two independent halves of 64 bits, one per half of the secret.
  const std::uint64_t a = sipHash24(motPetitBoutiste(&octets[0], 8), motPetitBoutiste(&octets[8], 8), identifiant);
  const std::uint64_t b = sipHash24(motPetitBoutiste(&octets[16], 8), motPetitBoutiste(&octets[24], 8), identifiant);
  static constexpr char kChiffres[] = "0123456789abcdef";
  std::string sel;
  sel.reserve(32);
  for (const std::uint64_t moitie : {a, b})
    for (int decalage = 60; decalage >= 0; decalage -= 4) sel += kChiffres[(moitie >> decalage) & 0xf];
  return sel;
}

}  // namespace korval::collab
