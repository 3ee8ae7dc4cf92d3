#pragma once
// The page's side of the bridge, spoken over HTTP to the page's own origin in both modes:
// POST /__hote/invoke, header X-Korval-Bridge: <token>, body {"commande": "...", "args": {...}}.
// A call carrying a text of megabytes (a published snapshot, a file in Base64) sends it as it is instead:
// the body is {"commande": "...", "args": {...the others...}, "texte": "<argument name>"}, a line break, then that
// argument's text to the end of the body. Escaping it into JSON on the page and unescaping it here is pure waste.
#include <string>
#include <string_view>

#include "bridge/dispatcher.hpp"

namespace korval::bridge {

inline constexpr std::string_view kCheminInvoke = "/__hote/invoke";
inline constexpr std::string_view kEnteteJeton = "X-Korval-Bridge";

struct ReponseHttp {
  int statut = 200;
  std::string corps;  // JSON
};

bool jetonValide(std::string_view attendu, std::string_view recu);  // constant time

// The token has already been checked by the transport; this parses and dispatches.
ReponseHttp traiterInvocation(const TableCommandes& table, std::string_view corps);

// Token check, then traiterInvocation. Origin checks are the transport's business.
ReponseHttp traiterRequeteBridge(const TableCommandes& table, std::string_view jeton, std::string_view jetonRecu,
                                 std::string_view corps);

// Inserts the token's meta element (the window modes' page only); the interface reads it and installs
// window.korvalHote / window.__korvalHote itself.
inline constexpr std::string_view kNomMetaJeton = "korval-host-bridge";
std::string injecterPont(std::string_view html, std::string_view jeton);

}  // namespace korval::bridge
