#pragma once
// Reading one HTTP/1.1 request: the one request reader of the host, for the collaboration server (phones and
// proxies) and the headless port (the page in a local browser). Everything here is a pure function of the bytes, so
// the odd requests they send can be checked one by one (and fuzzed) without a socket.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korval::collab {

inline constexpr std::size_t kTeteMax = 65535;     // a buffer larger than this without the end of the head is dropped
inline constexpr std::size_t kCorpsMax = 4194304;  // 4 MiB
inline constexpr std::size_t kMorceau = 4096;      // bytes per read

struct Requete {
  std::string methode;  // as sent, case-sensitive
  std::string cible;    // the request target as sent: path and query, not decoded
  std::string version;  // the request line's third word ("HTTP/1.1"), empty when it has none
  std::string chemin;   // percent-decoded
  std::string requete;  // after the first "?", not decoded
  std::string jeton;    // bearer token of the last valid Authorization header
  std::vector<std::pair<std::string, std::string>> entetes;  // in order; names in ASCII lower case, values trimmed
  std::size_t longueur = 0;
  std::string corps;
  bool corpsRefuse = false;  // announced longer than its route accepts: not read at all

  // The value of the last header of that name (given in lower case); nullopt when there is none.
  std::optional<std::string_view> entete(std::string_view nom) const;
};

// The body bytes a request may carry, decided from its parsed head (its route); the default is 4 MiB.
using PlafondCorps = std::function<std::size_t(const Requete&)>;

// "+" is a space, "%hh" a byte, a lone "%" stays; the result is read as UTF-8 (invalid sequences → U+FFFD).
std::string decoderPourcent(std::string_view s);

// Decimal with one optional leading "+"; anything else, or an overflow, is 0; capped at `plafond`.
std::size_t lireLongueurContenu(std::string_view valeur, std::size_t plafond = kCorpsMax);

// "Bearer xyz" or "bearer xyz" (value longer than 6 bytes) → "xyz" trimmed; nullopt otherwise.
std::optional<std::string> jetonBearer(std::string_view valeur);

// tete: the bytes up to and including the first CR LF CR LF. nullopt when the request line has no target.
// Content-Length is read up to `longueurMax`.
std::optional<Requete> analyserTete(std::string_view tete, std::size_t longueurMax = kCorpsMax);

// Whether a Host header value names this server listening on `port`. A page that rebinds a name of its own to
// this machine (DNS rebinding) sends that name, which is one the public DNS serves; so the name must be one the
// public DNS never answers for: an IP address (the browser reached this server at it), localhost, a single label
// (resolved by the LAN's own resolver, like the machine's name) or a name under a suffix kept for local networks
// (.local, .lan, .home.arpa, .internal, .localhost). A port, when given, must be this server's. A request without
// Host (no browser sends one) is not this check's business.
bool hoteDuServeur(std::string_view hote, std::uint16_t port);

// One request fed as its bytes arrive, so that the server can gather many requests on one thread and give a thread
// only to a complete one.
class LecteurRequete {
 public:
  enum class Etat { Incomplete, Complete, Abandon };
  // `longueurMax`: the largest body any request may announce (the collaboration server's 4 MiB by default).
  explicit LecteurRequete(PlafondCorps plafond = {}, std::size_t longueurMax = kCorpsMax)
      : plafond_(std::move(plafond)), longueurMax_(longueurMax) {}
  Etat recevoir(std::string_view octets);
  // The peer closed, or a read failed or timed out: a body cut short is complete as it arrived; a head is not.
  Etat finDuFlux();
  Etat etat() const { return etat_; }
  Requete prendre() { return std::move(requete_); }

 private:
  Etat terminerCorps();
  PlafondCorps plafond_;
  std::size_t longueurMax_;
  std::string tampon_;
  std::size_t dejaVu_ = 0;
  bool teteLue_ = false;
  Requete requete_;
  Etat etat_ = Etat::Incomplete;
};

// Bytes read into the buffer, 0 at the end of the stream, negative on an error or a time-out.
using Lecture = std::function<long(char* tampon, std::size_t taille)>;

// One whole request, or nullopt when it must be dropped without an answer (time-out or close before the end of the
// head, oversized head, request line without target). A body cut short is returned as it arrived.
std::optional<Requete> lireRequete(const Lecture& lire, PlafondCorps plafond = {}, std::size_t longueurMax = kCorpsMax);

}  // namespace korval::collab
