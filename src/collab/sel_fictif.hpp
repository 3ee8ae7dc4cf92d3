#pragma once
// The salt answered for an identifier that names no account. Asking for a salt must not tell whether an account
// exists: this one has the form of a real one (32 hex digits), stays the same at every request and across restarts
// (a real one does too) and cannot be told from random without the server's secret.
#include <cstdint>
#include <string>
#include <string_view>

namespace korval::collab {

// SipHash-2-4 of `message` under the 128-bit key (k0, k1): a keyed pseudo-random function, small enough to keep here.
std::uint64_t sipHash24(std::uint64_t k0, std::uint64_t k1, std::string_view message);

// Bytes of secret that key the stand-in salts.
inline constexpr std::size_t kOctetsSecretSel = 32;

// 32 lower-case hex digits derived from the secret (64 hex digits) and the lower-cased identifier; empty when the
// secret is not 64 hex digits.
std::string selFictif(std::string_view secretHex, std::string_view identifiantMinuscule);

}  // namespace korval::collab
