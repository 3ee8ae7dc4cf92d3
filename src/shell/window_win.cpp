// Window mode on Windows: one Win32 window holding a WebView2 view. The page and the bridge are answered from the
// WebResourceRequested event on the origin https://korval.localhost, with the same asset lookup and the same
// POST /__hote/invoke as the GTK window and the headless port; only the plumbing below is Windows-specific.
//
// The origin is permanent: WebView2 keeps IndexedDB and storage per origin, so changing it in a release would
// orphan every user's data. An https address answered through WebResourceRequested is the form whose storage
// (IndexedDB, local and session storage) and secure-context APIs (crypto.subtle) WebView2's documentation lists as
// working; a custom scheme is documented as a secure context with a tuple origin, but not for storage.
//
// WebView2Loader.dll is loaded at run time from the executable's folder: without it, or without the WebView2
// runtime, executerFenetre answers 101 with the reason before any window exists.
#include <WebView2.h>
#include <shlwapi.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "bridge/endpoint.hpp"
#include "platform/com_win.hpp"
#include "platform/texte_win.hpp"
#include "shell/pages.hpp"
#include "shell/window.hpp"

namespace korval::shell {

namespace {

constexpr std::string_view kOrigine = "https://korval.localhost";
constexpr wchar_t kFiltre[] = L"https://korval.localhost/*";
constexpr wchar_t kClasse[] = L"KorvalFestivoFenetre";
constexpr UINT kMessageReponse = WM_APP + 1;

// IIDs of the handler interfaces we implement (the SDK header declares them but defines them only for MSVC).
constexpr IID kIidEnvironnementCree = {0x4e8a3389, 0xc9d8, 0x4bd2, {0xb6, 0xb5, 0x12, 0x4f, 0xee, 0x6c, 0xc1, 0x4d}};
constexpr IID kIidControleurCree = {0x6c4819f3, 0xc9b7, 0x4260, {0x81, 0x27, 0xc9, 0xf5, 0xbd, 0xe7, 0xf6, 0x8c}};
constexpr IID kIidRessourceDemandee = {0xab00b74c, 0x15f1, 0x4646, {0x80, 0xe8, 0xe7, 0x63, 0x41, 0xd2, 0x5d, 0x71}};
constexpr IID kIidNouvelleFenetre = {0xd4c185fe, 0xc81c, 0x4989, {0x97, 0xaf, 0x2d, 0x3f, 0xa7, 0xab, 0x56, 0x51}};
constexpr IID kIidNavigationDebut = {0x9adbe429, 0xf36d, 0x432b, {0x9d, 0xdc, 0xf8, 0x88, 0x1f, 0xbd, 0x76, 0xe3}};
constexpr IID kIidProtocoleTermine = {0x5c4889f0, 0x5ef6, 0x4c5a, {0x95, 0x2c, 0xd8, 0xf1, 0xb9, 0x2d, 0x05, 0x74}};
constexpr UINT_PTR kMinuterieFermeture = 1;

using platform::Com;
using platform::rappel;
using platform::TexteCom;

struct Etat {
  const app::Configuration* config = nullptr;
  bridge::Pont pont;  // copied by every thread that runs a call: a call may outlive the window
  std::string jeton;
  HWND fenetre = nullptr;
  Com<ICoreWebView2Environment> environnement;
  Com<ICoreWebView2Controller> controleur;
  Com<ICoreWebView2> vue;
  std::string erreur;
  bool fermetureDemandee = false;  // the page is writing its closing backup
  bool fermetureAutorisee = false;
};
Etat gEtat;  // one window per process; the window procedure has no other way in

// An address the window does not load goes to ouvrir_url_externe, off the UI thread; its link rules decide.
void ouvrirAilleurs(const std::string& adresse) {
  try {
    std::thread([pont = gEtat.pont, adresse] {
      const bridge::AppelsEnCours::Jeton enVol(pont.appels);
      pont.table->executer("ouvrir_url_externe", {{"url", adresse}});
    }).detach();
  } catch (const std::exception&) {
    // Not opened; the window stays where it is either way.
  }
}

// A bridge call travels to a worker thread and back to the UI thread, where WebView2 objects may be touched.
struct Invocation {
  ICoreWebView2WebResourceRequestedEventArgs* args;
  ICoreWebView2Deferral* report;
  bridge::ReponseHttp reponse;
};

std::wstring enTetes(std::string_view type) {
  std::string t = "Content-Type: " + std::string(type) +
                  "\r\nContent-Security-Policy: " + gEtat.config->politiqueSecurite +
                  "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff";
  return platform::versUtf16(t);
}

void repondre(ICoreWebView2WebResourceRequestedEventArgs* args, int statut, std::string_view type,
              const std::string& corps) {
  Com<IStream> flux;
  flux.reset(SHCreateMemStream(reinterpret_cast<const BYTE*>(corps.data()), static_cast<UINT>(corps.size())));
  Com<ICoreWebView2WebResourceResponse> reponse;
  const std::wstring raison = statut == 200 ? L"OK" : L"Erreur";
  if (gEtat.environnement && SUCCEEDED(gEtat.environnement->CreateWebResourceResponse(
                                 flux.p, statut, raison.c_str(), enTetes(type).c_str(), reponse.adresse())))
    args->put_Response(reponse.p);
}

std::string lireCorps(ICoreWebView2WebResourceRequest* requete) {
  std::string corps;
  Com<IStream> flux;
  if (FAILED(requete->get_Content(flux.adresse())) || !flux) return corps;
  char tampon[65536];
  ULONG lu = 0;
  while (SUCCEEDED(flux->Read(tampon, sizeof tampon, &lu)) && lu > 0) corps.append(tampon, lu);
  return corps;
}

std::string enTete(ICoreWebView2WebResourceRequest* requete, const wchar_t* nom) {
  Com<ICoreWebView2HttpRequestHeaders> entetes;
  TexteCom valeur;
  if (FAILED(requete->get_Headers(entetes.adresse())) || !entetes) return {};
  if (FAILED(entetes->GetHeader(nom, &valeur.p))) return {};
  return valeur.utf8();
}

void terminerInvocation(Invocation* brut);

HRESULT surRessource(ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
  Com<ICoreWebView2WebResourceRequest> requete;
  TexteCom uri, methode;
  if (FAILED(args->get_Request(requete.adresse())) || FAILED(requete->get_Uri(&uri.p))) return S_OK;
  requete->get_Method(&methode.p);
  const std::string url = uri.utf8();
  const auto chemin = cheminSousOrigine(url, kOrigine);
  if (!chemin) return S_OK;  // not ours: WebView2 carries on without us
  if (*chemin != bridge::kCheminInvoke) {
    const Fichier f = servirFichier(*chemin, gEtat.jeton);
    repondre(args, f.statut, f.typeMedia, f.corps);
    return S_OK;
  }
  const std::string json = "application/json; charset=utf-8";
  if (methode.utf8() != "POST") {
    repondre(args, 405, json, R"({"ok":false,"erreur":"Méthode non autorisée."})");
    return S_OK;
  }
  const std::string origine = enTete(requete.p, L"Origin");
  if (!origine.empty() && origine != kOrigine) {
    repondre(args, 403, json, R"({"ok":false,"erreur":"Accès refusé."})");
    return S_OK;
  }
  auto inv = std::make_unique<Invocation>();
  if (FAILED(args->GetDeferral(&inv->report))) return S_OK;
  inv->args = args;
  args->AddRef();
  // Commands may touch the disk or the network server: run them off the UI thread, finish on it.
  std::string jetonRecu = enTete(requete.p, L"X-Korval-Bridge");
  std::string corps = lireCorps(requete.p);
  Invocation* brut = inv.release();  // owned by the worker, then by the UI thread's message
  try {
    std::thread([brut, pont = gEtat.pont, jeton = gEtat.jeton, jetonRecu = std::move(jetonRecu),
                 corps = std::move(corps)] {
      const bridge::AppelsEnCours::Jeton enVol(pont.appels);
      brut->reponse = bridge::traiterRequeteBridge(*pont.table, jeton, jetonRecu, corps);
      if (!PostMessageW(gEtat.fenetre, kMessageReponse, 0, reinterpret_cast<LPARAM>(brut))) {
        // The window is gone: nobody is waiting for the answer any more.
        std::unique_ptr<Invocation> perdue(brut);
        perdue->report->Release();
        perdue->args->Release();
      }
    }).detach();
  } catch (...) {
    // No thread to be had: the page gets an error answer rather than the process ending here.
    brut->reponse = {200, R"({"ok":false,"erreur":"Hôte occupé : réessayez dans un instant."})"};
    terminerInvocation(brut);
  }
  return S_OK;
}

void terminerInvocation(Invocation* brut) {
  std::unique_ptr<Invocation> inv(brut);
  repondre(inv->args, inv->reponse.statut, "application/json; charset=utf-8", inv->reponse.corps);
  inv->report->Complete();
  inv->report->Release();
  inv->args->Release();
}

void fermerVraiment() {
  if (gEtat.fermetureAutorisee) return;
  gEtat.fermetureAutorisee = true;
  KillTimer(gEtat.fenetre, kMinuterieFermeture);
  DestroyWindow(gEtat.fenetre);
}

// The page's hook, awaited through the DevTools protocol (ExecuteScript does not wait for a promise); the timer closes
// the window after kDelaiFermetureMs whatever the page is still doing.
void demanderFermeture() {
  if (gEtat.fermetureDemandee) return;
  gEtat.fermetureDemandee = true;
  SetTimer(gEtat.fenetre, kMinuterieFermeture, kDelaiFermetureMs, nullptr);
  const std::wstring parametres = L"{\"expression\":\"(async () => { " + platform::versUtf16(kScriptAvantFermeture) +
                                  L" })()\",\"awaitPromise\":true}";
  auto* fin = rappel<ICoreWebView2CallDevToolsProtocolMethodCompletedHandler, HRESULT, LPCWSTR>(kIidProtocoleTermine,
                                                                                                [](HRESULT, LPCWSTR) {
                                                                                                  fermerVraiment();
                                                                                                  return S_OK;
                                                                                                });
  if (FAILED(gEtat.vue->CallDevToolsProtocolMethod(L"Runtime.evaluate", parametres.c_str(), fin))) fermerVraiment();
  fin->Release();
}

void ajusterVue() {
  if (!gEtat.controleur) return;
  RECT r;
  GetClientRect(gEtat.fenetre, &r);
  gEtat.controleur->put_Bounds(r);
}

HRESULT surControleur(HRESULT resultat, ICoreWebView2Controller* controleur) {
  if (FAILED(resultat) || !controleur) {
    gEtat.erreur = "vue WebView2 impossible : " + platform::messageSysteme(static_cast<unsigned long>(resultat));
    DestroyWindow(gEtat.fenetre);
    return S_OK;
  }
  controleur->AddRef();
  gEtat.controleur.reset(controleur);
  gEtat.controleur->get_CoreWebView2(gEtat.vue.adresse());
  Com<ICoreWebView2Settings> reglages;
  if (SUCCEEDED(gEtat.vue->get_Settings(reglages.adresse())) && reglages) reglages->put_AreDevToolsEnabled(FALSE);
  EventRegistrationToken jeton{};
  gEtat.vue->AddWebResourceRequestedFilter(kFiltre, COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
  auto* ressource = rappel<ICoreWebView2WebResourceRequestedEventHandler, ICoreWebView2*,
                           ICoreWebView2WebResourceRequestedEventArgs*>(kIidRessourceDemandee, surRessource);
  gEtat.vue->add_WebResourceRequested(ressource, &jeton);
  ressource->Release();
  // The window never leaves its origin, which holds every user's data: other addresses go to the link rules.
  auto* navigation =
      rappel<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs*>(
          kIidNavigationDebut, [](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* a) {
            TexteCom uri;
            const std::string adresse = SUCCEEDED(a->get_Uri(&uri.p)) ? uri.utf8() : std::string();
            if (decisionNavigation(adresse, kOrigine) == Navigation::Autorisee) return S_OK;
            a->put_Cancel(TRUE);
            ouvrirAilleurs(adresse);
            return S_OK;
          });
  gEtat.vue->add_NavigationStarting(navigation, &jeton);
  navigation->Release();
  // One window only: a link that asks for another one is not opened inside the application.
  auto* fenetre =
      rappel<ICoreWebView2NewWindowRequestedEventHandler, ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs*>(
          kIidNouvelleFenetre, [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* a) {
            a->put_Handled(TRUE);
            TexteCom uri;
            if (SUCCEEDED(a->get_Uri(&uri.p))) {
              const std::string adresse = uri.utf8();
              if (decisionNavigation(adresse, kOrigine) == Navigation::Externe) ouvrirAilleurs(adresse);
            }
            return S_OK;
          });
  gEtat.vue->add_NewWindowRequested(fenetre, &jeton);
  fenetre->Release();
  ajusterVue();
  gEtat.controleur->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
  const std::wstring page = platform::versUtf16(std::string(kOrigine) + "/" + std::string(gEtat.config->fenetre.page));
  gEtat.vue->Navigate(page.c_str());
  return S_OK;
}

HRESULT surEnvironnement(HRESULT resultat, ICoreWebView2Environment* environnement) {
  if (FAILED(resultat) || !environnement) {
    gEtat.erreur =
        "environnement WebView2 impossible : " + platform::messageSysteme(static_cast<unsigned long>(resultat));
    DestroyWindow(gEtat.fenetre);
    return S_OK;
  }
  environnement->AddRef();
  gEtat.environnement.reset(environnement);
  auto* suite = rappel<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT, ICoreWebView2Controller*>(
      kIidControleurCree, surControleur);
  const HRESULT hr = environnement->CreateCoreWebView2Controller(gEtat.fenetre, suite);
  suite->Release();
  if (FAILED(hr)) surControleur(hr, nullptr);
  return S_OK;
}

// Client size in logical pixels → outer window size in physical pixels at the window's DPI.
SIZE tailleFenetre(int largeur, int hauteur, UINT dpi) {
  RECT r{0, 0, MulDiv(largeur, static_cast<int>(dpi), 96), MulDiv(hauteur, static_cast<int>(dpi), 96)};
  AdjustWindowRectExForDpi(&r, WS_OVERLAPPEDWINDOW, FALSE, 0, dpi);
  return {r.right - r.left, r.bottom - r.top};
}

LRESULT CALLBACK procedure(HWND h, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_SIZE:
      ajusterVue();
      return 0;
    case WM_GETMINMAXINFO: {
      if (!gEtat.config) break;
      const SIZE min =
          tailleFenetre(gEtat.config->fenetre.largeurMin, gEtat.config->fenetre.hauteurMin, GetDpiForWindow(h));
      reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = {min.cx, min.cy};
      return 0;
    }
    case WM_DPICHANGED: {
      const RECT* propose = reinterpret_cast<const RECT*>(l);
      SetWindowPos(h, nullptr, propose->left, propose->top, propose->right - propose->left,
                   propose->bottom - propose->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SETFOCUS:
      if (gEtat.controleur) gEtat.controleur->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
      return 0;
    case kMessageReponse:
      terminerInvocation(reinterpret_cast<Invocation*>(l));
      return 0;
    case WM_CLOSE:
      if (gEtat.fermetureAutorisee || !gEtat.vue) break;
      demanderFermeture();
      return 0;
    case WM_TIMER:
      if (w != kMinuterieFermeture) break;
      fermerVraiment();
      return 0;
    case WM_DESTROY:
      if (gEtat.controleur) gEtat.controleur->Close();
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(h, message, w, l);
}

std::wstring dossierExecutable() {
  std::wstring chemin(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, chemin.data(), static_cast<DWORD>(chemin.size()));
    if (n < chemin.size()) {
      chemin.resize(n);
      break;
    }
    chemin.resize(chemin.size() * 2);
  }
  return chemin.substr(0, chemin.find_last_of(L"\\/") + 1);
}

struct BibliothequeWebView2 {
  HMODULE module = nullptr;
  decltype(&CreateCoreWebView2EnvironmentWithOptions) creer = nullptr;
  decltype(&GetAvailableCoreWebView2BrowserVersionString) version = nullptr;
};

// The loader beside the executable, never one found elsewhere on the search path.
BibliothequeWebView2 chargerWebView2(std::string& erreur) {
  BibliothequeWebView2 b;
  b.module =
      LoadLibraryExW((dossierExecutable() + L"WebView2Loader.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!b.module) {
    erreur = "WebView2Loader.dll introuvable à côté de l'exécutable (" + platform::messageSysteme(GetLastError()) + ")";
    return b;
  }
  b.creer = reinterpret_cast<decltype(b.creer)>(
      reinterpret_cast<void*>(GetProcAddress(b.module, "CreateCoreWebView2EnvironmentWithOptions")));
  b.version = reinterpret_cast<decltype(b.version)>(
      reinterpret_cast<void*>(GetProcAddress(b.module, "GetAvailableCoreWebView2BrowserVersionString")));
  if (!b.creer || !b.version) erreur = "WebView2Loader.dll incomplet";
  return b;
}

}  // namespace

// A Windows session always has a desktop; the window decides later whether WebView2 is there.
bool initialiserAffichage(int*, char***) { return true; }

int executerFenetre(const app::Configuration& config, const bridge::Pont& pont, const OptionsFenetre& options,
                    std::string& erreur) {
  gEtat.config = &config;
  gEtat.pont = pont;
  gEtat.jeton = options.jeton;

  const auto webview2 = chargerWebView2(erreur);
  if (!erreur.empty()) return 101;
  TexteCom version;
  if (FAILED(webview2.version(nullptr, &version.p)) || !version.p) {
    erreur = "le composant WebView2 de Microsoft n'est pas installé sur cet ordinateur";
    return 101;
  }
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
    erreur = "initialisation COM impossible";
    return 101;
  }

  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW classe{};
  classe.cbSize = sizeof classe;
  classe.lpfnWndProc = procedure;
  classe.hInstance = instance;
  classe.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));  // the icon group of the resources
  classe.hIconSm = classe.hIcon;
  classe.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  classe.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  classe.lpszClassName = kClasse;
  RegisterClassExW(&classe);

  const SIZE taille = tailleFenetre(config.fenetre.largeur, config.fenetre.hauteur, GetDpiForSystem());
  const std::wstring titre = platform::versUtf16(config.fenetre.titre);
  gEtat.fenetre = CreateWindowExW(0, kClasse, titre.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                  taille.cx, taille.cy, nullptr, nullptr, instance, nullptr);
  if (!gEtat.fenetre) {
    erreur = "fenêtre impossible : " + platform::messageSysteme(GetLastError());
    return 101;
  }

  // The web view's profile (IndexedDB, storage) lives in %LOCALAPPDATA%\com.korval.festivo.
  std::wstring profil;
  if (auto local = platform::variableEnvironnement("LOCALAPPDATA"); local && !local->empty())
    profil = (platform::cheminUtf8(*local) / platform::cheminUtf8(config.identifiant)).wstring();
  auto* suite = rappel<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT, ICoreWebView2Environment*>(
      kIidEnvironnementCree, surEnvironnement);
  const HRESULT hr = webview2.creer(nullptr, profil.empty() ? nullptr : profil.c_str(), nullptr, suite);
  suite->Release();
  if (FAILED(hr)) {
    DestroyWindow(gEtat.fenetre);
    erreur = "environnement WebView2 impossible : " + platform::messageSysteme(static_cast<unsigned long>(hr));
    return 101;
  }
  ShowWindow(gEtat.fenetre, SW_SHOWNORMAL);
  SetForegroundWindow(gEtat.fenetre);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  gEtat.vue.reset();
  gEtat.controleur.reset();
  gEtat.environnement.reset();
  if (!gEtat.erreur.empty()) {
    erreur = gEtat.erreur;
    return 101;
  }
  return 0;
}

}  // namespace korval::shell
