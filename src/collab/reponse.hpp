#pragma once
// The one response shape of the host's HTTP servers (the collaboration server, the headless port): the status line,
// Content-Type, Content-Length, the extra headers a server adds, the security headers (the page's policy, nosniff,
// no framing, no referrer), Cache-Control: no-store and Connection: close, then the body; one response per
// connection.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korval::collab {

struct Reponse {
  int statut = 200;
  std::string type;
  std::string corps;
  // Further body pieces, each a shared text followed by a literal: large cached texts (the tables) go out to
  // every phone without being copied per request.
  std::vector<std::pair<std::shared_ptr<const std::string>, std::string>> suite = {};
  // Queue journal ticket that must be on stable storage before this answer leaves (0: none).
  std::uint64_t aVider = 0;
  // Further head lines, name and value, in this order.
  std::vector<std::pair<std::string, std::string>> entetes = {};

  std::size_t taille() const;
  std::string texte() const;  // the whole body
};

inline constexpr std::string_view kTypeJson = "application/json; charset=utf-8";
inline constexpr std::string_view kTypeTexte = "text/plain";

// The status table: the reason phrase of every status the host answers; any other reads as a server error.
std::string_view raison(int statut);

// The head block, empty line included; Content-Length is the body's length even when the body is left out (HEAD).
std::string tete(const Reponse& r);

Reponse reponseJson(int statut, const nlohmann::json& objet);
// {"ok":false,"erreur":message}
Reponse refus(int statut, std::string_view message);
Reponse reponseTexte(int statut, std::string corps);
// A request naming another server in its Host header (a page of another site whose name was pointed at this
// machine): 421 with a short French text.
Reponse refusNomHote();

}  // namespace korval::collab
