#include "collab/requete.hpp"

#include <limits>

#include "collab/texte.hpp"

namespace korval::collab {

namespace {
int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string decoderPourcent(std::string_view s) {
  std::string octets;
  octets.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '+') {
      octets += ' ';
    } else if (c == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
      octets += static_cast<char>(hex(s[i + 1]) * 16 + hex(s[i + 2]));
      i += 2;
    } else {
      octets += c;
    }
  }
  return utf8Valide(octets);
}

std::size_t lireLongueurContenu(std::string_view v) {
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  if (v.empty()) return 0;
  std::uint64_t n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return 0;
    const auto chiffre = static_cast<std::uint64_t>(c - '0');
    if (n > (std::numeric_limits<std::uint64_t>::max() - chiffre) / 10) return 0;
    n = n * 10 + chiffre;
  }
  return n > kCorpsMax ? kCorpsMax : static_cast<std::size_t>(n);
}

std::optional<std::string> jetonBearer(std::string_view v) {
  if (v.size() <= 6) return std::nullopt;
  if (v.substr(0, 7) != "Bearer " && v.substr(0, 7) != "bearer ") return std::nullopt;
  return std::string(rogner(v.substr(7)));
}

std::optional<Requete> analyserTete(std::string_view octets) {
  const std::string texte = utf8Valide(octets);
  std::string_view t = texte;
  const auto lf = t.find('\n');
  std::string_view ligne = t.substr(0, lf);
  if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
  const auto m = mots(ligne);
  if (m.size() < 2) return std::nullopt;
  Requete r;
  r.methode = std::string(m[0]);
  const auto q = m[1].find('?');
  r.chemin = decoderPourcent(m[1].substr(0, q));
  if (q != std::string_view::npos) r.requete = std::string(m[1].substr(q + 1));
  std::string_view reste = lf == std::string_view::npos ? std::string_view{} : t.substr(lf + 1);
  while (!reste.empty()) {
    const auto fin = reste.find('\n');
    std::string_view l = reste.substr(0, fin);
    reste = fin == std::string_view::npos ? std::string_view{} : reste.substr(fin + 1);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    if (l.empty()) break;
    const auto dp = l.find(':');
    if (dp == std::string_view::npos) continue;
    const std::string nom = minusculesAscii(rogner(l.substr(0, dp)));
    const std::string_view valeur = rogner(l.substr(dp + 1));
    if (nom == "authorization") {
      if (auto j = jetonBearer(valeur)) r.jeton = std::move(*j);
    } else if (nom == "content-length") {
      r.longueur = lireLongueurContenu(valeur);
    }
  }
  return r;
}

std::optional<Requete> lireRequete(const Lecture& lire) {
  std::string tampon;
  char bloc[kMorceau];
  std::size_t fin = std::string::npos, dejaVu = 0;
  for (;;) {
    fin = tampon.find("\r\n\r\n", dejaVu);
    if (fin != std::string::npos) break;
    dejaVu = tampon.size() < 3 ? 0 : tampon.size() - 3;
    if (tampon.size() > kTeteMax) return std::nullopt;
    const long n = lire(bloc, sizeof bloc);
    if (n <= 0) return std::nullopt;
    tampon.append(bloc, static_cast<std::size_t>(n));
  }
  auto r = analyserTete(std::string_view(tampon).substr(0, fin + 4));
  if (!r) return std::nullopt;
  r->corps = tampon.substr(fin + 4);
  while (r->corps.size() < r->longueur) {
    const long n = lire(bloc, sizeof bloc);
    if (n <= 0) break;
    r->corps.append(bloc, static_cast<std::size_t>(n));
  }
  if (r->corps.size() > r->longueur) r->corps.resize(r->longueur);
  return r;
}

}  // namespace korval::collab
