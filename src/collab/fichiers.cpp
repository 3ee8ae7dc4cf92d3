#include "collab/fichiers.hpp"

#include "assets/asset_table.hpp"
#include "collab/texte.hpp"
#include "platform/fichier.hpp"

namespace korval::collab {

namespace {
bool finitPar(std::string_view s, std::string_view fin) {
  return s.size() >= fin.size() && s.substr(s.size() - fin.size()) == fin;
}
}  // namespace

std::string marquerPage(std::string_view html) {
  constexpr std::string_view kFinTete = "</head>";
  if (html.find(kFinTete) == std::string_view::npos) return std::string(kMarqueur) + std::string(html);
  std::string r;
  r.reserve(html.size() + 2 * kMarqueur.size());
  std::size_t pos = 0;
  for (auto i = html.find(kFinTete); i != std::string_view::npos; i = html.find(kFinTete, i + kFinTete.size())) {
    r.append(html.substr(pos, i - pos));
    r.append(kMarqueur);
    pos = i;
  }
  r.append(html.substr(pos));
  return r;
}

std::string_view typeSecours(std::string_view nom) {
  if (nom.size() < 3) return "application/octet-stream";
  const std::string n = minusculesAscii(nom);
  if (finitPar(n, ".html")) return "text/html; charset=utf-8";
  if (finitPar(n, ".js") || finitPar(n, ".mjs")) return "application/javascript; charset=utf-8";
  if (finitPar(n, ".css")) return "text/css; charset=utf-8";
  if (finitPar(n, ".svg")) return "image/svg+xml";
  if (finitPar(n, ".png")) return "image/png";
  if (finitPar(n, ".jpg") || finitPar(n, ".jpeg")) return "image/jpeg";
  if (finitPar(n, ".json")) return "application/json; charset=utf-8";
  if (finitPar(n, ".woff2")) return "font/woff2";
  if (finitPar(n, ".ico")) return "image/x-icon";
  return "application/octet-stream";
}

std::optional<Fichier> chercherFichier(std::string_view chemin, const std::filesystem::path& dossierSecours) {
  while (!chemin.empty() && chemin.front() == '/') chemin.remove_prefix(1);
  // A NUL byte would cut the name short at the system call; ".." would climb out of the folder.
  if (chemin.find("..") != std::string_view::npos || chemin.find('\0') != std::string_view::npos) return std::nullopt;
  if (const auto* e = assets::resoudre(chemin)) {
    if (auto octets = assets::decompresser(*e)) return Fichier{std::move(*octets), std::string(e->typeMedia)};
    return std::nullopt;
  }
  if (chemin.empty()) return std::nullopt;
  const auto fichier = dossierSecours / std::filesystem::path(std::string(chemin));
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fichier, ec)) return std::nullopt;
  auto octets = platform::lireFichier(fichier);
  if (!octets) return std::nullopt;
  return Fichier{std::move(*octets), std::string(typeSecours(chemin))};
}

Reponse servirFichiers(std::string_view chemin, const std::filesystem::path& dossierSecours) {
  bool page = chemin == "/" || chemin == "/rejoindre-equipe" || chemin.substr(0, 18) == "/rejoindre-equipe/";
  if (!page) {
    const auto barre = chemin.rfind('/');
    const auto segment = barre == std::string_view::npos ? chemin : chemin.substr(barre + 1);
    page = segment.find('.') == std::string_view::npos;
  }
  if (!page) {
    auto f = chercherFichier(chemin, dossierSecours);
    if (!f) return reponseTexte(404, "Not Found");
    return {200, std::move(f->type), std::move(f->octets)};
  }
  auto index = chercherFichier("index.html", dossierSecours);
  if (!index) return reponseTexte(404, "index.html introuvable");
  return {200, "text/html; charset=utf-8", marquerPage(utf8Valide(index->octets))};
}

}  // namespace korval::collab
