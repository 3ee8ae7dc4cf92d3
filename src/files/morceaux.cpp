/*
 * Writes one piece of a file saved in several calls, checking it against the temporary file's
 * current size before appending. Each call rebuilds its state from its arguments and that file
 * alone: position 0 restarts it empty, any later position must equal its size, and the piece that
 * reaches octetsAttendus renames it onto the target. Any mismatch deletes the temporary file, so
 * the sender must start over from position 0.
 */
#include "files/morceaux.hpp"

#include <cstdint>
#include <optional>
#include <system_error>

#include "files/base64.hpp"
#include "files/ecriture.hpp"
#include "platform/fichier.hpp"

namespace korval::files {

std::optional<std::uint64_t> entierPositif(const nlohmann::json& args, const char* nom) {
  const auto v = args.find(nom);
  if (v == args.end()) return std::nullopt;
  // Unsigned values are taken as they are; a signed value is accepted only when it is zero or
  // more, so -1 gives nullopt rather than a huge position.
  if (v->is_number_unsigned()) return v->get<std::uint64_t>();
  if (v->is_number_integer() && v->get<std::int64_t>() >= 0) return static_cast<std::uint64_t>(v->get<std::int64_t>());
  return std::nullopt;
}

std::filesystem::path temporaireMorceaux(const std::filesystem::path& cible) {
  return platform::nomTemporaire(cible, "morceaux");
}

bridge::Resultat ecrireMorceau(const std::filesystem::path& cible, bool prive, const nlohmann::json& args) {
  const auto position = entierPositif(args, "position");
  const auto total = entierPositif(args, "octetsAttendus");
  if (!position || !total)
    return bridge::Resultat::echec("Arguments invalides : position et octetsAttendus (attendu : entiers positifs)");
  const auto octets = decoderBase64Souple(args["contenuBase64"].get<std::string>());
  if (!octets) return bridge::Resultat::echec(std::string(kErreurBase64));
  const std::filesystem::path temporaire = temporaireMorceaux(cible);
  // Whatever went wrong, the pieces so far are of no use: the next save starts again from its first piece.
  const auto abandon = [&](std::string erreur) {
    std::error_code ec;
    std::filesystem::remove(temporaire, ec);
    return bridge::Resultat::echec(std::move(erreur));
  };
  if (*position == 0) {
    // Created whole with the mode the file will keep, replacing whatever an interrupted save left.
    if (auto r = platform::ecrireFichierAtomique(temporaire, "", {.vider = false, .prive = prive}); !r)
      return abandon("Écriture fichier impossible : " + r.erreur);
  } else {
    std::error_code ec;
    const auto taille = std::filesystem::file_size(temporaire, ec);
    // A piece that is resent or skipped fails here: with 1000 bytes on disk only position 1000 is
    // accepted. A missing temporary file is shown as 0 bytes in the message.
    if (ec || taille != *position)
      return abandon("Morceau inattendu : il commence à l'octet " + std::to_string(*position) + ", le fichier en a " +
                     (ec ? std::string("0") : std::to_string(taille)) + ", rien n'a été écrit");
  }
  const std::uint64_t fin = *position + octets->size();
  // For example, position 900 with 200 bytes against 1000 expected gives fin 1100, and the whole
  // temporary file is dropped.
  if (fin > *total)
    return abandon("Contenu trop long : " + std::to_string(fin) + " octets reçus sur " + std::to_string(*total) +
                   " attendus, rien n'a été écrit");
  if (!octets->empty())
    if (auto r = platform::ajouterAuFichier(temporaire, *octets); !r)
      return abandon("Écriture fichier impossible : " + r.erreur);
  if (fin < *total) return bridge::Resultat::succes();
  if (auto r = platform::remplacerFichier(temporaire, cible); !r)
    return bridge::Resultat::echec("Écriture fichier impossible : " + r.erreur);
  return bridge::Resultat::succes(texteChemin(cible));
}

}  // namespace korval::files
