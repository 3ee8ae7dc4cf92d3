#pragma once
// A request as the handlers see it: its body already parsed. It is built from the bytes before the lock of the
// state is taken, so a client sending megabytes of JSON costs its own thread time, never everybody's.
#include <string>

#include "collab/json_outils.hpp"
#include "collab/requete.hpp"

namespace korval::collab {

struct Demande {
  std::string jeton;    // bearer token
  std::string requete;  // query, not decoded
  std::string adresse;  // the client's address, for the throttles
  json corps;           // a body that is not valid JSON (or nests too deep) counts as an empty object

  // Implicit on purpose: a parsed request is what every handler takes.
  Demande(const Requete& r, std::string adresseClient = {})  // NOLINT(google-explicit-constructor)
      : jeton(r.jeton), requete(r.requete), adresse(std::move(adresseClient)), corps(lireCorps(r.corps)) {}
};

}  // namespace korval::collab
