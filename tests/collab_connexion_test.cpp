// Collaborator sign-in, invitations, sessions and the throttle, through the handlers with a hand-moved clock.
#include <gtest/gtest.h>

#include <regex>

#include "collab/connexion.hpp"
#include "collab/limiteur.hpp"
#include "collab/routes.hpp"
#include "collab/sel_fictif.hpp"
#include "collab/sessions.hpp"
#include "collab/synchronisation.hpp"
#include "support/collab_fixture.hpp"

using namespace korval;
using namespace korval::collab;
using nlohmann::json;

namespace {
class CollabConnexion : public ::testing::Test {
 protected:
  void SetUp() override { appliquerSnapshot(etat_, test::snapshotTest()); }

  Reponse appel(Route route, const json& corps = json::object(), const std::string& jeton = "",
                const std::string& requete = "", const std::string& adresse = "192.168.1.20") {
    Requete r;
    r.corps = corps.dump();
    r.jeton = jeton;
    r.requete = requete;
    test::Verrou verrou(etat_);
    return traiterSousVerrou(route, verrou.v, Demande(r, adresse), *env_);
  }
  Reponse depuis(const std::string& adresse, Route route, const json& corps) {
    return appel(route, corps, "", "", adresse);
  }
  json corpsDe(const Reponse& r) { return json::parse(r.corps); }
  Reponse tirerMutationsPourTest() { return reponseJson(200, tirerMutations(etat_, horloge_())); }

  json login(const std::string& identifiant, json extra = json::object()) {
    json c = {{"identifiant", identifiant}, {"pin_hash_hex", test::pin()}, {"mot_de_passe_hash_hex", test::mdp()}};
    c.update(extra);
    return c;
  }
  std::string jetonPour(const std::string& identifiant) {
    auto r = appel(Route::Login, login(identifiant));
    EXPECT_EQ(r.statut, 200) << r.corps;
    return corpsDe(r).value("token", "");
  }
  void attendreRefus(const Reponse& r, int statut, const std::string& message) {
    EXPECT_EQ(r.statut, statut) << r.corps;
    EXPECT_EQ(corpsDe(r), json({{"ok", false}, {"erreur", message}}));
  }

  test::HorlogeManuelle horloge_;
  test::DossierTemporaire dossier_;
  std::shared_ptr<Environnement> env_ = test::environnementTest(horloge_, dossier_.chemin());
  EtatServeur etat_;
};
}  // namespace

// The salt lookup answers every name alike: existing, revoked, at first access or unknown, it gives 32 hex digits,
// the same ones each time, and the same members.
TEST_F(CollabConnexion, SelSansIndiscretion) {
  const std::regex selHex("[0-9a-f]{32}");
  auto sel = [&](const std::string& requete, const std::string& adresse = "192.168.1.20") {
    auto r = appel(Route::Sel, json::object(), "", requete, adresse);
    EXPECT_EQ(r.statut, 200) << requete << r.corps;
    return corpsDe(r);
  };
  EXPECT_EQ(
      sel("identifiant=gerant"),
      json({{"ok", true}, {"sel_hex", std::string(32, 'a')}, {"a_mot_de_passe", true}, {"premier_acces", false}}));
  EXPECT_EQ(sel("x=1&identifiant=%20GERANT%20&identifiant=zz"), sel("identifiant=gerant"));
  EXPECT_EQ(sel("identifiant=patron")["a_mot_de_passe"], false);  // the owner has a PIN only
  for (const char* nom : {"parti", "nouveau", "inconnu", "", "Inconnu2"}) {
    const json r = sel(std::string("identifiant=") + nom);
    EXPECT_EQ(r.size(), 4u) << nom;
    EXPECT_EQ(r["ok"], true);
    EXPECT_EQ(r["a_mot_de_passe"], true) << nom;
    EXPECT_EQ(r["premier_acces"], false) << nom;
    EXPECT_TRUE(std::regex_match(r["sel_hex"].get<std::string>(), selHex)) << nom;
  }
  const std::string leurre = sel("identifiant=inconnu")["sel_hex"];
  EXPECT_EQ(sel("identifiant=INCONNU", "10.0.0.9")["sel_hex"], leurre);  // stable, whoever asks
  EXPECT_NE(sel("identifiant=inconnu2")["sel_hex"], leurre);
  EXPECT_NE(leurre, std::string(32, 'a'));
}

TEST_F(CollabConnexion, SelLimiteParAdresse) {
  for (int i = 0; i < 30; ++i) {
    horloge_.avancer(1'000);
    ASSERT_EQ(appel(Route::Sel, {}, "", "identifiant=x" + std::to_string(i)).statut, 200) << i;
  }
  // The 31st within a minute: refused until the oldest leaves the window; another address is not held up.
  attendreRefus(appel(Route::Sel, {}, "", "identifiant=gerant"), 429,
                "Trop de demandes depuis cet appareil : réessayez dans 31 secondes.");
  EXPECT_EQ(appel(Route::Sel, {}, "", "identifiant=gerant", "192.168.1.21").statut, 200);
  horloge_.avancer(31'000);
  EXPECT_EQ(appel(Route::Sel, {}, "", "identifiant=gerant").statut, 200);
  EXPECT_EQ(appel(Route::Sel, {}, "", "identifiant=gerant").statut, 429);
}

TEST_F(CollabConnexion, CodeInvitation) {
  auto r = appel(Route::Rejoindre, {{"code", " 123456 "}, {"device_label", "x"}});
  ASSERT_EQ(r.statut, 200) << r.corps;
  EXPECT_EQ(corpsDe(r), json({{"ok", true},
                              {"identifiant", "nouveau"},
                              {"nom_complet", "Nom nouveau"},
                              {"role", "operateur"},
                              {"premier_acces", true},
                              {"a_mot_de_passe", true},
                              {"sel_hex", std::string(32, 'a')}}));
  EXPECT_EQ(etat_.invitations[0].statut, "reservee");
  EXPECT_EQ(appel(Route::Rejoindre, {{"code", "123456"}}).statut, 200);  // a reserved code may be checked again
  attendreRefus(appel(Route::Rejoindre, {{"code", "999999"}}), 404,
                "Code d'invitation introuvable sur l'appareil maître.");
  attendreRefus(appel(Route::Rejoindre, json::array()), 404, "Code d'invitation introuvable sur l'appareil maître.");

  etat_.invitations.push_back(*lireInvitation({{"code", "222222"}, {"identifiant", "PARTI"}, {"expire_le_ms", 0}}));
  etat_.invitations.push_back(*lireInvitation({{"code", "333333"}, {"collaborateur_id", "absent"}}));
  horloge_.avancer(10'000'000'000);  // far beyond every expiry
  attendreRefus(appel(Route::Rejoindre, {{"code", "222222"}}), 403, "Ce compte collaborateur a été révoqué.");
  attendreRefus(appel(Route::Rejoindre, {{"code", "333333"}}), 404, "Compte collaborateur associé introuvable.");
  attendreRefus(appel(Route::Rejoindre, {{"code", "123456"}}), 400,
                "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.");
  EXPECT_EQ(etat_.invitations[0].statut, "expiree");
  EXPECT_TRUE(etat_.invitations_en_attente.empty());  // nothing the owner must hear of
}

TEST_F(CollabConnexion, RefusDeConnexion) {
  const std::string echec(kEchecConnexion);
  struct Cas {
    json corps;
    int statut;
    std::string message;
  };
  // Every wrong factor and every unknown name get one and the same answer; the revocation is said only to whoever
  // holds the account's secrets.
  const Cas cas[] = {
      {login("personne"), 401, echec},
      {login("parti", {{"pin_hash_hex", std::string(64, '9')}}), 401, echec},
      {login("parti"), 403, "Ce compte collaborateur a été révoqué par le Propriétaire."},
      {login("serveur", {{"pin_hash_hex", std::string(64, '9')}, {"mot_de_passe_hash_hex", "x"}}), 401, echec},
      {login("serveur", {{"pin_hash_hex", std::string(63, '1')}}), 401, echec},
      {login("serveur", {{"mot_de_passe_hash_hex", std::string(64, '3')}}), 401, echec},
      {login("serveur", {{"mot_de_passe_hash_hex", 42}}), 401, echec},
      {login("nouveau", {{"pin_hash_hex", std::string(64, '9')}}), 401, echec},
  };
  for (const auto& c : cas) attendreRefus(appel(Route::Login, c.corps), c.statut, c.message);

  // A first access shows only once the initial secrets are right.
  auto premier = appel(Route::Login, login("nouveau", {{"nouveau_sel_hex", "b"}, {"nouveau_pin_hash_hex", "c"}}));
  EXPECT_EQ(premier.statut, 400);
  EXPECT_EQ(corpsDe(premier),
            json({{"ok", false},
                  {"erreur",
                   "Premier accès : vous devez définir votre nouveau mot de passe personnel (6+ caractères) et votre "
                   "nouveau PIN à 6 chiffres."},
                  {"premier_acces", true}}));
  EXPECT_TRUE(etat_.sessions.empty());
  EXPECT_TRUE(etat_.comptes_en_attente.empty());
  EXPECT_EQ(etat_.comptes[5].premier_acces, true);

  etat_.comptes[0].pin_hash_hex = "";
  attendreRefus(appel(Route::Login, login("patron", {{"pin_hash_hex", ""}})), 401, echec);
}

TEST_F(CollabConnexion, ConnexionEtPremierAcces) {
  // The owner has no password: whatever is sent for it is not looked at.
  auto proprio =
      appel(Route::Login,
            login(" PATRON ", {{"mot_de_passe_hash_hex", "n'importe"}, {"device_label", std::string(100, 'e')}}));
  ASSERT_EQ(proprio.statut, 200) << proprio.corps;
  const json p = corpsDe(proprio);
  EXPECT_TRUE(std::regex_match(p["token"].get<std::string>(), std::regex("[0-9a-f]{64}")));
  EXPECT_FALSE(p["compte"].contains("pin_hash_hex"));
  EXPECT_FALSE(p["compte"].contains("sel_hex"));
  EXPECT_EQ(p["structure"]["nomOrganisme"], "Traiteur Test");
  const json s = ecrireSession(etat_.sessions.back());
  EXPECT_EQ(s["device_label"], std::string(80, 'e'));
  EXPECT_EQ(s["compte_id"], "c-prop");
  EXPECT_EQ(s["identifiant"], "Patron");
  EXPECT_EQ(s["expire_le_ms"], horloge_() + 86'400'000);
  EXPECT_EQ(s["revoquee"], false);

  const json nouveaux = {{"nouveau_sel_hex", "5e15"},
                         {"nouveau_pin_hash_hex", "p2"},
                         {"nouveau_mdp_hash_hex", "m2"},
                         {"code_invite", "123456"}};
  auto premier = appel(Route::Login, login("nouveau", nouveaux));
  ASSERT_EQ(premier.statut, 200) << premier.corps;
  EXPECT_EQ(etat_.sessions.back().device_label, "Appareil collaborateur");
  EXPECT_EQ(etat_.comptes[5].premier_acces, false);
  EXPECT_EQ(etat_.comptes[5].pin_hash_hex, "p2");
  EXPECT_EQ(etat_.comptes_en_attente.size(), 1u);
  EXPECT_EQ(etat_.invitations[0].statut, "consommee");
  attendreRefus(appel(Route::Rejoindre, {{"code", "123456"}}), 400, "Cette invitation a déjà été utilisée.");
  attendreRefus(appel(Route::Login, login("nouveau", nouveaux)), 401,
                std::string(kEchecConnexion));  // initial PIN is gone
  EXPECT_EQ(appel(Route::Login, login("nouveau", {{"pin_hash_hex", "p2"}, {"mot_de_passe_hash_hex", "m2"}})).statut,
            200);

  // Same millisecond, two devices: two different tokens.
  EXPECT_NE(jetonPour("serveur"), jetonPour("serveur"));
}

TEST_F(CollabConnexion, VerificationDeSession) {
  const std::string jeton = jetonPour("serveur");
  attendreRefus(appel(Route::Snapshot), 401, "Jeton de session manquant.");
  attendreRefus(appel(Route::Snapshot, {}, std::string(64, 'f')), 401, "Session inconnue ou expirée.");

  // Used every four minutes it stays alive, but not past 24 hours.
  for (int i = 0; i < 360; ++i) {
    horloge_.avancer(240'000);
    ASSERT_EQ(appel(Route::Snapshot, {}, jeton).statut, 200) << i;
  }
  horloge_.avancer(1);
  attendreRefus(appel(Route::Snapshot, {}, jeton), 401, "Session expirée (durée maximale de 24 heures atteinte).");
  attendreRefus(appel(Route::Snapshot, {}, jeton), 401, "Session révoquée par le Propriétaire.");

  const std::string j2 = jetonPour("serveur");
  horloge_.avancer(300'000);
  EXPECT_EQ(appel(Route::Snapshot, {}, j2).statut, 200);  // exactly five minutes is still fine
  horloge_.avancer(300'001);
  attendreRefus(appel(Route::Snapshot, {}, j2), 401, "Session expirée après 5 minutes d'inactivité.");
  attendreRefus(appel(Route::Snapshot, {}, j2), 401, "Session révoquée par le Propriétaire.");
}

TEST_F(CollabConnexion, CompteDisparuOuRevoque) {
  const std::string a = jetonPour("serveur"), b = jetonPour("serveur"), g = jetonPour("gerant");
  // Gone from the server's accounts without a publication: refused, not revoked.
  auto sauvegarde = etat_.comptes;
  etat_.comptes.erase(etat_.comptes.begin() + 2);
  attendreRefus(appel(Route::Snapshot, {}, a), 401, "Compte collaborateur introuvable.");
  etat_.comptes = sauvegarde;
  EXPECT_EQ(appel(Route::Snapshot, {}, a).statut, 200);

  etat_.comptes[2].actif = false;
  attendreRefus(appel(Route::Snapshot, {}, a), 401, "Ce compte a été révoqué par le Propriétaire.");
  attendreRefus(appel(Route::Snapshot, {}, a), 401, "Session révoquée par le Propriétaire.");
  etat_.comptes[2].actif = true;

  // Sign-out and the owner's revocation touch only their own device.
  EXPECT_EQ(corpsDe(appel(Route::Logout, {}, b)), json({{"ok", true}}));
  EXPECT_EQ(corpsDe(appel(Route::Logout, {}, "")), json({{"ok", true}}));
  attendreRefus(appel(Route::Snapshot, {}, b), 401, "Session révoquée par le Propriétaire.");
  EXPECT_EQ(appel(Route::Snapshot, {}, g).statut, 200);
  revoquerSessions(etat_, g, *env_);
  attendreRefus(appel(Route::Snapshot, {}, g), 401, "Session révoquée par le Propriétaire.");
}

TEST_F(CollabConnexion, TentativesLimitees) {
  const json faux = login("patron", {{"pin_hash_hex", std::string(64, '0')}});
  for (int i = 0; i < 5; ++i) attendreRefus(appel(Route::Login, faux), 401, std::string(kEchecConnexion));
  // This client is held off, even with the right PIN; other accounts from it are not.
  attendreRefus(appel(Route::Login, login("patron")), 401,
                "Trop de tentatives infructueuses : réessayez dans 60 secondes.");
  EXPECT_EQ(appel(Route::Login, login("serveur")).statut, 200);
  horloge_.avancer(59'001);
  attendreRefus(appel(Route::Login, login("PATRON")), 401,
                "Trop de tentatives infructueuses : réessayez dans 1 secondes.");
  horloge_.avancer(1'000);
  attendreRefus(appel(Route::Login, faux), 401, std::string(kEchecConnexion));  // sixth failure: twice as long
  attendreRefus(appel(Route::Login, faux), 401, "Trop de tentatives infructueuses : réessayez dans 120 secondes.");

  std::int64_t attente = 120'000;
  for (int i = 0; i < 8; ++i) {
    horloge_.avancer(attente);
    appel(Route::Login, faux);
    attente = std::min<std::int64_t>(attente * 2, 3'600'000);
  }
  attendreRefus(appel(Route::Login, faux), 401, "Trop de tentatives infructueuses : réessayez dans 3600 secondes.");
  horloge_.avancer(3'600'000);
  EXPECT_EQ(appel(Route::Login, login("patron")).statut, 200);
  attendreRefus(appel(Route::Login, faux), 401, std::string(kEchecConnexion));  // a success starts the count again
  EXPECT_EQ(appel(Route::Login, login("patron")).statut, 200);

  // Wrong passwords count too; a quiet quarter of an hour forgets them.
  for (int i = 0; i < 4; ++i) appel(Route::Login, login("gerant", {{"mot_de_passe_hash_hex", "x"}}));
  horloge_.avancer(900'001);
  appel(Route::Login, login("gerant", {{"mot_de_passe_hash_hex", "x"}}));
  EXPECT_EQ(appel(Route::Login, login("gerant")).statut, 200);
  for (int i = 0; i < 5; ++i) appel(Route::Login, login("gerant", {{"mot_de_passe_hash_hex", "x"}}));
  EXPECT_EQ(corpsDe(appel(Route::Login, login("gerant")))["erreur"],
            "Trop de tentatives infructueuses : réessayez dans 60 secondes.");
}

// One machine on the Wi-Fi guessing must not lock the owner out of their own phone.
TEST_F(CollabConnexion, UnDevineurNeBloquePasLesAutresAppareils) {
  const json faux = login("patron", {{"pin_hash_hex", std::string(64, '0')}});
  for (int i = 0; i < 50; ++i) depuis("192.168.1.66", Route::Login, faux);  // held off after five: not counted
  EXPECT_EQ(corpsDe(depuis("192.168.1.66", Route::Login, login("patron")))["erreur"],
            "Trop de tentatives infructueuses : réessayez dans 60 secondes.");
  EXPECT_EQ(depuis("192.168.1.20", Route::Login, login("patron")).statut, 200);

  // Invitation codes: a guesser gets five misses, then waits; the invited colleague elsewhere is not held up.
  for (int i = 0; i < 5; ++i)
    attendreRefus(depuis("192.168.1.66", Route::Rejoindre, {{"code", std::to_string(100000 + i)}}), 404,
                  "Code d'invitation introuvable sur l'appareil maître.");
  attendreRefus(depuis("192.168.1.66", Route::Rejoindre, {{"code", "123456"}}), 400,
                "Trop de tentatives infructueuses : réessayez dans 60 secondes.");
  EXPECT_EQ(depuis("192.168.1.21", Route::Rejoindre, {{"code", "123456"}}).statut, 200);
  // A hit does not clear the count: one's own code cannot be used to keep guessing at full speed.
  horloge_.avancer(60'000);
  EXPECT_EQ(depuis("192.168.1.66", Route::Rejoindre, {{"code", "123456"}}).statut, 200);
  depuis("192.168.1.66", Route::Rejoindre, {{"code", "000000"}});
  attendreRefus(depuis("192.168.1.66", Route::Rejoindre, {{"code", "000001"}}), 400,
                "Trop de tentatives infructueuses : réessayez dans 120 secondes.");
}

TEST_F(CollabConnexion, SessionsElagueesEtPlafonneesParCompte) {
  std::vector<std::string> jetons;
  for (std::size_t i = 0; i < kSessionsParCompte + 5; ++i) {
    jetons.push_back(jetonPour("serveur"));
    horloge_.avancer(1'000);
  }
  EXPECT_EQ(etat_.sessions.size(), kSessionsParCompte);
  // The least recently used ones made room; the newest still work.
  attendreRefus(appel(Route::Snapshot, {}, jetons.front()), 401, "Session inconnue ou expirée.");
  EXPECT_EQ(appel(Route::Snapshot, {}, jetons.back()).statut, 200);

  // A revoked session still says why for a while, then leaves the list.
  const std::string g = jetonPour("gerant");
  revoquerSessions(etat_, g, *env_);
  horloge_.avancer(60'000);
  corpsDe(tirerMutationsPourTest());
  attendreRefus(appel(Route::Snapshot, {}, g), 401, "Session révoquée par le Propriétaire.");
  horloge_.avancer(300'001);
  EXPECT_EQ(appel(Route::Snapshot, {}, jetons.back()).statut, 401);  // idle too, meanwhile
  corpsDe(tirerMutationsPourTest());
  EXPECT_TRUE(etat_.sessions.empty());
  attendreRefus(appel(Route::Snapshot, {}, g), 401, "Session inconnue ou expirée.");
}

TEST(CollabSecret, ComparaisonEtSessionsActives) {
  EXPECT_TRUE(egalSecret("abc", "abc"));
  EXPECT_FALSE(egalSecret("abc", "abd"));
  EXPECT_FALSE(egalSecret("abc", "abcd"));
  EXPECT_FALSE(egalSecret("", ""));
  EXPECT_TRUE(egalSecret("", "", false));
  const std::int64_t t = 1'000'000;
  struct Cas {
    json session;
    bool active;
  };
  const Cas cas[] = {
      {{{"expire_le_ms", t + 1}, {"derniere_activite_ms", t}}, true},
      {{{"expire_le_ms", t}, {"derniere_activite_ms", t}}, false},
      {{{"expire_le_ms", t + 1}, {"derniere_activite_ms", t - 300'000}}, true},
      {{{"expire_le_ms", t + 1}, {"derniere_activite_ms", t - 300'001}}, false},
      {{{"expire_le_ms", t + 1}, {"derniere_activite_ms", t + 50}}, true},
      {{{"expire_le_ms", t + 1}, {"derniere_activite_ms", t}, {"revoquee", true}}, false},
      {{{"expire_le_ms", 2e6}, {"derniere_activite_ms", t}}, false},
      {{{"expire_le_ms", t + 1}}, false},
      {json::array(), false},
  };
  for (const auto& c : cas) EXPECT_EQ(sessionActive(lireSession(c.session), t), c.active) << c.session;
}

// Many addresses, one account: each address stays under its own hold-off, but the account takes no more than 100
// failures an hour whatever their source, and an unknown name is refused the same way past the same budget.
TEST_F(CollabConnexion, BudgetParCompteToutesAdresses) {
  const std::string echec(kEchecConnexion);
  auto adresse = [](int i) { return "127." + std::to_string(i / 250) + "." + std::to_string(i % 250) + ".2"; };
  for (const std::string nom : {"serveur", "personne"}) {
    const json faux = login(nom, {{"pin_hash_hex", std::string(64, '0')}});
    const std::int64_t debut = horloge_();
    for (int i = 0; i < 100; ++i) {
      attendreRefus(depuis(adresse(i), Route::Login, faux), 401, echec);
      horloge_.avancer(1'000);
    }
    // Even the right secrets, from an address never seen: the account waits until the first failure is an hour old.
    attendreRefus(depuis("127.9.9.9", Route::Login, login(nom)), 429,
                  "Trop de tentatives infructueuses sur ce compte : la connexion par le Wi-Fi est suspendue, réessayez "
                  "dans 59 minutes.");
    EXPECT_EQ(depuis("127.9.9.9", Route::Login, login("gerant")).statut, 200);  // other accounts go on
    horloge_.avancer(debut + 3'600'000 - horloge_());
    EXPECT_EQ(depuis("127.9.9.9", Route::Login, login(nom)).statut, nom == "serveur" ? 200 : 401);
    horloge_.avancer(3'600'000);
  }
}

// The throttle's records stay within their caps however many addresses and names a guesser uses, and names that
// match no account cannot push a real account's failures out.
TEST_F(CollabConnexion, LimiteursBornes) {
  RegistreBorne<int> r(3);
  r.toucher("a") = 1;
  r.toucher("b") = 2;
  r.toucher("c") = 3;
  r.toucher("a");  // now the most recent
  r.toucher("d") = 4;
  EXPECT_EQ(r.taille(), 3u);
  EXPECT_EQ(r.trouver("b"), nullptr);
  ASSERT_NE(r.trouver("a"), nullptr);
  EXPECT_EQ(*r.trouver("a"), 1);
  r.retirer("a");
  EXPECT_EQ(r.taille(), 2u);
  RegistreBorne<int> copie = r;  // its own index: touching the copy leaves the original as it was
  copie.toucher("c") = 30;
  copie.toucher("e");
  copie.toucher("f");
  EXPECT_EQ(copie.trouver("d"), nullptr);
  EXPECT_EQ(*r.trouver("c"), 3);
  EXPECT_NE(r.trouver("d"), nullptr);

  const json faux = login("serveur", {{"pin_hash_hex", std::string(64, '0')}});
  for (int i = 0; i < 99; ++i) depuis("10.1.0." + std::to_string(i), Route::Login, faux);
  for (int i = 0; i < 6000; ++i)
    depuis("10.2." + std::to_string(i / 250) + "." + std::to_string(i % 250), Route::Login,
           login("invente" + std::to_string(i)));
  EXPECT_LE(etat_.limiteurs.connexion.taille(), kClientsSuivis);
  EXPECT_LE(etat_.limiteurs.comptes.inconnus.taille(), kInconnusSuivis);
  depuis("10.3.0.1", Route::Login, faux);  // the hundredth
  EXPECT_EQ(depuis("10.3.0.2", Route::Login, login("serveur")).statut, 429);
}

TEST(CollabSelFictif, SipHashVecteursDeReference) {
  std::string message;
  for (int i = 0; i < 15; ++i) message += static_cast<char>(i);
  const std::uint64_t k0 = 0x0706050403020100ULL, k1 = 0x0f0e0d0c0b0a0908ULL;
  EXPECT_EQ(sipHash24(k0, k1, ""), 0x726fdb47dd0e0e31ULL);
  EXPECT_EQ(sipHash24(k0, k1, message), 0xa129ca6149be45e5ULL);
  EXPECT_EQ(sipHash24(k0, k1, message.substr(0, 8)), 0x93f5f5799a932462ULL);
  EXPECT_EQ(selFictif("court", "x"), "");
}
