#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "assets/asset_table.hpp"
#include "bridge/endpoint.hpp"
#include "platform/random.hpp"
#include "shell/pages.hpp"
#include "shell/rendu.hpp"
#include "shell/sondes.hpp"
#include "shell/window.hpp"

namespace korval::shell {

namespace {

// Read by the scheme and policy callbacks through their user-data pointer; executerFenetre keeps
// one static instance, so that pointer stays valid while the web context can still call back.
struct Contexte {
  bridge::Pont pont;
  std::string jeton;
  std::string politique;
  bool verification = false;  // the test check reads refused navigations on stdout
};

// Takes a non-empty XDG variable first, then HOME joined with sousDossierHome, then the temp
// directory, and appends identifiant. For example, with XDG_DATA_HOME unset, HOME=/home/u and
// identifiant "exemple", the result is /home/u/.local/share/exemple.
std::filesystem::path dossierDonnees(const char* varXdg, const char* sousDossierHome, std::string_view identifiant) {
  std::filesystem::path base;
  if (const char* x = std::getenv(varXdg); x && *x)
    base = x;
  else if (const char* h = std::getenv("HOME"); h && *h)
    base = std::filesystem::path(h) / sousDossierHome;
  else
    base = std::filesystem::temp_directory_path();
  return base / std::string(identifiant);
}

void repondre(WebKitURISchemeRequest* requete, int statut, const std::string& type, std::string corps,
              const std::string& politique) {
  // The body moves into a heap string whose buffer the GBytes borrows. The free function deletes
  // that string when the last reference to the bytes goes, so the data outlives this function
  // while WebKit streams it.
  auto* copie = new std::string(std::move(corps));
  const auto taille = copie->size();
  GBytes* octets = g_bytes_new_with_free_func(
      copie->data(), taille, [](gpointer p) { delete static_cast<std::string*>(p); }, copie);
  GInputStream* flux = g_memory_input_stream_new_from_bytes(octets);
  // The memory stream keeps its own reference to the bytes, so this one can be dropped now.
  g_bytes_unref(octets);
  WebKitURISchemeResponse* reponse = webkit_uri_scheme_response_new(flux, static_cast<gint64>(taille));
  webkit_uri_scheme_response_set_status(reponse, static_cast<guint>(statut), nullptr);
  webkit_uri_scheme_response_set_content_type(reponse, type.c_str());
  // Every answer, whether a file or a bridge reply, carries the configured security policy and
  // no-store.
  SoupMessageHeaders* entetes = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(entetes, "Content-Type", type.c_str());
  soup_message_headers_append(entetes, "Content-Security-Policy", politique.c_str());
  soup_message_headers_append(entetes, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(reponse, entetes);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(requete, reponse);
  // Drops the references created above once the request has been finished with the response.
  g_object_unref(reponse);
  g_object_unref(flux);
}

// One bridge call in flight: a reference on the request, the policy text, and the answer the
// worker fills in before handing the whole object to the UI thread.
struct Invocation {
  WebKitURISchemeRequest* requete;
  std::string politique;
  bridge::ReponseHttp reponse;
};

// Back on the UI thread: the answer goes to the page.
gboolean terminerInvocation(gpointer p) {
  // Reclaims the Invocation released by traiterInvocation so it is freed after answering; the
  // unref balances the g_object_ref taken when the Invocation was made.
  std::unique_ptr<Invocation> i(static_cast<Invocation*>(p));
  repondre(i->requete, i->reponse.statut, "application/json; charset=utf-8", std::move(i->reponse.corps), i->politique);
  g_object_unref(i->requete);
  return G_SOURCE_REMOVE;
}

void traiterInvocation(WebKitURISchemeRequest* requete, const Contexte* ctx) {
  SoupMessageHeaders* entetes = webkit_uri_scheme_request_get_http_headers(requete);
  // A missing header becomes an empty received token, which traiterRequeteBridge then compares
  // with the expected one.
  const char* jeton = entetes ? soup_message_headers_get_one(entetes, "X-Korval-Bridge") : nullptr;
  GInputStream* corps = webkit_uri_scheme_request_get_http_body(requete);  // transfer full, may be null
  auto inv =
      std::make_unique<Invocation>(Invocation{WEBKIT_URI_SCHEME_REQUEST(g_object_ref(requete)), ctx->politique, {}});
  // The thread owns what it uses (table, token, count of calls in flight): closing the window or a signal during a
  // long save cannot pull them from under it.
  auto travail = [inv = inv.get(), corps, jetonRecu = std::string(jeton ? jeton : ""), pont = ctx->pont,
                  jetonAttendu = ctx->jeton]() {
    // Held for the whole thread body, so the call still counts as in flight until its answer has
    // been queued.
    const bridge::AppelsEnCours::Jeton enVol(pont.appels);
    std::string texte;
    if (corps) {
      char tampon[65536];
      gssize n;
      // Reads 64 KiB at a time until read returns 0 (end) or -1 (error); on error the text read so
      // far is what the bridge gets.
      while ((n = g_input_stream_read(corps, tampon, sizeof tampon, nullptr, nullptr)) > 0)
        texte.append(tampon, static_cast<std::size_t>(n));
      g_object_unref(corps);
    }
    inv->reponse = bridge::traiterRequeteBridge(*pont.table, jetonAttendu, jetonRecu, texte);
    // terminerInvocation then runs on the main loop's thread, which is where WebKit objects may be
    // touched.
    g_idle_add(terminerInvocation, inv);
  };
  try {
    std::thread(std::move(travail)).detach();
    // Released only after the thread exists: if the std::thread constructor throws, inv still owns
    // the object and the catch below can use it.
    inv.release();  // the thread hands it to terminerInvocation
  } catch (const std::exception&) {
    // No thread to be had: the page gets an error answer rather than the process ending here.
    if (corps) g_object_unref(corps);
    // The failure travels as status 200 with ok:false in the JSON, the same shape the page gets
    // for bridge errors.
    inv->reponse = {200, R"({"ok":false,"erreur":"Hôte occupé : réessayez dans un instant."})"};
    // terminerInvocation takes ownership, answers, and drops the request reference.
    terminerInvocation(inv.release());
  }
}

// Keeps the window on its own origin; other addresses go to the link rules (which let through only what they
// allow), and no second window is ever opened.
gboolean surDecision(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer donnees) {
  // Response decisions and other types keep WebKit's default handling.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  const auto* ctx = static_cast<const Contexte*>(donnees);
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string adresse = uri ? uri : "";
  // Only a plain navigation can be let through; a new-window action is always ignored, even for an
  // allowed address.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && decisionNavigation(adresse) == Navigation::Autorisee)
    return FALSE;  // WebKit's default: load it
  webkit_policy_decision_ignore(decision);
  if (ctx->verification) std::cout << "NAVIGATION_REFUSEE " << adresse << std::endl;
  // Refused and new-window addresses classed as external are handed to ouvrir_url_externe; any
  // other refused address is simply dropped.
  if (decisionNavigation(adresse) == Navigation::Externe) {
    try {
      // The thread captures copies of pont and adresse, so it does not depend on this callback's
      // frame; its result is discarded.
      std::thread([pont = ctx->pont, adresse] {
        const bridge::AppelsEnCours::Jeton enVol(pont.appels);
        pont.table->executer("ouvrir_url_externe", {{"url", adresse}});
      }).detach();
    } catch (const std::exception&) {
      // Not opened; the window stays where it is either way.
    }
  }
  // TRUE tells WebKit this decision has been handled here.
  return TRUE;
}

void surRequeteSchema(WebKitURISchemeRequest* requete, gpointer donnees) {
  const auto* ctx = static_cast<const Contexte*>(donnees);
  const char* chemin = webkit_uri_scheme_request_get_path(requete);
  const char* methode = webkit_uri_scheme_request_get_http_method(requete);
  // A null path is treated as the root.
  const std::string c = chemin ? chemin : "/";
  if (cheminSeul(c) == bridge::kCheminInvoke) {
    if (!methode || std::string(methode) != "POST") {
      // The wrong-method answer is sent at once, with no thread involved.
      repondre(requete, 405, "application/json", R"({"ok":false,"erreur":"Méthode non autorisée."})", ctx->politique);
      return;
    }
    traiterInvocation(requete, ctx);
    return;
  }
  // Every other path is answered with the status, media type and body that servirFichier returns.
  Fichier f = servirFichier(c, ctx->jeton);
  repondre(requete, f.statut, f.typeMedia, std::move(f.corps), ctx->politique);
}

void poserIcone(GtkWindow* fenetre) {
  // The icon is optional: a missing asset, a failed decompression or an image that does not decode
  // leaves the window without one.
  const assets::Entree* e = assets::trouver("/medias/logos/logo-festivo-256.png");
  if (!e) return;
  auto octets = assets::decompresser(*e);
  if (!octets) return;
  GdkPixbufLoader* chargeur = gdk_pixbuf_loader_new();
  // The loader must be closed before its pixbuf is complete; it is released on every path.
  if (gdk_pixbuf_loader_write(chargeur, reinterpret_cast<const guchar*>(octets->data()), octets->size(), nullptr) &&
      gdk_pixbuf_loader_close(chargeur, nullptr)) {
    if (GdkPixbuf* image = gdk_pixbuf_loader_get_pixbuf(chargeur)) gtk_window_set_icon(fenetre, image);
  }
  g_object_unref(chargeur);
}

// Prints one VERIFICATION line with either the script's result or its error, then quits the main
// loop, so executerFenetre returns 0 right after.
void verifierPage(WebKitWebView* vue) {
  webkit_web_view_call_async_javascript_function(
      vue, kScriptVerification.data(), static_cast<gssize>(kScriptVerification.size()), nullptr, nullptr, nullptr,
      nullptr,
      [](GObject* objet, GAsyncResult* res, gpointer) {
        GError* err = nullptr;
        JSCValue* valeur = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(objet), res, &err);
        if (valeur) {
          char* texte = jsc_value_to_string(valeur);
          std::cout << "VERIFICATION " << texte << std::endl;
          g_free(texte);
          g_object_unref(valeur);
        } else {
          // On failure the message is wrapped in an erreur object so that the line keeps its
          // prefix.
          std::cout << "VERIFICATION {\"erreur\":\"" << (err ? err->message : "?") << "\"}" << std::endl;
          if (err) g_error_free(err);
        }
        gtk_main_quit();
      },
      nullptr);
}

void preparerFermeture(WebKitWebView* vue, unsigned fiches) {
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  // The dictionary is consumed by g_variant_dict_end, which yields the a{sv} argument the script
  // reads as fiches.
  g_variant_dict_insert(&arguments, "fiches", "u", fiches);
  webkit_web_view_call_async_javascript_function(
      vue, kScriptPreparationFermeture.data(), static_cast<gssize>(kScriptPreparationFermeture.size()),
      g_variant_dict_end(&arguments), nullptr, nullptr, nullptr,
      [](GObject* objet, GAsyncResult* res, gpointer) {
        GError* err = nullptr;
        if (JSCValue* v = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(objet), res, &err)) {
          char* texte = jsc_value_to_string(v);
          std::cout << "FERMETURE_PRETE " << texte << std::endl;
          g_free(texte);
          g_object_unref(v);
        } else {
          // Going through nlohmann::json keeps the printed object valid JSON whatever text the
          // error holds.
          const nlohmann::json e = {{"erreur", err ? err->message : "?"}};
          std::cout << "FERMETURE_PRETE " << e.dump() << std::endl;
          if (err) g_error_free(err);
        }
      },
      nullptr);
}

// options is the caller's OptionsFenetre, which stays alive while gtk_main runs, so the callback
// can read debut.
void mesurerPeinture(WebKitWebView* vue, const OptionsFenetre* options) {
  webkit_web_view_call_async_javascript_function(
      vue, kScriptMesure.data(), static_cast<gssize>(kScriptMesure.size()), nullptr, nullptr, nullptr, nullptr,
      [](GObject* objet, GAsyncResult* res, gpointer donnees) {
        const auto* opts = static_cast<const OptionsFenetre*>(donnees);
        std::string detail;
        // A failed script leaves detail empty, and the line is still printed with the total time.
        if (JSCValue* v = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(objet), res, nullptr)) {
          char* t = jsc_value_to_string(v);
          detail = t ? t : "";
          g_free(t);
          g_object_unref(v);
        }
        const double total =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opts->debut).count();
        // GPU is reported only when the policy reads ALWAYS; any other value, including NEVER set
        // by executerFenetre, counts as CPU.
        const bool gpu =
            webkit_settings_get_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(objet))) ==
            WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS;
        std::cout << ligneMesurePeinture(detail, total, gpu) << std::endl;
      },
      const_cast<OptionsFenetre*>(options));
}

// Runs a probe script with its arguments (a floating a{sv}, or null) and hands its result, or the error's text, on.
using SuiteSonde = std::function<void(bool ok, std::string texte)>;

void executerSonde(WebKitWebView* vue, const std::string& script, GVariant* arguments, SuiteSonde suite) {
  webkit_web_view_call_async_javascript_function(
      vue, script.data(), static_cast<gssize>(script.size()), arguments, nullptr, nullptr, nullptr,
      [](GObject* objet, GAsyncResult* res, gpointer donnees) {
        // The continuation was moved to the heap as user data; owning it here frees it after its
        // single call, on both the success and the failure path.
        std::unique_ptr<SuiteSonde> s(static_cast<SuiteSonde*>(donnees));
        GError* err = nullptr;
        JSCValue* valeur = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(objet), res, &err);
        if (!valeur) {
          const std::string message = err ? err->message : "?";
          if (err) g_error_free(err);
          (*s)(false, message);
          return;
        }
        char* texte = jsc_value_to_string(valeur);
        const std::string resultat = texte ? texte : "";
        g_free(texte);
        g_object_unref(valeur);
        (*s)(true, resultat);
      },
      new SuiteSonde(std::move(suite)));
}

// Test-only: saves follow one another until the process is killed; names carry a prefix drawn at each start, so
// that the records of successive runs on one profile stay apart.
struct EssaiEnregistrements {
  WebKitWebView* vue = nullptr;
  std::string prefixe;
  unsigned numero = 0;
};

void echecEssai(const std::string& message) {
  std::cout << "ECHEC " << message << std::endl;
  gtk_main_quit();
}

void enregistrerSuivant(EssaiEnregistrements* essai) {
  // Pre-incremented, so the first name is "Essai <prefixe>-1".
  const std::string nom = "Essai " + essai->prefixe + "-" + std::to_string(++essai->numero);
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "nom", "s", nom.c_str());
  executerSonde(essai->vue, std::string(kAidesEssai) + std::string(kScriptEnregistrementEssai),
                g_variant_dict_end(&arguments), [essai, nom](bool ok, std::string texte) {
                  if (!ok) return echecEssai(texte);
                  // Only now: the page has already shown the owner that this record is saved.
                  std::cout << "ENREGISTRE " << nom << std::endl;
                  // The next save starts from a later main-loop callback, not from inside this
                  // one, so the endless chain does not deepen the stack.
                  enregistrerSuivant(essai);
                });
}

void lancerEssaiEnregistrements(WebKitWebView* vue) {
  // Static, so the pointer handed to later callbacks stays valid, and a second load sees vue
  // already set.
  static EssaiEnregistrements essai;
  if (essai.vue) return;  // the page's own reloads do not start a second series
  // Also resets numero to 0 and draws a fresh prefix for this run.
  essai = EssaiEnregistrements{vue, platform::hexAleatoire(4)};
  // The steps run in order: read what the profile holds, prepare the owner, then save without end.
  // Any failure prints ECHEC and quits.
  executerSonde(vue, std::string(kScriptLectureEssai), nullptr, [](bool ok, std::string texte) {
    if (!ok) return echecEssai("lecture : " + texte);
    std::cout << "PRESENTS " << texte << std::endl;
    executerSonde(essai.vue, std::string(kAidesEssai) + std::string(kScriptPreparationEssai), nullptr,
                  [](bool pret, std::string message) {
                    if (!pret) return echecEssai(message);
                    std::cout << "PRET" << std::endl;
                    enregistrerSuivant(&essai);
                  });
  });
}

// The window's close, held back while the page writes its closing backup (kDelaiFermetureMs at most).
struct Fermeture {
  GtkWidget* fenetre = nullptr;
  WebKitWebView* vue = nullptr;
  // demandee is set by the first close request; autorisee is set when the window is really
  // destroyed.
  bool demandee = false;
  bool autorisee = false;
};

// Reached from either the timeout or the hook's completion, whichever comes first. autorisee turns
// the later call into a no-op, and the timeout, which is never removed, still finds the static
// Fermeture alive.
gboolean fermerMaintenant(gpointer donnees) {
  auto* f = static_cast<Fermeture*>(donnees);
  if (!f->autorisee) {
    f->autorisee = true;
    // Destroying the window emits destroy, which is connected to gtk_main_quit.
    gtk_widget_destroy(f->fenetre);
  }
  return G_SOURCE_REMOVE;
}

gboolean surDemandeFermeture(GtkWidget*, GdkEvent*, gpointer donnees) {
  auto* f = static_cast<Fermeture*>(donnees);
  // FALSE lets GTK's default handling close the window.
  if (f->autorisee) return FALSE;
  if (f->demandee) return TRUE;  // a second click waits for the same bound
  f->demandee = true;
  // Started before the script, so a page that never answers still closes after 5000 ms.
  g_timeout_add(kDelaiFermetureMs, fermerMaintenant, f);
  webkit_web_view_call_async_javascript_function(
      f->vue, kScriptAvantFermeture.data(), static_cast<gssize>(kScriptAvantFermeture.size()), nullptr, nullptr,
      nullptr, nullptr,
      [](GObject* objet, GAsyncResult* res, gpointer d) {
        // The result and any error are ignored: the window closes either way.
        if (JSCValue* v = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(objet), res, nullptr))
          g_object_unref(v);
        fermerMaintenant(d);
      },
      f);
  // TRUE holds the close until fermerMaintenant runs.
  return TRUE;
}

}  // namespace

bool initialiserAffichage(int* argc, char*** argv) { return gtk_init_check(argc, argv); }

int executerFenetre(const app::Configuration& config, const bridge::Pont& pont, const OptionsFenetre& options,
                    std::string& erreur) {
  // Reassigned on each call; its address is given to the scheme handler and to decide-policy
  // without a destroy notify, since the object is never freed.
  static Contexte contexte;
  contexte = Contexte{pont, options.jeton, config.politiqueSecurite, options.verifierPage};

  const auto donnees = dossierDonnees("XDG_DATA_HOME", ".local/share", config.identifiant);
  const auto cache = dossierDonnees("XDG_CACHE_HOME", ".cache", config.identifiant);
  // Points the view's storage and cache at the per-identifiant folders chosen by dossierDonnees.
  WebKitWebsiteDataManager* gestionnaire = webkit_website_data_manager_new(
      "base-data-directory", donnees.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* ctx = webkit_web_context_new_with_website_data_manager(gestionnaire);
  if (!ctx) {
    erreur = "contexte WebKitGTK impossible";
    return 101;
  }
  webkit_web_context_register_uri_scheme(ctx, "korval", surRequeteSchema, &contexte, nullptr);
  WebKitSecurityManager* securite = webkit_web_context_get_security_manager(ctx);
  // Marking the scheme secure and CORS-enabled makes WebKit treat korval pages like https ones.
  webkit_security_manager_register_uri_scheme_as_secure(securite, "korval");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(securite, "korval");

  GtkWidget* fenetre = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // The string views are passed as C strings through data(), so these configuration strings must
  // be NUL-terminated.
  gtk_widget_set_name(fenetre, config.fenetre.label.data());
  gtk_window_set_title(GTK_WINDOW(fenetre), config.fenetre.titre.data());
  gtk_window_set_default_size(GTK_WINDOW(fenetre), config.fenetre.largeur, config.fenetre.hauteur);
  gtk_window_set_resizable(GTK_WINDOW(fenetre), config.fenetre.redimensionnable);
  gtk_window_set_decorated(GTK_WINDOW(fenetre), config.fenetre.decoree);
  GdkGeometry geometrie{};
  geometrie.min_width = config.fenetre.largeurMin;
  geometrie.min_height = config.fenetre.hauteurMin;
  gtk_window_set_geometry_hints(GTK_WINDOW(fenetre), nullptr, &geometrie, GDK_HINT_MIN_SIZE);
  poserIcone(GTK_WINDOW(fenetre));

  GtkWidget* vue = webkit_web_view_new_with_context(ctx);
  WebKitSettings* reglages = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(vue));
  webkit_settings_set_enable_developer_extras(reglages, FALSE);
  // When compositionMaterielle refuses, given LIBGL_ALWAYS_SOFTWARE and whether a render node
  // exists, the view is forced to software compositing.
  if (!compositionMaterielle(std::getenv("LIBGL_ALWAYS_SOFTWARE"), noeudRenduPresent()))
    webkit_settings_set_hardware_acceleration_policy(reglages, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  gtk_container_add(GTK_CONTAINER(fenetre), vue);
  g_signal_connect(fenetre, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  static Fermeture fermeture;
  // Filled before delete-event is connected, so the handler never sees an empty Fermeture.
  fermeture = Fermeture{fenetre, WEBKIT_WEB_VIEW(vue)};
  g_signal_connect(fenetre, "delete-event", G_CALLBACK(surDemandeFermeture), &fermeture);
  g_signal_connect(vue, "decide-policy", G_CALLBACK(surDecision), &contexte);
  // A signal ends the window like closing it does, so that the host's exit steps run (calls in flight, state file).
  for (int signal : {SIGINT, SIGTERM})
    g_unix_signal_add(
        signal,
        +[](gpointer) -> gboolean {
          // Quitting the loop makes gtk_main return, so executerFenetre returns without running
          // the page's closing hook.
          gtk_main_quit();
          return G_SOURCE_REMOVE;
        },
        nullptr);
  // window.open and the like: no second window, ever (returning no view refuses it).
  g_signal_connect(vue, "create",
                   G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction*, gpointer) -> GtkWidget* { return nullptr; }),
                   nullptr);
  // Each option connects its own handler, so several can run together. Each handler runs on every
  // finished load, including reloads; only the record test guards against starting again.
  if (options.mesurerDemarrage) {
    g_signal_connect(vue, "load-changed", G_CALLBACK(+[](WebKitWebView* v, WebKitLoadEvent e, gpointer o) {
                       if (e == WEBKIT_LOAD_FINISHED) mesurerPeinture(v, static_cast<const OptionsFenetre*>(o));
                     }),
                     const_cast<OptionsFenetre*>(&options));
  }
  if (options.verifierPage) {
    g_signal_connect(vue, "load-changed", G_CALLBACK(+[](WebKitWebView* v, WebKitLoadEvent e, gpointer) {
                       if (e == WEBKIT_LOAD_FINISHED) verifierPage(v);
                     }),
                     nullptr);
  }
  if (options.essaiEnregistrements) {
    g_signal_connect(vue, "load-changed", G_CALLBACK(+[](WebKitWebView* v, WebKitLoadEvent e, gpointer) {
                       if (e == WEBKIT_LOAD_FINISHED) lancerEssaiEnregistrements(v);
                     }),
                     nullptr);
  }
  if (options.preparerFermeture) {
    g_signal_connect(vue, "load-changed", G_CALLBACK(+[](WebKitWebView* v, WebKitLoadEvent e, gpointer o) {
                       if (e == WEBKIT_LOAD_FINISHED)
                         preparerFermeture(v, static_cast<const OptionsFenetre*>(o)->fichesFermeture);
                     }),
                     const_cast<OptionsFenetre*>(&options));
  }
  // The load begins before the window is shown.
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(vue), "korval://localhost/index.html");
  gtk_widget_show_all(fenetre);
  gtk_widget_grab_focus(vue);
  // Blocks until the window is destroyed, a signal arrives, the verification finishes, or the
  // record test fails.
  gtk_main();
  g_object_unref(gestionnaire);
  // Every run that reaches the main loop returns 0; 101 comes only from the earlier context
  // failure.
  return 0;
}

}  // namespace korval::shell
