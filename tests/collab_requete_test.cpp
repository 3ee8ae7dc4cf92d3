// Request reader of the collaboration server: the bytes phones and proxies send, one rule at a time.
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "collab/requete.hpp"
#include "collab/texte.hpp"

using namespace korval::collab;

namespace {
// Feeds the reader from scripted chunks; an empty deque then reads as end of stream (or as an error).
Lecture lecteur(std::deque<std::string>& morceaux, long finDeFlux = 0, std::size_t* lectures = nullptr) {
  auto position = std::make_shared<std::size_t>(0);
  return [&morceaux, finDeFlux, lectures, position](char* t, std::size_t taille) -> long {
    if (lectures) ++*lectures;
    if (morceaux.empty()) return finDeFlux;
    const std::string& m = morceaux.front();
    const std::size_t n = std::min(taille, m.size() - *position);
    m.copy(t, n, *position);
    *position += n;
    if (*position == m.size()) {
      morceaux.pop_front();
      *position = 0;
    }
    return static_cast<long>(n);
  };
}

std::optional<Requete> lireTout(std::string octets, long finDeFlux = 0) {
  std::deque<std::string> d{std::move(octets)};
  return lireRequete(lecteur(d, finDeFlux));
}
}  // namespace

TEST(CollabRequete, DecodagePourcent) {
  const std::pair<std::string, std::string> cas[] = {
      {"/api/wifi/snapsho%74", "/api/wifi/snapshot"},
      {"a+b", "a b"},
      {"%41%6a%6A", "Ajj"},
      {"%", "%"},
      {"%4", "%4"},
      {"%zz", "%zz"},
      {"50%+", "50% "},
      {"%C3%A9", "é"},
      {"%FF", "\xEF\xBF\xBD"},     // not UTF-8: replacement character
      {"%E2%82", "\xEF\xBF\xBD"},  // truncated sequence: one replacement
      {"%00", std::string(1, '\0')},
  };
  for (const auto& [entree, attendu] : cas) EXPECT_EQ(decoderPourcent(entree), attendu) << entree;
}

TEST(CollabRequete, Utf8AvecRemplacement) {
  EXPECT_EQ(utf8Valide("ok é"), "ok é");
  EXPECT_EQ(utf8Valide("a\x80z"), "a\xEF\xBF\xBDz");
  EXPECT_EQ(utf8Valide("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // surrogate: each byte
  EXPECT_EQ(utf8Valide("\xF0\x9F\x98"), "\xEF\xBF\xBD");                          // maximal subpart
}

TEST(CollabRequete, LongueurDuContenu) {
  const std::pair<std::string, std::size_t> cas[] = {
      {"12", 12},
      {"+12", 12},
      {"12a", 0},
      {"-1", 0},
      {"+", 0},
      {"", 0},
      {"++1", 0},
      {" 1", 0},
      {"99999999", 4194304},
      {"4194304", 4194304},
      {"99999999999999999999999", 0},
      {"0012", 12},
  };
  for (const auto& [v, attendu] : cas) EXPECT_EQ(lireLongueurContenu(v), attendu) << v;
}

TEST(CollabRequete, JetonBearer) {
  const std::pair<std::string, std::optional<std::string>> cas[] = {
      {"Bearer abc", "abc"},       {"bearer abc", "abc"},   {"BEARER abc", std::nullopt}, {"Bearer", std::nullopt},
      {"Basic abc", std::nullopt}, {"Bearer  tok ", "tok"}, {"Bearerabc", std::nullopt},
  };
  for (const auto& [v, attendu] : cas) EXPECT_EQ(jetonBearer(v), attendu) << v;
}

TEST(CollabRequete, TeteAnalysee) {
  auto r = analyserTete(
      "POST  /api/wifi/login?x=1&y=%41 HTTP/1.1\r\nHost: a\r\nAuthorization: Bearer  t1 \r\n"
      "authorization: Basic zzz\r\nsans deux points\r\n CONTENT-LENGTH : +7\r\n\r\n");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->methode, "POST");
  EXPECT_EQ(r->chemin, "/api/wifi/login");
  EXPECT_EQ(r->requete, "x=1&y=%41");
  EXPECT_EQ(r->jeton, "t1");  // a later non-bearer Authorization does not clear it
  EXPECT_EQ(r->longueur, 7u);

  auto derniers = analyserTete(
      "GET / X\r\nAuthorization: Bearer a\r\nAuthorization: bearer b\r\nContent-Length: 5\r\n"
      "Content-Length: x\r\n\r\n");
  ASSERT_TRUE(derniers);
  EXPECT_EQ(derniers->jeton, "b");
  EXPECT_EQ(derniers->longueur, 0u);

  EXPECT_FALSE(analyserTete("GET\r\n\r\n"));
  EXPECT_FALSE(analyserTete("   \r\n\r\n"));
  auto lf = analyserTete("get /a\nContent-Length: 3\n\r\n\r\n");  // bare LF lines, lower-case method kept
  ASSERT_TRUE(lf);
  EXPECT_EQ(lf->methode, "get");
  EXPECT_EQ(lf->longueur, 3u);
}

TEST(CollabRequete, CorpsEtLimites) {
  auto r = lireTout("POST /m HTTP/1.1\r\nContent-Length: 5\r\n\r\nabcdefgh");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->corps, "abcde");  // cut at the announced length

  auto court = lireTout("POST /m HTTP/1.1\r\nContent-Length: 50\r\n\r\nabc", -1);
  ASSERT_TRUE(court);
  EXPECT_EQ(court->corps, "abc");  // the rest never came: handled as it arrived

  std::deque<std::string> morceaux{"GET /a HT", "TP/1.1\r", "\n\r", "\nreste"};
  auto decoupe = lireRequete(lecteur(morceaux));
  ASSERT_TRUE(decoupe);
  EXPECT_EQ(decoupe->chemin, "/a");
  EXPECT_EQ(decoupe->corps, "");

  EXPECT_FALSE(lireTout("GET / HTTP/1.1\r\nHost: a\r\n"));      // closed before the end of the head
  EXPECT_FALSE(lireTout("GET / HTTP/1.1\r\nHost: a\r\n", -1));  // time-out before the end of the head
  EXPECT_FALSE(lireTout(""));                                   // nothing ever sent
}

TEST(CollabRequete, TeteTropLongueAbandonneeSansToutLire) {
  std::deque<std::string> d{std::string(70'000, 'a') + "\r\n\r\n"};
  std::size_t lectures = 0;
  EXPECT_FALSE(lireRequete(lecteur(d, 0, &lectures)));
  EXPECT_LE(lectures, 17u);  // stops once more than 65,535 bytes are held, reading 4 KiB at a time

  // Just under the bound the head is still accepted.
  std::string tete = "GET /x HTTP/1.1\r\nX: " + std::string(65'000, 'b') + "\r\n\r\n";
  EXPECT_TRUE(lireTout(tete));
}

TEST(CollabRequete, CorpsPlafonneA4Mio) {
  const std::string corps(kCorpsMax + 1000, 'z');
  auto r = lireTout("POST /m HTTP/1.1\r\nContent-Length: 99999999\r\n\r\n" + corps);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->longueur, kCorpsMax);
  EXPECT_EQ(r->corps.size(), kCorpsMax);
}

// DNS rebinding: a page of another site whose public name was pointed at this machine sends that name. Only names
// the public DNS never serves, and this server's port, are taken.
TEST(CollabRequete, HoteDuServeur) {
  const std::pair<std::string_view, bool> cas[] = {
      {"192.168.1.20:47820", true},
      {"127.0.0.1:47820", true},
      {"[::1]:47820", true},
      {"[fe80::1%25wlan0]:47820", false},  // a zone id never reaches a Host header
      {"localhost:47820", true},
      {"LOCALHOST:47820", true},
      {"pc-traiteur:47820", true},  // single label: the LAN's resolver
      {"traiteur.lan:47820", true},
      {"Traiteur.LAN.:47820", true},
      {"pc.local:47820", true},
      {"pc.home.arpa:47820", true},
      {"pc.internal:47820", true},
      {"traiteur.lan", true},  // no port: a client that knows the port some other way
      {"192.168.1.20", true},
      {"evil.example:47820", false},
      {"127.0.0.1.nip.io:47820", false},
      {"traiteur.lan.evil.example:47820", false},
      {"evil-lan:47820.example", false},
      {"192.168.1.20:47821", false},  // another port
      {"192.168.1.20:047820", false},
      {"192.168.1.20:", false},
      {"192.168.1.256:47820", false},
      {"1.2.3:47820", false},  // browsers send an IPv4 address as four numbers
      {"a_b.lan:47820", false},
      {"-a.lan:47820", false},
      {":47820", false},
      {"", false},
      {"[::1]", true},
      {"[::1]:1", false},
      {"[1:2]:47820", false},
  };
  for (const auto& [hote, attendu] : cas) EXPECT_EQ(hoteDuServeur(hote, 47820), attendu) << hote;
}
