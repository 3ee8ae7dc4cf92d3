#pragma once
// The one response writer: a response put on a connection, as the host's HTTP servers send it.
#include <chrono>

#include "collab/reponse.hpp"
#include "collab/requete.hpp"
#include "platform/socket.hpp"

namespace korval::collab {

// An answer gets this long in all to leave: a phone that reads a byte now and then must not keep a thread forever.
inline constexpr std::chrono::seconds kEcritureMax{30};

// Writes the head, then the body unless `avecCorps` is false (HEAD). A client gone away or too slow is not the
// server's concern: the answer is simply dropped.
void envoyer(const platform::Socket& connexion, const Reponse& r, bool avecCorps = true);

// The staff server's first answer to every request: when its Host names another server (hoteDuServeur, against the
// port this connection reached), sends the 421 refusal and returns true; the request then gets nothing else.
bool refuserHoteEtranger(const platform::Socket& connexion, const Requete& requete);

}  // namespace korval::collab
