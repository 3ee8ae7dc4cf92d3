#include "app/commandes.hpp"

#include "collab/commandes.hpp"
#include "files/commandes.hpp"

namespace korval::app {

bridge::TableCommandes tableCommandes(const collab::ContexteCollaboration& runtime) {
  bridge::TableCommandes table;
  files::enregistrerCommandes(table);
  collab::enregistrerCommandes(table, runtime);
  return table;
}

}  // namespace korval::app
