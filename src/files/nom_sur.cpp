#include "files/nom_sur.hpp"

#include <array>
#include <cctype>

namespace korval::files {

namespace {
bool permis(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
         c == '-' || c == '.';
}

// Length in bytes of the UTF-8 character that starts with c, 1 for a stray byte: one character, one underscore,
// whatever its encoding length.
std::size_t longueurCaractere(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::size_t n = 1;
  if (c >= 0xC2 && c <= 0xDF)
    n = 2;
  else if (c >= 0xE0 && c <= 0xEF)
    n = 3;
  else if (c >= 0xF0 && c <= 0xF4)
    n = 4;
  if (i + n > s.size()) return 1;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

// Spaces and dots at the ends, alternately until none is left: Windows drops both silently, so "x ." would be
// saved under another name than the one answered.
std::string_view rogner(std::string_view s) {
  for (;;) {
    const std::size_t avant = s.size();
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    while (!s.empty() && s.front() == '.') s.remove_prefix(1);
    while (!s.empty() && s.back() == '.') s.remove_suffix(1);
    if (s.size() == avant) return s;
  }
}

// Device names that Windows opens instead of a file, whatever the extension ("CON.pdf" is the console).
bool nomReserveWindows(std::string_view nom) {
  std::string racine(nom.substr(0, nom.find('.')));
  while (!racine.empty() && racine.back() == ' ') racine.pop_back();
  for (auto& c : racine) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static constexpr std::array<std::string_view, 4> simples = {"CON", "PRN", "AUX", "NUL"};
  for (auto r : simples)
    if (racine == r) return true;
  return racine.size() == 4 && (racine.starts_with("COM") || racine.starts_with("LPT")) &&
         std::isdigit(static_cast<unsigned char>(racine[3]));
}

// Shortens a long name but keeps a short extension, so "….pdf" still opens as a PDF.
std::string limiterLongueur(std::string nom) {
  if (nom.size() <= kLongueurMaxNom) return nom;
  std::string extension;
  if (const auto point = nom.rfind('.'); point != std::string::npos && nom.size() - point <= 16)
    extension = nom.substr(point);
  std::string tronc(rogner(std::string_view(nom).substr(0, kLongueurMaxNom - extension.size())));
  return tronc.empty() ? std::string() : tronc + extension;
}
}  // namespace

std::string assainirNom(std::string_view nom, std::string_view parDefaut) {
  std::string remplace;
  remplace.reserve(nom.size());
  for (std::size_t i = 0; i < nom.size();) {
    const auto c = static_cast<unsigned char>(nom[i]);
    if (permis(c)) {
      remplace += static_cast<char>(c);
      ++i;
    } else {
      remplace += '_';
      i += longueurCaractere(nom, i);
    }
  }
  std::string sain(rogner(remplace));
  if (sain.empty() || sain.find("..") != std::string::npos) return std::string(parDefaut);
  if (nomReserveWindows(sain)) sain = "_" + sain;
  sain = limiterLongueur(std::move(sain));
  return sain.empty() ? std::string(parDefaut) : sain;
}

}  // namespace korval::files
