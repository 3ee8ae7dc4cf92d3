#include "platform/descripteurs.hpp"

namespace korval::platform {

namespace {
// Sockets on Windows are kernel handles, bounded by memory rather than by a per-process count; the servers are
// given the budget a raised POSIX desktop limit would give them.
constexpr std::size_t kBudgetFixe = 8192;
}  // namespace

std::size_t leverLimiteDescripteurs() { return kBudgetFixe; }

std::size_t limiteDescripteurs() { return kBudgetFixe; }

}  // namespace korval::platform
