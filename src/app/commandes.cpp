#include "app/commandes.hpp"

#include "collab/commandes.hpp"
#include "collab/fichier_etat.hpp"
#include "files/commandes.hpp"
#include "files/sauvegardes_auto.hpp"
#include "platform/documents.hpp"
#include "platform/dossier_etat.hpp"

namespace korval::app {

bridge::TableCommandes tableCommandes(const collab::ContexteCollaboration& runtime) {
  bridge::TableCommandes table;
  files::enregistrerCommandes(table);
  // The backup key sits beside the server's state files: the same per-user folder, the same private mode.
  files::enregistrerCommandesSauvegardes(table, [] {
    return files::LieuxSauvegardes{platform::racineDocuments(),
                                   platform::dossierEtatCollab(collab::paquetSur(kIdentifiant))};
  });
  collab::enregistrerCommandes(table, runtime);
  return table;
}

}  // namespace korval::app
