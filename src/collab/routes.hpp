#pragma once
// The route table and the serving of one connection: read, dispatch, answer once, close.
#include <chrono>
#include <string>
#include <string_view>

#include "collab/contexte.hpp"
#include "collab/demande.hpp"
#include "collab/reponse.hpp"
#include "collab/requete.hpp"
#include "platform/socket.hpp"

namespace korval::collab {

enum class Route { Options, Info, Sel, Rejoindre, Login, Logout, Snapshot, Mutate, Fichiers, NonPermise };

// Method and decoded path, both case-sensitive; OPTIONS first whatever the path.
Route router(std::string_view methode, std::string_view chemin);

// Body bytes a route reads: sign-in, code and sign-out carry a few derivations, a mutation one whole record;
// every other route reads none.
inline constexpr std::size_t kCorpsConnexionMax = 16 * 1024;
std::size_t plafondCorps(Route route);
// The same, from a parsed head, for the request reader.
std::size_t plafondCorpsRequete(const Requete& requete);

// GET /api/wifi/info
Reponse informations(const EtatServeur& etat);

// The answer of a route that reads or changes the state, computed with the lock held.
Reponse traiterSousVerrou(Route route, Verrouille<EtatServeur>& etat, const Demande& demande, const Environnement& env);

using Instant = std::chrono::steady_clock::time_point;

// The rest of one connection's life on its own thread: finish reading the request if it is not complete yet
// (blocking, until `limite`) and answer it once; the caller closes it. Never throws.
void servirConnexion(const platform::Socket& connexion, LecteurRequete lecteur, const std::string& adresse,
                     const ContexteCollaboration& runtime, Instant limite);

}  // namespace korval::collab
