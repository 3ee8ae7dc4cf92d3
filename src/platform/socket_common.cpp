#include "platform/socket.hpp"

namespace korval::platform {

Socket& Socket::operator=(Socket&& o) noexcept {
  if (this != &o) {
    fermer();
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

Socket::~Socket() { fermer(); }

void Socket::fermer() {
  if (fd_ >= 0) fermerNatif(fd_);
  fd_ = -1;
}

}  // namespace korval::platform
