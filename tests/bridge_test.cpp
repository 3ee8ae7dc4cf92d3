/*
 * Covers the command bridge at two levels. TableCommandes::executer finds a command by exact name,
 * checks each declared argument before calling the handler, and turns every failure, thrown
 * exceptions included, into an error value. traiterRequeteBridge refuses any token other than the
 * expected one before handling the body. traiterInvocation also accepts an envelope line followed
 * by raw text, and injecterPont places the token in a meta element.
 */
#include <gtest/gtest.h>

#include "bridge/dispatcher.hpp"
#include "bridge/endpoint.hpp"

using namespace korval::bridge;
using nlohmann::json;

namespace {
// appels counts real runs of the ecrire handler, so a test can prove a rejected call never reached
// it.
TableCommandes tableExemple(int* appels) {
  TableCommandes t;
  t.ajouter("ecrire",
            {{"nom", TypeArgument::Texte}, {"ouvrir", TypeArgument::Booleen}, {"port", TypeArgument::Entier16NonSigne}},
            [appels](const json& a) {
              ++*appels;
              return Resultat::succes(a["nom"].get<std::string>() + ":" + std::to_string(a["port"].get<int>()));
            });
  t.ajouter("echoue", {}, [](const json&) { return Resultat::echec("Écriture fichier impossible : disque plein"); });
  t.ajouter("lance", {}, [](const json&) -> Resultat { throw std::runtime_error("boum"); });
  return t;
}
}  // namespace

TEST(Dispatcher, ArgumentsVerifiesAvantExecution) {
  int appels = 0;
  const auto t = tableExemple(&appels);
  struct Cas {
    json args;
    const char* erreur;
  };
  // Each refusal names the first failing argument in declaration order. A null value counts as
  // missing, and the 16-bit unsigned type rejects 65536, -1 and 1.5.
  const Cas refus[] = {
      {json::object(), "Argument manquant : nom"},
      {{{"nom", 3}, {"ouvrir", true}, {"port", 1}}, "Argument invalide : nom (attendu : texte)"},
      {{{"nom", "a"}, {"ouvrir", "oui"}, {"port", 1}}, "Argument invalide : ouvrir (attendu : booléen)"},
      {{{"nom", "a"}, {"ouvrir", true}, {"port", 65536}}, "Argument invalide : port (attendu : entier de 0 à 65535)"},
      {{{"nom", "a"}, {"ouvrir", true}, {"port", -1}}, "Argument invalide : port (attendu : entier de 0 à 65535)"},
      {{{"nom", "a"}, {"ouvrir", true}, {"port", 1.5}}, "Argument invalide : port (attendu : entier de 0 à 65535)"},
      {{{"nom", "a"}, {"ouvrir", true}, {"port", nullptr}}, "Argument manquant : port"},
      {json::array(), "Arguments invalides pour ecrire : objet attendu"},
  };
  for (const auto& c : refus) {
    const auto r = t.executer("ecrire", c.args);
    EXPECT_FALSE(r.ok) << c.args;
    EXPECT_EQ(r.erreur, c.erreur) << c.args;
  }
  // Still zero after every refusal, so validation always ran before the handler.
  EXPECT_EQ(appels, 0);
  const auto r = t.executer("ecrire", {{"nom", "x"}, {"ouvrir", false}, {"port", 65535}});
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.valeur, "x:65535");
  EXPECT_EQ(appels, 1);
}

TEST(Dispatcher, NomExactEtErreursCommeValeurs) {
  int appels = 0;
  const auto t = tableExemple(&appels);
  // Neither case nor a trailing space is folded when matching the name.
  EXPECT_EQ(t.executer("Ecrire", json::object()).erreur, "Commande inconnue : Ecrire");
  EXPECT_EQ(t.executer("ecrire ", json::object()).erreur, "Commande inconnue : ecrire ");
  EXPECT_EQ(t.executer("echoue", json::object()).erreur, "Écriture fichier impossible : disque plein");
  // An exception thrown by a handler stays inside executer and becomes "Erreur interne : " plus
  // its message.
  EXPECT_EQ(t.executer("lance", json::object()).erreur, "Erreur interne : boum");
}

TEST(PontHttp, JetonEtReponses) {
  int appels = 0;
  const auto t = tableExemple(&appels);
  const std::string jeton(64, 'a');
  // An empty, wrong or one-character-short token gets 403, and an empty expected token refuses
  // even an empty one.
  EXPECT_EQ(traiterRequeteBridge(t, jeton, "", "{}").statut, 403);
  EXPECT_EQ(traiterRequeteBridge(t, jeton, std::string(64, 'b'), "{}").statut, 403);
  EXPECT_EQ(traiterRequeteBridge(t, jeton, std::string(63, 'a'), "{}").statut, 403);
  EXPECT_EQ(traiterRequeteBridge(t, "", "", "{}").statut, 403);

  auto r = traiterRequeteBridge(t, jeton, jeton, R"({"commande":"ecrire","args":{"nom":"n","ouvrir":true,"port":2}})");
  EXPECT_EQ(r.statut, 200);
  EXPECT_EQ(json::parse(r.corps), json({{"ok", true}, {"resultat", "n:2"}}));
  r = traiterRequeteBridge(t, jeton, jeton, R"({"commande":"inconnue"})");
  EXPECT_EQ(json::parse(r.corps), json({{"ok", false}, {"erreur", "Commande inconnue : inconnue"}}));
  r = traiterRequeteBridge(t, jeton, jeton, "pas du json");
  EXPECT_FALSE(json::parse(r.corps)["ok"].get<bool>());
  r = traiterRequeteBridge(t, jeton, jeton, R"({"args":{}})");
  EXPECT_FALSE(json::parse(r.corps)["ok"].get<bool>());
}

// A large text argument travels after the envelope's line as it is, and reaches the command unchanged.
TEST(PontHttp, TexteApresLEnveloppe) {
  int appels = 0;
  const auto t = tableExemple(&appels);
  const std::string texte = "{\"a\":\"é\\n\"}\n\"suite\"\n";
  // The first line is the call, and "texte":"nom" names the argument that receives everything
  // after the first newline; nom gets texte verbatim, newlines and quotes included.
  auto r = traiterInvocation(t, R"({"commande":"ecrire","args":{"ouvrir":true,"port":7},"texte":"nom"})"
                                "\n" +
                                    texte);
  EXPECT_EQ(json::parse(r.corps), json({{"ok", true}, {"resultat", texte + ":7"}}));
  // Not an envelope: the whole body is read as one call, as before.
  r = traiterInvocation(t,
                        "{\n \"commande\": \"ecrire\",\n \"args\": {\"nom\": \"n\", \"ouvrir\": true, \"port\": 2}\n}");
  EXPECT_EQ(json::parse(r.corps), json({{"ok", true}, {"resultat", "n:2"}}));
  // An envelope whose args is an array, or missing, fails instead of receiving the text.
  for (const char* faux : {R"({"commande":"ecrire","args":[],"texte":"nom"})"
                           "\nx",
                           R"({"commande":"ecrire","texte":"nom"})"
                           "\nx"}) {
    r = traiterInvocation(t, faux);
    EXPECT_FALSE(json::parse(r.corps)["ok"].get<bool>()) << faux;
  }
  // Only the envelope call and the plain call reached the handler.
  EXPECT_EQ(appels, 2);
}

TEST(PontHttp, InjectionDansLaPage) {
  const std::string jeton(64, 'c');
  const auto page = injecterPont("<html><head><title>x</title></head><body></body></html>", jeton);
  const auto meta = "<meta name=\"korval-host-bridge\" content=\"" + jeton + "\" />";
  const auto pos = page.find(meta);
  ASSERT_NE(pos, std::string::npos);
  // The meta element must sit before </head>.
  EXPECT_LT(pos, page.find("</head>"));
  // No inline script: the page's policy would block it; the interface installs the bridge from the meta element.
  EXPECT_EQ(page.find("<script"), std::string::npos);
}
