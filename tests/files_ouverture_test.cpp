// ouvrir_url_externe and the opener behind both commands: what may be opened, and how the target reaches the
// program (one argument, no shell, no zombie left behind).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "files/commandes.hpp"
#include "platform/ouvrir.hpp"

namespace fs = std::filesystem;
using namespace korval;
using namespace std::chrono_literals;

// The fake opener records each target and returns echec, which is nullopt until the last case. A
// refused address must never reach it.
TEST(OuvrirUrlExterne, RefuseToutSaufWhatsAppEtNOuvreRien) {
  std::vector<std::string> ouverts;
  std::optional<std::string> echec;
  bridge::TableCommandes table;
  files::enregistrerCommandes(table, [&](const std::string& cible) {
    ouverts.push_back(cible);
    return echec;
  });
  for (const char* url : {"https://example.com/", "HTTPS://wa.me/225", "https://wa.me.evil/", "javascript:alert(1)",
                          "http://wa.me/225", "file:///etc/passwd", ""}) {
    const auto r = table.executer("ouvrir_url_externe", {{"url", url}});
    EXPECT_FALSE(r.ok) << url;
    EXPECT_EQ(r.erreur, "Seule l'ouverture de WhatsApp à votre demande est autorisée.") << url;
  }
  EXPECT_TRUE(ouverts.empty());

  const std::string url = "https://wa.me/2250700000000?text=Menu%20du%20jour";
  auto r = table.executer("ouvrir_url_externe", {{"url", url}});
  EXPECT_TRUE(r.ok) << r.erreur;
  // On success the command gives no value, only ok.
  EXPECT_TRUE(r.valeur.is_null());
  EXPECT_EQ(ouverts, std::vector<std::string>{url});

  // Here the opener's failure fails the command, with its message after a fixed prefix. This is
  // unlike the save command, which still succeeds when opening fails.
  echec = "No such file or directory";
  r = table.executer("ouvrir_url_externe", {{"url", url}});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.erreur, "Ouverture externe impossible : No such file or directory");
}

namespace {
class Ouvreur : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string modele = (fs::temp_directory_path() / "korval-ouvreur-XXXXXX").string();
    ASSERT_NE(::mkdtemp(modele.data()), nullptr);
    dossier_ = modele;
    // The script prints each argument followed by a NUL, writes to args.tmp, then renames it to
    // args. The reader therefore never sees a half-written list.
    script_ = dossier_ / "ouvreur-test";
    // Writes each argument followed by a NUL byte, then publishes the file in one rename.
    std::ofstream(script_) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" << dossier_.string()
                           << "/args.tmp' && mv '" << dossier_.string() << "/args.tmp' '" << dossier_.string()
                           << "/args'\n";
    // owner_all sets mode 0700, which lets the script be executed.
    fs::permissions(script_, fs::perms::owner_all);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dossier_, ec);
  }

  // The arguments the script received, once it has written them (empty if it never ran).
  std::vector<std::string> argumentsRecus() {
    const fs::path sortie = dossier_ / "args";
    // The program is launched without being waited for, so this polls for up to 500 × 20 ms, about
    // 10 s. If the file never appears, the list comes back empty.
    for (int i = 0; i < 500 && !fs::exists(sortie); ++i) std::this_thread::sleep_for(20ms);
    std::ifstream f(sortie, std::ios::binary);
    std::vector<std::string> r;
    // Splitting on '\0' keeps spaces, quotes and newlines inside each argument. Because every
    // argument ends with a NUL, there is no empty entry at the end.
    for (std::string a; std::getline(f, a, '\0');) r.push_back(a);
    // The file is removed so the next call waits for a fresh list instead of reading this one.
    fs::remove(sortie);
    return r;
  }

  fs::path dossier_, script_;
};

// Children of this process that have exited and were never waited for.
int zombies() {
  int n = 0;
  for (const auto& e : fs::directory_iterator("/proc")) {
    std::ifstream f(e.path() / "stat");
    std::string ligne;
    // Entries of /proc that are not processes have no readable stat, or no ')', and are skipped.
    if (!std::getline(f, ligne)) continue;
    // The name in parentheses can itself hold spaces or ')', so the last ')' is searched for. In
    // "123 (sh) Z 456 …", the text from fin + 2 on starts at "Z 456", giving the state and the
    // parent pid.
    const auto fin = ligne.rfind(')');
    if (fin == std::string::npos) continue;
    std::istringstream reste(ligne.substr(fin + 2));
    char etat = 0;
    long parent = 0;
    reste >> etat >> parent;
    if (etat == 'Z' && parent == static_cast<long>(::getpid())) ++n;
  }
  return n;
}
}  // namespace

TEST_F(Ouvreur, LaCibleArriveEnUnSeulArgumentSansShell) {
  const std::string cibles[] = {
      "/home/traiteur/Documents/KORVAL Festivo Pro/Devis N_12 _ Mariage.pdf",
      "https://wa.me/225?text=a b;c",
      "x\"; touch " + (dossier_ / "PWNED").string() + "; echo \"",
      "$(touch " + (dossier_ / "PWNED").string() + ")`touch " + (dossier_ / "PWNED").string() + "`",
      "a'b|c&d>e<f*?\\g\nh",
  };
  for (const auto& cible : cibles) {
    // nullopt means the program was launched. The received list must be exactly the one target,
    // unsplit, and PWNED must never appear, so no shell read the quotes, $() or backquotes.
    ASSERT_EQ(platform::ouvrirAvecProgramme(script_.string(), cible), std::nullopt) << cible;
    EXPECT_EQ(argumentsRecus(), std::vector<std::string>{cible});
  }
  EXPECT_FALSE(fs::exists(dossier_ / "PWNED"));

  int restants = zombies();
  // The exited children may be reaped a little later, so this polls for up to 250 × 20 ms, about 5
  // s, before requiring none are left.
  for (int i = 0; i < 250 && restants > 0; ++i) {
    std::this_thread::sleep_for(20ms);
    restants = zombies();
  }
  EXPECT_EQ(restants, 0);
}

TEST_F(Ouvreur, ProgrammeIntrouvableRendLErreurDuSysteme) {
  // A program that does not exist must give back a non-empty error text instead of nullopt.
  const auto erreur = platform::ouvrirAvecProgramme((dossier_ / "absent").string(), "https://wa.me/1");
  ASSERT_TRUE(erreur.has_value());
  EXPECT_FALSE(erreur->empty());
}
