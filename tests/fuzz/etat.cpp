// libFuzzer target for the state file (wifi_state.json) as the server reads it at start, over a published state:
// whatever the file holds, what is kept stays within the server's bounds (live sessions only, the newest thousand
// operations, a revision that only rises and that the interface can hold), the sessions it brings back go through
// the session check and the pull without harm, and writing that state then reading it again gives it back exactly.
#include <cstddef>
#include <cstdint>
#include <string>

#include "bridge/json_borne.hpp"
#include "collab/fichier_etat.hpp"
#include "collab/json_outils.hpp"
#include "collab/sessions.hpp"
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
    e.revision = 5;
    return e;
  }();
  return etat;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
  EtatServeur etat = base();
  const bool lu = appliquerFichierEtat(etat, texte, kMaintenant);
  exiger(lu == bridge::lireJsonBorne(texte).has_value(), "refusé seulement quand ce n'est pas du JSON");
  if (!lu) {
    exiger(etat.sessions.empty() && etat.revision == base().revision, "un fichier illisible ne change rien");
    return 0;
  }
  exiger(etat.revision >= base().revision && etat.revision <= kEntierSurMax, "révision dans les bornes");
  exiger(etat.applied_op_uuids.size() <= kOperationsRetenues, "mille opérations au plus");
  for (const auto& s : etat.sessions)
    exiger(!s.revoquee && s.expire_le_ms > static_cast<std::uint64_t>(kMaintenant),
           "seules les sessions en cours reviennent");

  // Written back, then read by the next start: the same state.
  const std::string ecrit = serialiserEtat(etat);
  EtatServeur relu = base();
  exiger(appliquerFichierEtat(relu, ecrit, kMaintenant), "le fichier écrit se relit");
  exiger(relu.sessions == etat.sessions && relu.applied_op_uuids == etat.applied_op_uuids &&
             relu.revision == etat.revision,
         "aller-retour exact");
  exiger(serialiserEtat(relu) == ecrit, "écriture stable");

  // What the server does next with the sessions it brought back.
  for (std::size_t i = 0; i < etat.sessions.size() && i < 8; ++i) {
    const std::string jeton = etat.sessions[i].token;
    const auto v = verifierSession(etat, jeton, kMaintenant);
    if (v.compte) exiger(*v.compte < etat.comptes.size(), "compte de la session");
  }
  tirerMutations(etat, kMaintenant + kInactiviteMaxMs + 1);
  sessionsActives(etat, kMaintenant);
  return 0;
}
