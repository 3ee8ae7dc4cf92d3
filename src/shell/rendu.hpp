#pragma once
// How the web view paints. With a GPU, WebKit composites on it. Without one, Mesa's software GL would run the same
// pipeline on the CPU and compile a shader on the first use of each kind of drawing (text, borders, images…): the
// first screens of a fresh start cost seconds. Painting directly on the CPU is then the faster path.

namespace korval::shell {

// `libglLogiciel` is the value of LIBGL_ALWAYS_SOFTWARE (nullptr when unset), read the way Mesa reads it;
// `noeudRendu` tells whether the system offers a GPU render node.
bool compositionMaterielle(const char* libglLogiciel, bool noeudRendu);

// Whether /dev/dri holds a render node ("renderD128"…).
bool noeudRenduPresent();

}  // namespace korval::shell
