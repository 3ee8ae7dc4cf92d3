// libFuzzer target for the response writer and its status table: whatever a handler puts in a response, the head
// announces exactly the body that follows, with a known reason, and ends where the body starts.
#include "collab/reponse.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

using namespace korval::collab;

namespace {
void exiger(bool condition) {
  if (!condition) std::abort();
}

std::string_view prendre(std::string_view& reste, std::size_t n) {
  const auto k = std::min(n, reste.size());
  const auto r = reste.substr(0, k);
  reste.remove_prefix(k);
  return r;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  if (taille < 4) return 0;
  std::string_view reste(reinterpret_cast<const char*>(donnees) + 4, taille - 4);
  const int statut = static_cast<int>(donnees[0] | (donnees[1] << 8)) - 1000;
  Reponse r{statut, std::string(prendre(reste, donnees[2] % 32)), std::string(prendre(reste, donnees[3] * 4u))};
  while (!reste.empty()) {
    const auto partage = std::make_shared<const std::string>(prendre(reste, 1 + reste.size() / 3));
    r.suite.emplace_back(partage, std::string(prendre(reste, 8)));
  }
  const std::string tete = korval::collab::tete(r);
  const std::string corps = r.texte();
  exiger(corps.size() == r.taille());
  exiger(tete.starts_with("HTTP/1.1 " + std::to_string(statut) + " " + std::string(raison(statut)) + "\r\n"));
  exiger(!raison(statut).empty());
  exiger(tete.find("\r\nContent-Length: " + std::to_string(corps.size()) + "\r\n") != std::string::npos);
  exiger(tete.ends_with("\r\n\r\n") && tete.find("\r\n\r\n") == tete.size() - 4);
  reponseJson(statut, nlohmann::json(std::string(corps)));
  refus(statut, corps);
  return 0;
}
