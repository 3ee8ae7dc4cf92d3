#include "shell/pages.hpp"

#include "assets/asset_table.hpp"
#include "bridge/endpoint.hpp"

namespace korval::shell {

std::string_view cheminSeul(std::string_view cible) {
  const auto fin = cible.find_first_of("?#");
  return fin == std::string_view::npos ? cible : cible.substr(0, fin);
}

Navigation decisionNavigation(std::string_view uri, std::string_view origine) {
  if (uri == "about:blank" || uri == "about:srcdoc") return Navigation::Autorisee;
  if (!uri.starts_with(origine)) return Navigation::Externe;
  // The origin exactly, or followed by the path, query or fragment (never "korval://localhost.evil").
  const std::string_view reste = uri.substr(origine.size());
  return reste.empty() || reste.front() == '/' || reste.front() == '?' || reste.front() == '#' ? Navigation::Autorisee
                                                                                               : Navigation::Externe;
}

std::optional<std::string_view> cheminSousOrigine(std::string_view url, std::string_view origine) {
  if (!url.starts_with(origine)) return std::nullopt;
  url.remove_prefix(origine.size());
  if (url.empty()) return std::string_view("/");
  if (url.front() != '/') return std::nullopt;
  return cheminSeul(url);
}

Fichier servirFichier(std::string_view chemin, std::string_view jetonPont) {
  const assets::Entree* entree = assets::resoudre(cheminSeul(chemin));
  if (!entree) return {404, "text/plain; charset=utf-8", "Introuvable"};
  auto contenu = assets::decompresser(*entree);
  if (!contenu) return {500, "text/plain; charset=utf-8", "Fichier embarqué illisible"};
  if (entree->chemin == "/index.html" && !jetonPont.empty())
    return {200, std::string(entree->typeMedia), bridge::injecterPont(*contenu, jetonPont)};
  return {200, std::string(entree->typeMedia), std::move(*contenu)};
}

}  // namespace korval::shell
