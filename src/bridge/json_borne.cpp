#include "bridge/json_borne.hpp"

namespace korval::bridge {

bool profondeurRaisonnable(std::string_view s, int maximum) {
  int profondeur = 0;
  bool dansTexte = false, echappe = false;
  for (char c : s) {
    if (dansTexte) {
      if (echappe)
        echappe = false;
      else if (c == '\\')
        echappe = true;
      else if (c == '"')
        dansTexte = false;
    } else if (c == '"') {
      dansTexte = true;
    } else if (c == '[' || c == '{') {
      if (++profondeur > maximum) return false;
    } else if (c == ']' || c == '}') {
      --profondeur;
    }
  }
  return true;
}

std::optional<nlohmann::json> lireJsonBorne(std::string_view texte, std::string* erreur) {
  if (!profondeurRaisonnable(texte)) {
    if (erreur) *erreur = "imbrication de plus de " + std::to_string(kProfondeurJsonMax) + " niveaux";
    return std::nullopt;
  }
  if (!erreur) {
    auto j = nlohmann::json::parse(texte, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
  }
  try {
    return nlohmann::json::parse(texte);
  } catch (const nlohmann::json::exception& e) {
    // nlohmann's description without its "[json.exception.parse_error.101] " prefix.
    const std::string quoi = e.what();
    const auto fin = quoi.find("] ");
    *erreur = !quoi.empty() && quoi.front() == '[' && fin != std::string::npos ? quoi.substr(fin + 2) : quoi;
    return std::nullopt;
  }
}

}  // namespace korval::bridge
