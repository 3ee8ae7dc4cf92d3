/*
 * Reads HTTP requests. LecteurRequete gathers bytes until the blank line that ends the head, then
 * hands the head to analyserTete, which splits the request line and header lines, lowercases
 * header names and picks out a bearer token and Content-Length. The body is then read up to that
 * length, unless a per-route limit refuses it. lireRequete drives the reader from a read callback
 * until it finishes. hoteDuServeur checks that a Host header names a literal address or a local
 * name, with the server's own port if it gives one.
 */
#include "collab/requete.hpp"

#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>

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
    // A '+' becomes a space here, in the path as well as in queries.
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

std::size_t lireLongueurContenu(std::string_view v, std::size_t plafond) {
  // A leading '+' is allowed. Empty text, any non-digit or a value past uint64 gives 0, while an
  // oversized value that still fits is clamped to plafond: 20 nines gives 0, but 5000 with plafond
  // 1000 gives 1000.
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  if (v.empty()) return 0;
  std::uint64_t n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return 0;
    const auto chiffre = static_cast<std::uint64_t>(c - '0');
    if (n > (std::numeric_limits<std::uint64_t>::max() - chiffre) / 10) return 0;
    n = n * 10 + chiffre;
  }
  return n > plafond ? plafond : static_cast<std::size_t>(n);
}

std::optional<std::string> jetonBearer(std::string_view v) {
  // "Bearer" alone, with nothing after it, is refused; only the two exact casings "Bearer " and
  // "bearer " are recognised, and the token is trimmed.
  if (v.size() <= 6) return std::nullopt;
  if (v.substr(0, 7) != "Bearer " && v.substr(0, 7) != "bearer ") return std::nullopt;
  return std::string(rogner(v.substr(7)));
}

std::optional<std::string_view> Requete::entete(std::string_view nom) const {
  // Searching from the end makes the last header of a name win; names are stored lowercased, so
  // callers must pass lowercase.
  for (auto it = entetes.rbegin(); it != entetes.rend(); ++it)
    if (it->first == nom) return it->second;
  return std::nullopt;
}

namespace {

bool ipv4(std::string_view s) {
  int octets = 0;
  while (true) {
    std::size_t n = 0;
    unsigned valeur = 0;
    // Up to four digits are read so that "1234" fails the n > 3 test; leading zeros such as "010"
    // pass, and "256" fails the 255 bound.
    while (n < s.size() && n < 4 && s[n] >= '0' && s[n] <= '9')
      valeur = valeur * 10 + static_cast<unsigned>(s[n++] - '0');
    if (n == 0 || n > 3 || valeur > 255) return false;
    s.remove_prefix(n);
    if (++octets == 4) return s.empty();
    if (s.empty() || s.front() != '.') return false;
    s.remove_prefix(1);
  }
}

// "[…]" around hexadecimal digits, colons and dots: the browser sends IPv6 literals in brackets.
bool ipv6(std::string_view s) {
  // The check is loose: brackets, at least two colons, and only hex digits, colons and dots
  // inside.
  if (s.size() < 4 || s.front() != '[' || s.back() != ']') return false;
  s = s.substr(1, s.size() - 2);
  return std::count(s.begin(), s.end(), ':') >= 2 &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c) || c == ':' || c == '.'; });
}

bool etiquette(std::string_view e) {
  return !e.empty() && e.size() <= 63 && e.front() != '-' && e.back() != '-' &&
         std::all_of(e.begin(), e.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; });
}

bool nomLocal(std::string_view nom) {
  if (nom.empty() || nom.size() > 253) return false;
  for (std::size_t debut = 0;;) {
    const auto fin = nom.find('.', debut);
    if (!etiquette(nom.substr(debut, fin == std::string_view::npos ? std::string_view::npos : fin - debut)))
      return false;
    if (fin == std::string_view::npos) break;
    debut = fin + 1;
  }
  // A single label such as "traiteur" is accepted; a dotted name is accepted only under a listed
  // local suffix, so "exemple.com" is refused.
  if (nom.find('.') == std::string_view::npos) return true;
  for (std::string_view suffixe : {".local", ".lan", ".home.arpa", ".internal", ".localhost"})
    if (nom.ends_with(suffixe)) return true;
  return false;
}

}  // namespace

bool hoteDuServeur(std::string_view hote, std::uint16_t port) {
  std::string nom = minusculesAscii(hote);
  // The port follows the last colon that is not inside an IPv6 literal's brackets.
  const auto deuxPoints = nom.rfind(':');
  // "[fe80::1]:8080" has its last colon after ']', so it has a port; in "[fe80::1]" the colon is
  // inside the brackets. A host with no port is accepted whatever the server's port.
  if (deuxPoints != std::string::npos && (nom.front() != '[' || deuxPoints > nom.rfind(']'))) {
    const std::string_view p = std::string_view(nom).substr(deuxPoints + 1);
    // At most five digits, equal to the port: "08080" matches 8080, and "99999" fails without
    // overflow.
    if (p.empty() || p.size() > 5 ||
        !std::all_of(p.begin(), p.end(), [](unsigned char c) { return std::isdigit(c); }) ||
        std::stoul(std::string(p)) != port)
      return false;
    nom.resize(deuxPoints);
  }
  if (!nom.empty() && nom.back() == '.') nom.pop_back();  // "traiteur.lan." is the same absolute name
  return ipv4(nom) || ipv6(nom) || nomLocal(nom);
}

std::optional<Requete> analyserTete(std::string_view octets, std::size_t longueurMax) {
  const std::string texte = utf8Valide(octets);
  std::string_view t = texte;
  const auto lf = t.find('\n');
  std::string_view ligne = t.substr(0, lf);
  if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
  // A request line needs at least a method and a target; the version is optional.
  const auto m = mots(ligne);
  if (m.size() < 2) return std::nullopt;
  Requete r;
  r.methode = std::string(m[0]);
  r.cible = std::string(m[1]);
  if (m.size() > 2) r.version = std::string(m[2]);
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
    // Header lines without a colon are skipped, and the first empty line ends the head.
    if (dp == std::string_view::npos) continue;
    const std::string nom = minusculesAscii(rogner(l.substr(0, dp)));
    const std::string_view valeur = rogner(l.substr(dp + 1));
    if (nom == "authorization") {
      if (auto j = jetonBearer(valeur)) r.jeton = std::move(*j);
    } else if (nom == "content-length") {
      // A later Content-Length replaces an earlier one.
      r.longueur = lireLongueurContenu(valeur, longueurMax);
    }
    // Every header is recorded, including an Authorization that is not a bearer token.
    r.entetes.emplace_back(nom, valeur);
  }
  return r;
}

LecteurRequete::Etat LecteurRequete::terminerCorps() {
  // The body stays incomplete until it reaches the announced length, and any surplus bytes after
  // it are cut.
  if (requete_.corps.size() < requete_.longueur) return etat_;
  requete_.corps.resize(requete_.longueur);
  return etat_ = Etat::Complete;
}

LecteurRequete::Etat LecteurRequete::recevoir(std::string_view octets) {
  if (etat_ != Etat::Incomplete) return etat_;
  if (teteLue_) {
    // Only the bytes still missing are appended, and the rest of the chunk is dropped.
    requete_.corps.append(octets.substr(0, requete_.longueur - requete_.corps.size()));
    return terminerCorps();
  }
  tampon_.append(octets);
  const auto fin = tampon_.find("\r\n\r\n", dejaVu_);
  if (fin == std::string::npos) {
    // The search resumes three bytes back because the terminator can straddle chunks, for example
    // "\r\n\r" in one chunk and "\n" in the next.
    dejaVu_ = tampon_.size() < 3 ? 0 : tampon_.size() - 3;
    if (tampon_.size() > kTeteMax) etat_ = Etat::Abandon;
    return etat_;
  }
  auto r = analyserTete(std::string_view(tampon_).substr(0, fin + 4), longueurMax_);
  if (!r) return etat_ = Etat::Abandon;
  requete_ = std::move(*r);
  teteLue_ = true;
  // When the route's limit is below the announced length, the request completes at once with an
  // empty body and corpsRefuse set.
  if (plafond_ && requete_.longueur > plafond_(requete_)) {
    // Not worth reading: the route could not use it. The caller answers without waiting for it.
    requete_.corpsRefuse = true;
    requete_.longueur = 0;
  }
  // Bytes that arrived with the head start the body, up to its length.
  requete_.corps = tampon_.substr(fin + 4, requete_.longueur);
  tampon_.clear();
  tampon_.shrink_to_fit();
  return terminerCorps();
}

LecteurRequete::Etat LecteurRequete::finDuFlux() {
  // If the stream ends after the head, the request counts as complete even when its body is short;
  // if it ends before the head, the reader gives up.
  if (etat_ == Etat::Incomplete) etat_ = teteLue_ ? Etat::Complete : Etat::Abandon;
  return etat_;
}

std::optional<Requete> lireRequete(const Lecture& lire, PlafondCorps plafond, std::size_t longueurMax) {
  LecteurRequete lecteur(std::move(plafond), longueurMax);
  char bloc[kMorceau];
  while (lecteur.etat() == LecteurRequete::Etat::Incomplete) {
    // A result of zero or below, whether end of stream or error, is treated as the end of the
    // stream.
    const long n = lire(bloc, sizeof bloc);
    if (n <= 0)
      lecteur.finDuFlux();
    else
      lecteur.recevoir(std::string_view(bloc, static_cast<std::size_t>(n)));
  }
  if (lecteur.etat() == LecteurRequete::Etat::Abandon) return std::nullopt;
  return lecteur.prendre();
}

}  // namespace korval::collab
