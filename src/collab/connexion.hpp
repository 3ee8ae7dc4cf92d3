#pragma once
// Collaborator sign-in: salt lookup, invitation code check, sign-in (with the first-access replacement of the
// initial PIN and password), sign-out and the owner's revocation of one device. The browser derives every secret
// itself; only derivations reach the server, and they are compared in constant time.
#include <string_view>

#include "collab/contexte.hpp"
#include "collab/demande.hpp"
#include "collab/reponse.hpp"

namespace korval::collab {

// The one answer to a failed sign-in, whichever factor was wrong and whether the account exists.
inline constexpr std::string_view kEchecConnexion = "Identifiant, code PIN ou mot de passe incorrect.";

// The first "identifiant=" value of a query, percent-decoded; empty when there is none.
std::string valeurRequete(std::string_view requete, std::string_view cle);

Reponse demanderSel(EtatServeur& etat, const Demande& requete, const Environnement& env);    // GET /api/wifi/salt
Reponse verifierCode(EtatServeur& etat, const Demande& requete, const Environnement& env);   // POST /api/wifi/rejoindre
Reponse ouvrirSession(EtatServeur& etat, const Demande& requete, const Environnement& env);  // POST /api/wifi/login
Reponse fermerSession(EtatServeur& etat, const Demande& requete, const Environnement& env);  // POST /api/wifi/logout

// Marks every session holding this token revoked and writes the state file.
void revoquerSessions(EtatServeur& etat, std::string_view jeton, const Environnement& env);

}  // namespace korval::collab
