#include "android/tuyau.hpp"

#include "app/identity.hpp"
#include "bridge/endpoint.hpp"
#include "bridge/json_borne.hpp"

namespace korval::android {

namespace {
std::string ecrire(const nlohmann::json& j) {
  // One line per answer: dump() without indentation never writes a raw newline, even inside texts.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

std::string traiterLigne(const bridge::TableCommandes& table, std::string_view ligne) {
  nlohmann::json id = nullptr;
  if (auto lue = bridge::lireJsonBorne(ligne); lue && lue->is_object()) {
    if (auto it = lue->find("id"); it != lue->end() && (it->is_number_integer() || it->is_string())) id = *it;
  }
  // The desktop bridge's own parsing and dispatch: the same errors for a missing command or a wrong argument.
  nlohmann::json reponse = nlohmann::json::parse(bridge::traiterInvocation(table, ligne).corps, nullptr, false);
  if (!reponse.is_object()) reponse = {{"ok", false}, {"erreur", "Réponse de l'hôte illisible."}};
  nlohmann::json ligneReponse = {{"id", id}};
  ligneReponse.update(reponse);
  return ecrire(ligneReponse);
}

std::string lignePret() { return ecrire({{"pret", true}, {"version", std::string(app::kVersion)}}); }

}  // namespace korval::android
