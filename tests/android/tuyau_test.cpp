// The line protocol between the Android application and its server process.
#include "android/tuyau.hpp"

#include <gtest/gtest.h>

namespace {

using korval::bridge::Resultat;
using korval::bridge::TableCommandes;
using korval::bridge::TypeArgument;

// Builds a fresh table for each call: "repeter" returns its "texte" argument as the result, and
// "refuser" always fails with a message holding a newline, so escaping can be checked in both
// result and error.
TableCommandes tableEssai() {
  TableCommandes t;
  t.ajouter("repeter", {{"texte", TypeArgument::Texte}},
            [](const nlohmann::json& a) { return Resultat::succes(a["texte"]); });
  t.ajouter("refuser", {}, [](const nlohmann::json&) { return Resultat::echec("Ligne 1\nligne 2"); });
  return t;
}

nlohmann::json reponse(std::string_view ligne) {
  const std::string r = korval::android::traiterLigne(tableEssai(), ligne);
  // This check runs before parsing, so a reply split over two lines is reported even if each piece
  // would parse; an "é\n" result must come back escaped inside the one line.
  EXPECT_EQ(r.find('\n'), std::string::npos) << "une réponse tient sur une ligne";
  return nlohmann::json::parse(r);
}

TEST(Tuyau, RepondAvecLIdentifiantDeLaDemande) {
  struct Cas {
    const char* ligne;
    nlohmann::json attendu;
  };
  const Cas cas[] = {
      {R"({"id":7,"commande":"repeter","args":{"texte":"é\n"}})", {{"id", 7}, {"ok", true}, {"resultat", "é\n"}}},
      {R"({"id":"a-1","commande":"refuser"})", {{"id", "a-1"}, {"ok", false}, {"erreur", "Ligne 1\nligne 2"}}},
      {R"({"id":3,"commande":"repeter","args":{"texte":4}})", {{"id", 3}, {"ok", false}}},
      {R"({"id":4,"commande":"inconnue","args":{}})", {{"id", 4}, {"ok", false}}},
      {R"({"id":{"x":1},"commande":"refuser"})", {{"id", nullptr}, {"ok", false}}},
      {"pas du json", {{"id", nullptr}, {"ok", false}, {"erreur", "Requête du pont illisible : JSON attendu."}}},
  };
  // Only keys listed in attendu are compared, so the cases with a bad argument type or an unknown
  // command leave the error text free. An id that is an object comes back as null.
  for (const auto& c : cas) {
    const auto r = reponse(c.ligne);
    for (const auto& [cle, valeur] : c.attendu.items()) EXPECT_EQ(r[cle], valeur) << c.ligne << " → " << cle;
    // Every refusal, whatever its cause, must still carry a string erreur.
    if (r["ok"] == false) EXPECT_TRUE(r["erreur"].is_string()) << c.ligne;
  }
}

// The ready line must parse as JSON with pret true and a string version.
TEST(Tuyau, AnnonceQuIlEstPret) {
  const auto pret = nlohmann::json::parse(korval::android::lignePret());
  EXPECT_EQ(pret["pret"], true);
  EXPECT_TRUE(pret["version"].is_string());
}

}  // namespace
