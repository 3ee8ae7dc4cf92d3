#pragma once
// The route table and the serving of one connection: read, dispatch, answer once, close.
#include <string_view>

#include "collab/reponse.hpp"
#include "collab/requete.hpp"
#include "collab/wifi_runtime.hpp"
#include "platform/socket.hpp"

namespace korval::collab {

enum class Route { Options, Info, Sel, Rejoindre, Login, Logout, Snapshot, Mutate, Fichiers, NonPermise };

// Method and decoded path, both case-sensitive; OPTIONS first whatever the path.
Route router(std::string_view methode, std::string_view chemin);

// GET /api/wifi/info
Reponse informations(const EtatServeur& etat);

// The answer of a route that reads or changes the state, computed with the lock held.
Reponse traiterSousVerrou(Route route, EtatServeur& etat, const Requete& requete, const Environnement& env);

// Whole life of one accepted connection (blocking reads and writes with 5 s time-outs). Never throws.
void servirConnexion(platform::Socket connexion, const WifiRuntime& runtime);

}  // namespace korval::collab
