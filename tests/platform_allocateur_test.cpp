#include <gtest/gtest.h>

#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/allocateur.hpp"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

#ifdef __GLIBC__
// The arenas glibc has made so far, as its own report lists them.
int arenes() {
  char* texte = nullptr;
  std::size_t taille = 0;
  FILE* f = open_memstream(&texte, &taille);
  malloc_info(0, f);
  std::fclose(f);
  const std::string rapport(texte, taille);
  std::free(texte);
  int n = 0;
  for (auto p = rapport.find("<heap nr="); p != std::string::npos; p = rapport.find("<heap nr=", p + 1)) ++n;
  return n;
}
#endif

TEST(Allocateur, DesRequetesSurAutantDeFilsSePartagentDeuxArenes) {
#ifndef __GLIBC__
  GTEST_SKIP() << "réglage propre à la glibc";
#else
  korval::platform::limiterAllocateurAuxArenesPartagees();
  // Eight threads allocating at the same moment: left to itself, glibc gives each one an arena of its own.
  constexpr int kFils = 8;
  std::barrier tous(kFils);
  std::vector<std::thread> fils;
  for (int i = 0; i < kFils; ++i)
    fils.emplace_back([&tous] {
      tous.arrive_and_wait();
      auto* p = static_cast<volatile char*>(std::malloc(64 * 1024));
      p[0] = 1;
      tous.arrive_and_wait();
      std::free(const_cast<char*>(p));
    });
  for (auto& f : fils) f.join();
  EXPECT_LE(arenes(), 2);
#endif
}

}  // namespace
