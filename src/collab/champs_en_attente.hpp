#pragma once
// The owner decides who is in: the accounts and invitations the principal publishes are the lists the server works
// from. The server changes only a few fields of them itself (a first access sets the account's own credential, a
// sign-in with a code consumes it), and those changes must reach the owner without undoing anything the owner did
// meanwhile. So the server keeps only the fields it set, per entry, lays them over each published list, and hands
// them to the principal at each pull until a published list carries them.
#include <array>
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>
#include <vector>

#include "collab/contexte.hpp"

namespace korval::collab {

// What a first access sets on an account: the collaborator's own salt, derivations and the end of first access.
inline constexpr std::array<std::string_view, 4> kChampsPremierAcces = {"sel_hex", "pin_hash_hex",
                                                                        "mot_de_passe_hash_hex", "premier_acces"};
// What a sign-in with an invitation code sets on it: its status, consumed.
inline constexpr std::array<std::string_view, 1> kChampsCodeConsomme = {"statut"};
inline constexpr std::string_view kCleCompte = "id";
inline constexpr std::string_view kCleInvitation = "code";

// Records the current value of these fields of an entry (found by its key member); an entry without a key is
// not recorded.
void noterChamps(ChampsEnAttente& enAttente, const nlohmann::json& entree, std::string_view cle,
                 std::span<const std::string_view> champs);

// A published list becomes the server's list, with the pending fields laid over the entries still there (and, when
// `actifsSeulement`, still active). A pending field the list already carries is done with; so is every pending
// field of an entry the owner removed or deactivated.
void adopterListe(std::vector<nlohmann::json>& liste, std::vector<nlohmann::json> publiee, ChampsEnAttente& enAttente,
                  std::string_view cle, bool actifsSeulement);

// For the pull: one object per entry, its key and its pending fields; null when nothing is pending.
nlohmann::json champsPourTirage(const ChampsEnAttente& enAttente, std::string_view cle);

}  // namespace korval::collab
