#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace korval::shell {

struct Fichier {
  int statut = 200;
  std::string typeMedia;
  std::string corps;
};

// A file of the embedded interface for the window or the headless port. The page itself gets the bridge token
// and its installer script (none when the token is empty); the collaboration server serves the same table without
// them.
Fichier servirFichier(std::string_view chemin, std::string_view jetonPont);

// Where the window may go. Its one origin holds every user's data, so it never leaves it: an address of our own
// (or the blank page of a print frame) loads in the window; anything else (a link in a record's notes, a stray
// location change) is handed to the link rules of ouvrir_url_externe and the window stays where it is.
inline constexpr std::string_view kOrigineFenetre = "korval://localhost";
enum class Navigation { Autorisee, Externe };
// The origin is the window's own: korval://localhost in WebKitGTK, https://korval.localhost in WebView2.
Navigation decisionNavigation(std::string_view uri, std::string_view origine = kOrigineFenetre);

// Strips the query and fragment of a request target.
std::string_view cheminSeul(std::string_view cible);

// The path of an absolute URL under the given origin ("https://korval.localhost/assets/x.js?v=1" → "/assets/x.js"),
// or nullopt for any other origin (the origin must be followed by "/" or nothing, so "…localhost.evil" is not ours).
std::optional<std::string_view> cheminSousOrigine(std::string_view url, std::string_view origine);

}  // namespace korval::shell
