/*
 * Registers the bridge commands that write, list, read and remove automatic backup files, and that
 * keep their key sealed. Each file command checks the name with nomSauvegardeAuto and then
 * resolves the folder. That folder is either the main one under documents, made on first write, or
 * an absolute, existing second folder the caller names. Writes go through contenuRecu and a
 * private atomic write, or through ecrireMorceau for pieces. Reads return ASCII text, whole or by
 * range. The key commands keep the sealed key and its salt as base64 JSON in the state folder, and
 * every command calls lieux afresh.
 */
#include "files/sauvegardes_auto.hpp"

#include <nlohmann/json.hpp>
#include <system_error>

#include "files/base64.hpp"
#include "files/contenu.hpp"
#include "files/ecriture.hpp"
#include "files/morceaux.hpp"
#include "files/nom_sur.hpp"
#include "platform/fichier.hpp"
#include "platform/secret.hpp"

namespace korval::files {

namespace {
namespace fs = std::filesystem;
using bridge::Resultat;
using bridge::TypeArgument;

// The largest file read back in one call (one text in the answer); larger backups are read a range at a time.
constexpr std::uintmax_t kOctetsMaxLecture = std::uintmax_t{384} * 1024 * 1024;
// The largest range of one call: a few megabytes keep each answer a short moment for both sides.
constexpr std::uint64_t kOctetsMaxPlage = std::uint64_t{16} * 1024 * 1024;

// Builds the path from the bytes as UTF-8 through u8string, so a non-ASCII folder name is not read
// in the system's narrow encoding.
fs::path depuisUtf8(std::string_view s) { return fs::path(std::u8string(s.begin(), s.end())); }

// principal is true for the folder under documents, which may be created, and false for the
// owner's second folder, which must already exist.
struct Dossier {
  fs::path chemin;
  bool principal = true;
};

// The main folder is made when first written; the second one is the owner's (a USB key, a synced folder) and is
// never made here: a key that is absent must say so, not fill the empty mount point of the system disk.
std::optional<Dossier> dossierDemande(const nlohmann::json& a, const LieuxSauvegardes& lieux, std::string& erreur) {
  // An empty "dossier" selects the main folder: documents / sanitised dossierApp / Sauvegardes,
  // with an empty or unusable dossierApp falling back to KORVAL.
  const std::string second = a["dossier"].get<std::string>();
  if (second.empty())
    return Dossier{lieux.documents / assainirNom(a["dossierApp"].get<std::string>(), kDossierParDefaut) /
                       std::string(kDossierSauvegardes),
                   true};
  const fs::path chemin = depuisUtf8(second);
  std::error_code ec;
  // A relative path would resolve against the process's current directory, so only an absolute
  // path to an existing directory is accepted; a status error counts as absent.
  if (!chemin.is_absolute() || !fs::is_directory(chemin, ec)) {
    erreur = "Dossier de sauvegarde introuvable : " + second;
    return std::nullopt;
  }
  return Dossier{chemin, false};
}

// Where a backup of ours is written: a name of ours, in the main folder or the owner's second.
std::optional<Dossier> dossierEcriture(const nlohmann::json& a, const LieuxSauvegardes& lieux, std::string& erreur) {
  const std::string nom = a["nomFichier"].get<std::string>();
  // The name is checked before any folder is resolved, so a refused name never touches the disk.
  if (!nomSauvegardeAuto(nom)) {
    erreur = "Nom de sauvegarde refusé : " + nom;
    return std::nullopt;
  }
  return dossierDemande(a, lieux, erreur);
}

// The main folder is made when first written; the path of the file in it, or nullopt with the error.
std::optional<fs::path> preparer(const Dossier& dossier, const nlohmann::json& a, std::string& erreur) {
  std::error_code ec;
  // Only the main folder is created; for the second folder ec stays clear, so the check below can
  // fail only for the main one.
  if (dossier.principal) fs::create_directories(dossier.chemin, ec);
  if (ec) {
    erreur = "Création dossier impossible : " + ec.message();
    return std::nullopt;
  }
  // nomFichier has already passed nomSauvegardeAuto in dossierEcriture, so joining it cannot leave
  // the folder.
  return dossier.chemin / a["nomFichier"].get<std::string>();
}

// Only a plain file of ours: a link or a folder under one of our names is left alone.
bool fichierDeSauvegarde(const fs::path& chemin) {
  std::error_code ec;
  // symlink_status does not follow links, so a link carrying a backup name is not regular; on
  // error the status is not a regular file either, and the answer is false.
  return fs::is_regular_file(fs::symlink_status(chemin, ec));
}

std::optional<fs::path> cheminCle(const LieuxSauvegardes& lieux) {
  // Without a state folder there is no key path; reading and forgetting then succeed with nothing,
  // while retaining fails.
  if (!lieux.etat) return std::nullopt;
  return *lieux.etat / std::string(kFichierCleSauvegarde);
}

bool asciiSeulement(std::string_view s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Every file command takes these two folder arguments first; the key commands take none.
const std::vector<bridge::Argument> kArgsDossier = {{"dossierApp", TypeArgument::Texte},
                                                    {"dossier", TypeArgument::Texte}};

std::vector<bridge::Argument> avecArgs(std::vector<bridge::Argument> plus) {
  std::vector<bridge::Argument> r = kArgsDossier;
  r.insert(r.end(), plus.begin(), plus.end());
  return r;
}
}  // namespace

bool nomSauvegardeAuto(std::string_view nom) {
  constexpr std::string_view debut = "fsv-sauvegarde-";
  constexpr std::string_view fin = ".korval.json";
  if (!nom.starts_with(debut) || !nom.ends_with(fin)) return false;
  // The prefix ends in '-' and the suffix starts with '.', so they cannot overlap and this length
  // cannot wrap. For example, "fsv-sauvegarde-123-auto.korval.json" leaves "123-auto".
  std::string_view milieu = nom.substr(debut.size(), nom.size() - debut.size() - fin.size());
  std::size_t chiffres = 0;
  while (chiffres < milieu.size() && milieu[chiffres] >= '0' && milieu[chiffres] <= '9') ++chiffres;
  // Between 1 and 15 digits; no sign and no other character may come before the suffix word.
  if (chiffres == 0 || chiffres > 15) return false;
  milieu.remove_prefix(chiffres);
  // The rest must be exactly one of the two suffix words, so a name with any separator or ".."
  // cannot match.
  return milieu == "-auto" || milieu == "-securite";
}

// Each lambda holds its own copy of lieux and calls it on every request, so the folders are never
// cached between calls.
void enregistrerCommandesSauvegardes(bridge::TableCommandes& table, std::function<LieuxSauvegardes()> lieux) {
  table.ajouter("sauvegarde_auto_ecrire",
                avecArgs({{"nomFichier", TypeArgument::Texte}, {"contenuBase64", TypeArgument::Texte}}),
                [lieux](const nlohmann::json& a) {
                  std::string erreur;
                  const auto dossier = dossierEcriture(a, lieux(), erreur);
                  if (!dossier) return Resultat::echec(erreur);
                  // Decoded and measured before the disk is touched.
                  const auto octets = contenuRecu(a, erreur);
                  if (!octets) return Resultat::echec(erreur);
                  // The main folder is created only once the content has decoded and been
                  // measured.
                  const auto chemin = preparer(*dossier, a, erreur);
                  if (!chemin) return Resultat::echec(erreur);
                  // Encrypted, and nobody else's business: readable by this user only where the disk keeps modes.
                  if (auto r = platform::ecrireFichierAtomique(*chemin, *octets, {.prive = true}); !r)
                    return Resultat::echec("Écriture fichier impossible : " + r.erreur);
                  return Resultat::succes(texteChemin(*chemin));
                });

  table.ajouter("sauvegarde_auto_ecrire_morceau",
                avecArgs({{"nomFichier", TypeArgument::Texte}, {"contenuBase64", TypeArgument::Texte}}),
                [lieux](const nlohmann::json& a) {
                  std::string erreur;
                  const auto dossier = dossierEcriture(a, lieux(), erreur);
                  // preparer runs for every piece; creating a folder that already exists is
                  // harmless, so only the first piece actually makes it.
                  const auto chemin = dossier ? preparer(*dossier, a, erreur) : std::nullopt;
                  if (!chemin) return Resultat::echec(erreur);
                  // Pieces are always private, like a write in one call, and the temporary file
                  // sits beside the target in the same folder.
                  return ecrireMorceau(*chemin, true, a);
                });

  table.ajouter("sauvegarde_auto_lister", kArgsDossier, [lieux](const nlohmann::json& a) {
    std::string erreur;
    const auto dossier = dossierDemande(a, lieux(), erreur);
    if (!dossier) return Resultat::echec(erreur);
    nlohmann::json liste = nlohmann::json::array();
    std::error_code ec;
    // A main folder not yet created means no backups so far, answered as an empty list; a second
    // folder was already required to exist.
    if (dossier->principal && !fs::exists(dossier->chemin, ec)) return Resultat::succes(liste);
    fs::directory_iterator it(dossier->chemin, ec);
    if (ec) return Resultat::echec("Lecture du dossier impossible : " + ec.message());
    // An error met while advancing stays in ec and turns the whole listing into a failure after
    // the loop, rather than returning a partial list.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      // Names go out as UTF-8 through u8string, matching how nomSauvegardeAuto and the JSON answer
      // see them.
      const auto u8 = it->path().filename().u8string();
      const std::string nom(u8.begin(), u8.end());
      if (!nomSauvegardeAuto(nom) || !fichierDeSauvegarde(it->path())) continue;
      std::error_code ecTaille;
      const auto taille = fs::file_size(it->path(), ecTaille);
      // A file whose size cannot be read is still listed, with 0 bytes.
      liste.push_back({{"nom", nom}, {"octets", ecTaille ? 0 : taille}});
    }
    if (ec) return Resultat::echec("Lecture du dossier impossible : " + ec.message());
    return Resultat::succes(liste);
  });

  table.ajouter("sauvegarde_auto_lire", avecArgs({{"nom", TypeArgument::Texte}}), [lieux](const nlohmann::json& a) {
    const std::string nom = a["nom"].get<std::string>();
    // The name is checked before it is joined to the folder, so chemin cannot point outside it.
    if (!nomSauvegardeAuto(nom)) return Resultat::echec("Nom de sauvegarde refusé : " + nom);
    std::string erreur;
    const auto dossier = dossierDemande(a, lieux(), erreur);
    if (!dossier) return Resultat::echec(erreur);
    const fs::path chemin = dossier->chemin / nom;
    std::error_code ec;
    if (!fichierDeSauvegarde(chemin)) return Resultat::echec("Sauvegarde introuvable : " + nom);
    std::optional<std::string> texte;
    // Either key switches to range mode, and then both are required. For example, longueur
    // 16777216 is accepted, while 16777217 is refused.
    if (a.contains("position") || a.contains("longueur")) {
      const auto position = entierPositif(a, "position");
      const auto longueur = entierPositif(a, "longueur");
      if (!position || !longueur || *longueur > kOctetsMaxPlage)
        return Resultat::echec(
            "Arguments invalides : position et longueur (attendu : entiers positifs, longueur au plus " +
            std::to_string(kOctetsMaxPlage) + ")");
      texte = platform::lireFichier(chemin, *position, static_cast<std::size_t>(*longueur));
    } else {
      // On error, file_size returns the largest uintmax_t value, which already exceeds the 384 MiB
      // limit, so a failed size and an oversized file give the same answer. Files above the limit
      // must be read by ranges.
      if (fs::file_size(chemin, ec) > kOctetsMaxLecture || ec) return Resultat::echec("Sauvegarde illisible : " + nom);
      texte = platform::lireFichier(chemin);
    }
    // Our files are ASCII JSON; anything else is not one of ours and could not cross the bridge as text.
    if (!texte || !asciiSeulement(*texte)) return Resultat::echec("Sauvegarde illisible : " + nom);
    return Resultat::succes(std::move(*texte));
  });

  table.ajouter("sauvegarde_auto_supprimer", avecArgs({{"nom", TypeArgument::Texte}}),
                [lieux](const nlohmann::json& a) {
                  const std::string nom = a["nom"].get<std::string>();
                  if (!nomSauvegardeAuto(nom)) return Resultat::echec("Nom de sauvegarde refusé : " + nom);
                  std::string erreur;
                  const auto dossier = dossierDemande(a, lieux(), erreur);
                  if (!dossier) return Resultat::echec(erreur);
                  const fs::path chemin = dossier->chemin / nom;
                  // A missing file, or one that is not a plain file, counts as already removed, so
                  // deleting twice succeeds and links are left in place.
                  if (!fichierDeSauvegarde(chemin)) return Resultat::succes();
                  std::error_code ec;
                  fs::remove(chemin, ec);
                  if (ec) return Resultat::echec("Suppression impossible : " + ec.message());
                  return Resultat::succes();
                });

  // The key command takes no folder arguments: the key lives in the state folder, not beside the
  // backups.
  table.ajouter("sauvegarde_auto_retenir_cle", {{"cle", TypeArgument::Texte}, {"sel", TypeArgument::Texte}},
                [lieux](const nlohmann::json& a) {
                  const auto chemin = cheminCle(lieux());
                  if (!chemin) return Resultat::echec("Aucun dossier d'état pour garder la clé de sauvegarde.");
                  const auto cle = decoderBase64Souple(a["cle"].get<std::string>());
                  const auto sel = decoderBase64Souple(a["sel"].get<std::string>());
                  // Both values must decode and have exact sizes, 32 bytes for the key and 16 for
                  // the salt; anything else is refused before sealing.
                  if (!cle || !sel || cle->size() != kOctetsCle || sel->size() != kOctetsSel)
                    return Resultat::echec("Clé de sauvegarde invalide.");
                  // Only the key is sealed by the platform; the salt is stored as plain base64
                  // beside it.
                  const auto scelle = platform::scellerSecret(*cle);
                  if (!scelle) return Resultat::echec("Le système a refusé de protéger la clé de sauvegarde.");
                  const nlohmann::json fichier = {{"cle", encoderBase64(*scelle)}, {"sel", encoderBase64(*sel)}};
                  // Written privately and atomically, so a reader sees either the old key file or
                  // the new one.
                  if (auto r = platform::ecrireFichierAtomique(*chemin, fichier.dump(), {.prive = true}); !r)
                    return Resultat::echec("Écriture fichier impossible : " + r.erreur);
                  return Resultat::succes();
                });

  table.ajouter("sauvegarde_auto_cle", {}, [lieux](const nlohmann::json&) {
    const auto chemin = cheminCle(lieux());
    // No state folder, or no key file yet, gives success with no value, meaning no key is kept;
    // only a file that exists but is malformed is an error.
    if (!chemin) return Resultat::succes();
    std::error_code ec;
    if (!fs::exists(*chemin, ec)) return Resultat::succes();
    const auto texte = platform::lireFichier(*chemin);
    // Parsing without exceptions yields a discarded value, which is not an object, for bad JSON or
    // for a failed read turned into an empty text, so both end in the "illisible" failure.
    const auto v = nlohmann::json::parse(texte.value_or(""), nullptr, false);
    if (!v.is_object() || !v.contains("cle") || !v.contains("sel") || !v["cle"].is_string() || !v["sel"].is_string())
      return Resultat::echec("Clé de sauvegarde illisible.");
    const auto scelle = decoderBase64Souple(v["cle"].get<std::string>());
    const auto sel = decoderBase64Souple(v["sel"].get<std::string>());
    // Unsealing is tried only when the stored text was valid base64, and the unsealed key must
    // still be 32 bytes.
    const auto cle = scelle ? platform::desceller(*scelle) : std::nullopt;
    if (!cle || !sel || cle->size() != kOctetsCle || sel->size() != kOctetsSel)
      return Resultat::echec("Clé de sauvegarde illisible.");
    // The key goes back unsealed, as base64, together with its salt.
    return Resultat::succes({{"cle", encoderBase64(*cle)}, {"sel", encoderBase64(*sel)}});
  });

  table.ajouter("sauvegarde_auto_oublier_cle", {}, [lieux](const nlohmann::json&) {
    const auto chemin = cheminCle(lieux());
    if (!chemin) return Resultat::succes();
    std::error_code ec;
    // Removing a file that does not exist raises no error, so forgetting a key that was never kept
    // succeeds.
    fs::remove(*chemin, ec);
    if (ec) return Resultat::echec("Suppression de la clé impossible : " + ec.message());
    return Resultat::succes();
  });
}

}  // namespace korval::files
