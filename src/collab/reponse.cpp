#include "collab/reponse.hpp"

#include "app/identity.hpp"
#include "collab/json_outils.hpp"

namespace korval::collab {

std::string_view raison(int statut) {
  switch (statut) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 409:
      return "Conflict";
    case 413:
      return "Payload Too Large";
    case 421:
      return "Misdirected Request";
    case 429:
      return "Too Many Requests";
    case 503:
      return "Service Unavailable";
    case 507:
      return "Insufficient Storage";
    default:
      return "Internal Server Error";
  }
}

std::size_t Reponse::taille() const {
  std::size_t n = corps.size();
  for (const auto& [partage, litteral] : suite) n += partage->size() + litteral.size();
  return n;
}

std::string Reponse::texte() const {
  std::string t;
  t.reserve(taille());
  t += corps;
  for (const auto& [partage, litteral] : suite) {
    t += *partage;
    t += litteral;
  }
  return t;
}

namespace {
// Every answer of both servers carries them, the page and the API alike: no script but the application's own, no
// guessing of content types, no framing by another site, no address (an invitation code) leaking as a referrer.
const std::string& entetesSecurite() {
  static const std::string lignes = "\r\nContent-Security-Policy: " + std::string(app::kPolitiqueSecurite) +
                                    "\r\nX-Content-Type-Options: nosniff\r\nX-Frame-Options: DENY"
                                    "\r\nReferrer-Policy: no-referrer";
  return lignes;
}

// A line break inside a value would end the head early and let the rest pass for headers or body: a value is
// written without any.
void ajouterSurUneLigne(std::string& t, std::string_view valeur) {
  for (char c : valeur)
    if (c != '\r' && c != '\n') t += c;
}
}  // namespace

std::string tete(const Reponse& r) {
  std::string t;
  t.reserve(160 + entetesSecurite().size() + r.type.size());
  t += "HTTP/1.1 ";
  t += std::to_string(r.statut);
  t += ' ';
  t += raison(r.statut);
  t += "\r\nContent-Type: ";
  ajouterSurUneLigne(t, r.type);
  t += "\r\nContent-Length: ";
  t += std::to_string(r.taille());
  for (const auto& [nom, valeur] : r.entetes) {
    t += "\r\n";
    ajouterSurUneLigne(t, nom);
    t += ": ";
    ajouterSurUneLigne(t, valeur);
  }
  t += entetesSecurite();
  t += "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
  return t;
}

Reponse reponseJson(int statut, const nlohmann::json& objet) {
  return {statut, std::string(kTypeJson), compact(objet)};
}

Reponse refus(int statut, std::string_view message) {
  return reponseJson(statut, {{"ok", false}, {"erreur", std::string(message)}});
}

Reponse reponseTexte(int statut, std::string corps) { return {statut, std::string(kTypeTexte), std::move(corps)}; }

Reponse refusNomHote() { return {421, "text/plain; charset=utf-8", "Nom d'hôte inconnu de ce serveur."}; }

}  // namespace korval::collab
