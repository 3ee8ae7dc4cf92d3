#include "collab/ecrivain.hpp"

#include <chrono>
#include <thread>

#include "platform/fichier.hpp"

namespace korval::collab {

namespace {
// Each replacement costs two flushes; back to back, they would take the disk from the queue journal's flushes, which
// the phones' answers wait for. The state file may lag this long behind (the journal holds the accepted changes).
constexpr auto kPause = std::chrono::milliseconds(100);
// A replacement the disk refused (full, failing) is tried again this long after, unless newer content came.
constexpr auto kReessai = std::chrono::seconds(1);
}  // namespace

void EcrivainDiffere::deposer(const std::filesystem::path& fichier, std::string contenu) {
  std::map<std::filesystem::path, std::string> sansFil;
  {
    auto file = file_.verrouiller();
    file->enAttente[fichier] = std::move(contenu);
    if (!file->lance) {
      try {
        std::thread([soi = shared_from_this()] { soi->boucle(); }).detach();
        file->lance = true;
      } catch (...) {
        // No thread to be had: written here and now rather than not at all.
        sansFil = std::move(file->enAttente);
        file->enAttente.clear();
      }
    }
  }
  cv_.notify_all();
  // Unflushed: the caller may hold the server's lock, which a flush must never stall.
  for (const auto& [f, c] : sansFil) platform::ecrireFichierAtomique(f, c, {.vider = false});
}

void EcrivainDiffere::attendre() {
  auto file = file_.verrouiller();
  ++file->presses;
  cv_.notify_all();
  file.attendre(cv_, [](const File& f) { return f.enAttente.empty() && !f.enCours; });
  --file->presses;
}

void EcrivainDiffere::boucle() {
  for (;;) {
    std::map<std::filesystem::path, std::string> lot;
    {
      auto file = file_.verrouiller();
      auto nouveau = [](const File& f) { return !f.enAttente.empty(); };
      if (file->aReessayer.empty())
        file.attendre(cv_, nouveau);
      else
        file.attendrePendant(cv_, kReessai, nouveau);
      // Newer content for the same file replaces a refused one; the others are tried again along.
      for (auto& [f, c] : file->aReessayer) file->enAttente.try_emplace(f, std::move(c));
      file->aReessayer.clear();
      lot = std::move(file->enAttente);
      file->enAttente.clear();
      file->enCours = true;
    }
    // A failed replacement leaves the previous file whole; its content is kept to be tried again.
    std::map<std::filesystem::path, std::string> refuses;
    for (auto& [f, c] : lot)
      if (!platform::ecrireFichierAtomique(f, c)) refuses.emplace(f, std::move(c));
    auto file = file_.verrouiller();
    file->enCours = false;
    for (auto& [f, c] : refuses)
      if (!file->enAttente.count(f)) file->aReessayer.emplace(f, std::move(c));
    cv_.notify_all();
    // Someone waiting for the last state (a stop) skips the pause.
    file.attendrePendant(cv_, kPause, [](const File& f) { return f.presses > 0; });
  }
}

}  // namespace korval::collab
