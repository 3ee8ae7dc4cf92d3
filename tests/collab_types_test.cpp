// The server's typed records and their JSON edges: what is read from a publication, the state file or the queue
// journal is written back with the same bytes, and what the owner keeps on an account that the server does not know
// goes back untouched.
#include <gtest/gtest.h>

#include "collab/comptes.hpp"
#include "collab/json_outils.hpp"
#include "collab/mutation.hpp"

using namespace korval::collab;
using nlohmann::json;

namespace {
json sansDerivations(json compte) {
  for (const char* cle : {"sel_hex", "pin_hash_hex", "mot_de_passe_hash_hex"}) compte.erase(cle);
  return compte;
}
}  // namespace

TEST(CollabTypes, UnCompteRepartTelQuIlEstArrive) {
  // As the interface publishes them, and as a hand-edited or older list might hold them.
  const char* publies[] = {
      R"({"actif":true,"cree_le":"2024-03-01T08:00:00.000Z","id":"c1","identifiant":"Aïcha","mot_de_passe_hash_hex":"22","nom_affiche":"Aïcha K.","nom_complet":"Aïcha Koné","pin_hash_hex":"11","premier_acces":false,"role":"operateur","sel_hex":"aa","telephone_whatsapp":"+225 07 00 00 00"})",
      R"({"id":"c2","identifiant":"sans-role"})",
      R"({"actif":"oui","id":7,"preferences":{"modules":[1,2],"theme":"sombre"},"role":null,"sel_hex":5})",
      R"({})",
  };
  for (const char* texte : publies) {
    SCOPED_TRACE(texte);
    const json publie = json::parse(texte);
    const auto compte = lireCompte(publie);
    ASSERT_TRUE(compte);
    EXPECT_EQ(compact(ecrireCompte(*compte)), texte);
    EXPECT_EQ(vueCompte(*compte), sansDerivations(publie));
  }

  // A known member of another type reads as absent, and what the server sets replaces it.
  auto c = *lireCompte(json::parse(publies[2]));
  EXPECT_FALSE(c.id || c.role || c.sel_hex);
  EXPECT_FALSE(c.estActif());
  c.sel_hex = "5e1";
  c.premier_acces = false;
  EXPECT_EQ(ecrireCompte(c)["sel_hex"], "5e1");
  EXPECT_EQ(vueCompte(c), json::parse(R"({"actif":"oui","id":7,"preferences":{"modules":[1,2],"theme":"sombre"},
                                          "premier_acces":false,"role":null})"));

  EXPECT_FALSE(lireCompte(json::array()));
  EXPECT_EQ(lireComptes(json::parse(R"([{"id":"a"},3,null,{"id":"b"}])")).size(), 2u);
}

TEST(CollabTypes, SessionEtLigneDeJournalGardentLeursOctets) {
  // The state file's session and the journal's lines, as earlier builds wrote them: files already on disk are read,
  // and written again, the same.
  const std::string session =
      R"({"compte_id":"c-op","cree_le_ms":1700000000000,"derniere_activite_ms":1700000001000,"device_label":"Tablette « salle »","expire_le_ms":1700086400000,"identifiant":"serveur","nom_complet":"Nom serveur","revoquee":false,"role":"operateur","token":"ab12"})";
  const Session s = lireSession(json::parse(session));
  EXPECT_EQ(s.derniere_activite_ms, 1'700'000'001'000u);
  EXPECT_EQ(compact(ecrireSession(s)), session);
  EXPECT_EQ(lireSession(ecrireSession(s)), s);

  const char* lignes[] = {
      R"({"id":"r1","op_uuid":"d-1","table":"evenements_devis","type":"delete","utilisateur":"gerant"})",
      R"({"op_uuid":"u-1","record":{"cree_le":"2024-01-01T00:00:00.000Z","id":"n1","notes":"« \"guillemets\" »\n\t","op_uuid":"u-1","version_enregistrement":2},"table":"caisse_encaissements_depenses","type":"upsert","utilisateur":"Aïcha"})",
  };
  for (const char* ligne : lignes) {
    SCOPED_TRACE(ligne);
    const auto m = lireMutation(json::parse(ligne));
    ASSERT_TRUE(m);
    EXPECT_EQ(texteMutation(*m), ligne);
    EXPECT_EQ(compact(ecrireMutation(*m)), ligne);
    EXPECT_EQ(lireMutation(ecrireMutation(*m)), m);
  }
}
