#pragma once
// The owner decides who is in: the accounts and invitations the principal publishes are the lists the server works
// from. The server changes only a few fields of them itself (a first access sets the account's own credential, a
// sign-in with a code consumes it), and those changes must reach the owner without undoing anything the owner did
// meanwhile. So the server keeps only the fields it set, per entry, lays them over each published list, and hands
// them to the principal at each pull until a published list carries them.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "collab/comptes.hpp"

namespace korval::collab {

// What a first access sets on an account: the collaborator's own salt, derivations and the end of first access.
struct ChampsCompte {
  std::optional<std::string> sel_hex;
  std::optional<std::string> pin_hash_hex;
  std::optional<std::string> mot_de_passe_hash_hex;
  std::optional<bool> premier_acces;
  bool operator==(const ChampsCompte&) const = default;
};
// What a sign-in with an invitation code sets on it: its status, consumed.
struct ChampsInvitation {
  std::optional<std::string> statut;
  bool operator==(const ChampsInvitation&) const = default;
};

// Fields the server set itself on one entry of the owner's lists, by the entry's key (an account's id, an
// invitation's code).
template <class Champs>
using EnAttente = std::map<std::string, Champs, std::less<>>;

// Records the current value of those fields; an entry without a key is not recorded.
void noterPremierAcces(EnAttente<ChampsCompte>& enAttente, const Compte& compte);
void noterCodeConsomme(EnAttente<ChampsInvitation>& enAttente, const Invitation& invitation);

// A published list becomes the server's list, with the pending fields laid over the entries still there (accounts:
// still active). A pending field the list already carries is done with; so is every pending field of an entry the
// owner removed (or an account the owner deactivated).
void adopterComptes(std::vector<Compte>& liste, std::vector<Compte> publiee, EnAttente<ChampsCompte>& enAttente);
void adopterInvitations(std::vector<Invitation>& liste, std::vector<Invitation> publiee,
                        EnAttente<ChampsInvitation>& enAttente);

// For the pull: one object per entry, its key ("id", "code") and its pending fields; null when nothing is pending.
nlohmann::json champsPourTirage(const EnAttente<ChampsCompte>& enAttente);
nlohmann::json champsPourTirage(const EnAttente<ChampsInvitation>& enAttente);

}  // namespace korval::collab
