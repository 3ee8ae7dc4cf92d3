#include "collab/fichier_etat.hpp"

#include <algorithm>
#include <set>

#include "bridge/json_borne.hpp"
#include "collab/ecrivain.hpp"
#include "collab/json_outils.hpp"
#include "collab/synchronisation.hpp"
#include "platform/dossier_etat.hpp"
#include "platform/fichier.hpp"

namespace korval::collab {

namespace {
constexpr std::string_view kNomEtat = "wifi_state.json";
constexpr std::string_view kNomFile = "wifi_queue.json";

bool estEspaceAscii(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

std::string paquetSur(std::string_view id) {
  std::string s;
  std::size_t i = 0;
  while (i < id.size()) {
    const auto b = static_cast<unsigned char>(id[i]);
    std::size_t n = 1;
    if (b >= 0xF0)
      n = 4;
    else if (b >= 0xE0)
      n = 3;
    else if (b >= 0xC0)
      n = 2;
    const bool permis = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == ' ' ||
                        b == '_' || b == '-' || b == '.';
    s += permis ? static_cast<char>(b) : '_';
    i += n;  // one character, however many bytes it takes
  }
  std::string_view v = s;
  while (!v.empty() && estEspaceAscii(v.front())) v.remove_prefix(1);
  while (!v.empty() && estEspaceAscii(v.back())) v.remove_suffix(1);
  while (!v.empty() && v.front() == '.') v.remove_prefix(1);
  while (!v.empty() && v.back() == '.') v.remove_suffix(1);
  if (v.empty() || v.find("..") != std::string_view::npos) return std::string(kPaquetSecours);
  return std::string(v);
}

std::optional<std::filesystem::path> dossierFichiers(const EtatServeur& etat, const Environnement& env) {
  if (!env.dossierEtat) return std::nullopt;
  return env.dossierEtat(paquetSur(etat.identifiant_paquet));
}

std::string serialiserEtat(const EtatServeur& etat) {
  // Written at every accepted change: the thousand operation identifiers are plain UUIDs, copied as they are
  // instead of going through a JSON tree.
  std::string s = R"({"sessions":[)";
  for (std::size_t i = 0; i < etat.sessions.size(); ++i) {
    if (i) s += ',';
    s += compact(ecrireSession(etat.sessions[i]));
  }
  s += R"(],"applied_op_uuids":[)";
  for (std::size_t i = 0; i < etat.applied_op_uuids.size(); ++i) {
    const std::string& op = etat.applied_op_uuids[i];
    if (i) s += ',';
    const bool simple = std::all_of(op.begin(), op.end(), [](char c) {
      return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    });
    if (simple) {
      s += '"';
      s += op;
      s += '"';
    } else {
      s += compact(json(op));
    }
  }
  s += R"(],"revision":)";
  s += std::to_string(etat.revision);
  s += '}';
  return s;
}

std::optional<EtatLu> analyserFichierEtat(std::string_view texte) {
  const auto lu = bridge::lireJsonBorne(texte);
  if (!lu) return std::nullopt;
  const json& j = *lu;
  EtatLu r;
  if (const json* s = membre(j, "sessions"); s && s->is_array()) {
    r.sessions.emplace();
    for (const auto& session : *s)
      if (session.is_object()) r.sessions->push_back(lireSession(session));
  }
  if (const json* a = membre(j, "applied_op_uuids"); a && a->is_array()) {
    r.operations.emplace();
    for (const auto& op : *a)
      if (op.is_string()) r.operations->push_back(op.get<std::string>());
    // Only the newest are kept in memory; a file grown by hand or by an older build is cut the same way.
    if (r.operations->size() > kOperationsRetenues)
      r.operations->erase(r.operations->begin(),
                          r.operations->end() - static_cast<std::ptrdiff_t>(kOperationsRetenues));
  }
  if (const json* v = membre(j, "revision"))
    // Beyond 2^53 - 1 the interface cannot even represent it, and the next change would wrap it: ignored.
    if (auto n = entierNonNegatif(*v); n && *n <= kEntierSurMax) r.revision = *n;
  return r;
}

void appliquerEtatLu(EtatServeur& etat, EtatLu lu, std::int64_t maintenant) {
  const auto m = static_cast<std::uint64_t>(maintenant < 0 ? 0 : maintenant);
  if (lu.sessions) {
    etat.sessions.clear();
    for (auto& session : *lu.sessions)
      if (!session.revoquee && session.expire_le_ms > m) etat.sessions.push_back(std::move(session));
  }
  if (lu.operations) {
    etat.applied_op_uuids = std::move(*lu.operations);
    changerDerivees(etat);
  }
  if (lu.revision && *lu.revision > etat.revision) etat.revision = *lu.revision;
}

bool appliquerFichierEtat(EtatServeur& etat, std::string_view texte, std::int64_t maintenant) {
  auto lu = analyserFichierEtat(texte);
  if (!lu) return false;
  appliquerEtatLu(etat, std::move(*lu), maintenant);
  return true;
}

FileLue analyserFile(std::string_view reste) {
  FileLue r;
  while (!reste.empty()) {
    const auto fin = reste.find('\n');
    const auto ligne = reste.substr(0, fin);
    reste = fin == std::string_view::npos ? std::string_view{} : reste.substr(fin + 1);
    if (ligne.empty()) continue;
    const auto lue = bridge::lireJsonBorne(ligne);
    // Only what the mutation handler itself would have queued goes back to the tables and to the principal.
    auto entree = lue ? lireMutation(*lue) : std::nullopt;
    if (!entree) {
      ++r.lignesRejetees;
      continue;
    }
    r.entrees.push_back(std::move(*entree));
  }
  return r;
}

void appliquerFileLue(EtatServeur& etat, FileLue lue) {
  etat.lignesFileRejetees = lue.lignesRejetees;
  std::set<std::string> connues;
  for (const auto& e : etat.file_mutations) connues.insert(e.op_uuid);
  bool ajout = false;
  for (auto& e : lue.entrees) {
    const std::string op = e.op_uuid;
    if (!connues.insert(op).second) continue;
    rejouerEntree(etat.tables, e);
    // The state file may lag behind the journal by the last write: the duplicate check must still know them.
    if (std::find(etat.applied_op_uuids.begin(), etat.applied_op_uuids.end(), op) == etat.applied_op_uuids.end())
      etat.applied_op_uuids.push_back(op);
    etat.octets_file += texteMutation(e).size() + 1;
    etat.file_mutations.push_back(std::move(e));
    ajout = true;
  }
  if (ajout) changerDerivees(etat);
}

DossierLu lireDossier(const std::filesystem::path& dossier) {
  DossierLu r{dossier, std::nullopt, std::nullopt};
  if (auto texte = platform::lireFichier(dossier / kNomEtat)) r.etat = analyserFichierEtat(*texte);
  if (auto texte = platform::lireFichier(dossier / kNomFile)) r.file = analyserFile(*texte);
  return r;
}

void appliquerDossier(EtatServeur& etat, DossierLu lu, std::int64_t maintenant) {
  if (etat.dossierConnu == lu.dossier) return;
  if (lu.etat) appliquerEtatLu(etat, std::move(*lu.etat), maintenant);
  etat.dossierConnu = lu.dossier;
  etat.lignesFileRejetees = 0;
  if (lu.file) appliquerFileLue(etat, std::move(*lu.file));
}

void ecrireEtat(EtatServeur& etat, const Environnement& env) {
  const auto d = dossierFichiers(etat, env);
  if (!d) return;
  etat.dossierConnu = *d;
  if (env.ecrivain)
    env.ecrivain->deposer(*d / kNomEtat, serialiserEtat(etat));
  else  // no background writer (tests): written at once, but never flushed with the lock held
    platform::ecrireFichierAtomique(*d / kNomEtat, serialiserEtat(etat), {.vider = false});
}

void chargerEtat(EtatServeur& etat, const Environnement& env, std::int64_t maintenant) {
  const auto d = dossierFichiers(etat, env);
  if (!d || etat.dossierConnu == *d) return;
  if (auto texte = platform::lireFichier(*d / kNomEtat)) appliquerFichierEtat(etat, *texte, maintenant);
}

void chargerFile(EtatServeur& etat, const Environnement& env) {
  const auto d = dossierFichiers(etat, env);
  if (!d || etat.dossierConnu == *d) return;
  etat.dossierConnu = *d;
  etat.lignesFileRejetees = 0;
  if (auto texte = platform::lireFichier(*d / kNomFile)) appliquerFileLue(etat, analyserFile(*texte));
}

AjoutJournal ajouterAuJournalSousVerrou(Verrouille<EtatServeur>& etat, const Environnement& env,
                                        const Mutation& entree) {
  const auto d = dossierFichiers(*etat, env);
  if (!d) return {};
  // The leading line feed closes a line that a crash may have left cut, so this entry never merges into it.
  AjoutJournal r{platform::ajouterAuFichier(*d / kNomFile, "\n" + texteMutation(entree))};
  if (r.ecriture && env.vidage) r.ticket = env.vidage->noter(*d / kNomFile, false);
  return r;
}

platform::ResultatEcriture reecrireJournalSousVerrou(Verrouille<EtatServeur>& etat, const Environnement& env) {
  const auto d = dossierFichiers(*etat, env);
  if (!d) return {};
  std::string texte;
  for (const auto& e : etat->file_mutations) texte += texteMutation(e) + "\n";
  return platform::ecrireFichierAtomique(*d / kNomFile, texte);
}

}  // namespace korval::collab
