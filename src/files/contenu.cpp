#include "files/contenu.hpp"

#include "files/base64.hpp"

namespace korval::files {

std::optional<std::string> contenuRecu(const nlohmann::json& args, std::string& erreur) {
  auto octets = decoderBase64Souple(args["contenuBase64"].get<std::string>());
  if (!octets) {
    erreur = std::string(kErreurBase64);
    return std::nullopt;
  }
  const auto attendus = args.find("octetsAttendus");
  if (attendus == args.end() || attendus->is_null()) return octets;
  if (!attendus->is_number_unsigned() && !(attendus->is_number_integer() && attendus->get<std::int64_t>() >= 0)) {
    erreur = "Argument invalide : octetsAttendus (attendu : entier positif)";
    return std::nullopt;
  }
  const auto n = attendus->get<std::uint64_t>();
  if (octets->size() != n) {
    erreur = "Contenu incomplet : " + std::to_string(octets->size()) + " octets reçus sur " + std::to_string(n) +
             " attendus, rien n'a été écrit";
    return std::nullopt;
  }
  return octets;
}

}  // namespace korval::files
