#include "platform/ligne_cmd.hpp"

namespace korval::platform {

std::optional<LigneStart> ligneStart(std::string_view programme, std::string_view cible) {
  if (cible.empty()) return std::nullopt;
  for (unsigned char c : cible)
    if (c == '"' || c < 0x20 || c == 0x7f) return std::nullopt;
  for (unsigned char c : programme)
    if (c == '"' || c < 0x20) return std::nullopt;
  LigneStart r;
  // /V:OFF: a machine whose registry turns delayed expansion on must not expand "!" in an address.
  r.ligne = "\"" + std::string(programme) + "\" /V:OFF /C start \"\" \"%" + std::string(kVariableCible) + "%\"";
  r.cible = std::string(cible);
  return r;
}

}  // namespace korval::platform
