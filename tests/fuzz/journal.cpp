// libFuzzer target for the queue journal (wifi_queue.json) as the server reads it at start, over a published state.
// Whatever the lines hold: only entries the mutation handler itself would have queued are kept, each change once;
// reading the same journal again adds nothing; the journal rewritten after a pull reads back to the same entries;
// a new publication replays them, and the principal's confirmation of the last one empties the queue.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "collab/fichier_etat.hpp"
#include "collab/json_outils.hpp"
#include "collab/synchronisation.hpp"
#include "commun.hpp"
#include "support/collab_fixture.hpp"

using namespace korval;
using namespace korval::collab;
using fuzz::exiger;

namespace {
constexpr std::int64_t kMaintenant = 1'700'000'000'000;

const EtatServeur& base() {
  static const EtatServeur etat = [] {
    EtatServeur e;
    appliquerSnapshot(e, test::snapshotTest());
    return e;
  }();
  return etat;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
  FileLue lue = analyserFile(texte);
  std::size_t lignes = 0;
  for (std::string_view reste = texte; !reste.empty();) {
    const auto fin = reste.find('\n');
    if (fin != 0) ++lignes;
    reste = fin == std::string_view::npos ? std::string_view{} : reste.substr(fin + 1);
  }
  exiger(lue.entrees.size() + lue.lignesRejetees == lignes, "chaque ligne gardée ou comptée refusée");
  // What was kept is what the handler writes: the line it would write for it reads back to the same entry.
  for (const auto& e : lue.entrees)
    exiger(texteMutation(e) == compact(ecrireMutation(e)) && lireMutation(ecrireMutation(e)) == e,
           "seules des entrées valides");

  EtatServeur etat = base();
  appliquerFileLue(etat, std::move(lue));
  std::set<std::string> ops;
  for (const auto& e : etat.file_mutations) {
    const std::string& op = e.op_uuid;
    exiger(ops.insert(op).second, "chaque changement une fois");
    exiger(std::find(etat.applied_op_uuids.begin(), etat.applied_op_uuids.end(), op) != etat.applied_op_uuids.end(),
           "le changement relu est connu du contrôle des doublons");
  }

  // The same journal read again (a second start over the same files) adds nothing.
  const auto file = etat.file_mutations;
  const json tables = etat.tables;
  appliquerFileLue(etat, analyserFile(texte));
  exiger(etat.file_mutations == file && etat.tables == tables, "relire le journal n'ajoute rien");

  // The journal as rewritten after a pull.
  std::string reecrit;
  for (const auto& e : file) reecrit += texteMutation(e) + "\n";
  const FileLue relue = analyserFile(reecrit);
  exiger(relue.lignesRejetees == 0 && relue.entrees == file, "le journal réécrit se relit tel quel");

  // A new publication keeps the queue on top; the confirmation of its last entry empties it.
  appliquerSnapshot(etat, test::snapshotTest());
  exiger(etat.file_mutations == file, "la file survit à une publication");
  const json tirage = tirerMutations(etat, kMaintenant);
  const std::string jusqua = texteDe(tirage, "jusqua");
  exiger(oublierConfirmees(etat, jusqua) == file.size(), "tout est confirmé");
  exiger(etat.file_mutations.empty() && etat.octets_file == 0, "file vide après confirmation");
  return 0;
}
