#pragma once
// The Android host speaks to this process over a pipe: one JSON request per line on standard input, one JSON answer
// per line on standard output, matched by the request's "id" because calls run side by side and answer in the order
// they finish. The same command table as the desktop answers them, so a command behaves the same on every host.
//   → {"id": 7, "commande": "demarrer_serveur_wifi", "args": {"port": 47820, "snapshotJson": "…"}}
//   ← {"id": 7, "ok": true, "resultat": "…"}   or   {"id": 7, "ok": false, "erreur": "…"}
// The first line written, before any answer, is {"pret": true, "version": "…"}: the host times the start with it.
#include <string>
#include <string_view>

#include "bridge/dispatcher.hpp"

namespace korval::android {

// The answer line (without its newline) for one request line; never throws. A line that is not a JSON object, or
// whose id is neither a number nor a text, is answered with id null so that the host can log it.
std::string traiterLigne(const bridge::TableCommandes& table, std::string_view ligne);

std::string lignePret();

}  // namespace korval::android
