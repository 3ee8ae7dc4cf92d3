#pragma once
// Background writer of the state file. Replacing a file atomically costs a rename and a start of write-back on
// every call, which at peak would cap the server at a few hundred accepted changes a second; this writer keeps
// only the latest content for each file and writes it shortly after the previous write is done. The accepted
// changes are not at stake: they go to the queue journal, appended and flushed before each answer. Each replacement
// made here is flushed (file, then folder), away from the server's lock. A replacement the disk refuses keeps the
// previous file and is tried again a moment later, unless newer content replaced it meanwhile.
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "collab/verrouille.hpp"

namespace korval::collab {

class EcrivainDiffere : public std::enable_shared_from_this<EcrivainDiffere> {
 public:
  // Replaces whatever was waiting for this file.
  void deposer(const std::filesystem::path& fichier, std::string contenu);
  // Waits until nothing is waiting nor being written.
  void attendre();

 private:
  struct File {
    std::map<std::filesystem::path, std::string> enAttente;
    std::map<std::filesystem::path, std::string> aReessayer;  // refused by the disk; a stop does not wait for them
    bool enCours = false;
    bool lance = false;
    int presses = 0;  // callers of attendre(): no pause between writes while there are any
  };
  void boucle();
  Protege<File> file_;
  std::condition_variable cv_;
};

}  // namespace korval::collab
