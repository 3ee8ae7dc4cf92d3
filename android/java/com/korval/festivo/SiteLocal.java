package com.korval.festivo;

import android.content.res.AssetManager;
import android.webkit.WebResourceResponse;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.HashMap;
import java.util.Locale;
import java.util.Map;
import com.korval.festivo.logique.CheminsSite;

/**
 * The interface, answered from the APK's assets under one fixed https origin. The origin is permanent: IndexedDB
 * and local storage are kept per origin, so a release that changed it would leave every caterer's data behind.
 * The page gets the plug-in's script before its own, so the interface's host detection finds it at start.
 */
final class SiteLocal {
  static final String ORIGINE = "https://korval.localhost";
  static final String SCRIPT_PLUGIN = "/__korval/natif.js";
  // The desktop window's policy, for the same page.
  private static final String POLITIQUE =
      "default-src 'self' 'unsafe-inline' 'unsafe-eval' data: blob:; img-src 'self' data: blob:; "
      + "font-src 'self' data:; connect-src 'self'";

  private final AssetManager assets;

  SiteLocal(AssetManager assets) {
    this.assets = assets;
  }

  WebResourceResponse servir(String chemin) {
    try {
      if (SCRIPT_PLUGIN.equals(chemin)) return reponse(200, "text/javascript", assets.open("korval-natif.js"));
      for (String candidat : CheminsSite.candidats(chemin)) {
        if (candidat.equals(CheminsSite.PAGE)) return reponse(200, "text/html", pageAvecPlugin());
        InputStream flux = ouvrir(candidat);
        if (flux != null) return reponse(200, typeMedia(candidat), flux);
      }
      return introuvable();
    } catch (IOException e) {
      return introuvable();
    }
  }

  private InputStream ouvrir(String chemin) {
    try {
      return assets.open("www" + chemin);
    } catch (IOException e) {
      return null;  // not in the APK (a folder is not a file either)
    }
  }

  private InputStream pageAvecPlugin() throws IOException {
    ByteArrayOutputStream sortie = new ByteArrayOutputStream();
    try (InputStream in = assets.open("www/index.html")) {
      byte[] tampon = new byte[16384];
      int n;
      while ((n = in.read(tampon)) > 0) sortie.write(tampon, 0, n);
    }
    String page = sortie.toString("UTF-8");
    String script = "<script src=\"" + SCRIPT_PLUGIN + "\"></script>";
    int tete = page.indexOf("<head>");
    page = tete < 0 ? script + page : page.substring(0, tete + 6) + script + page.substring(tete + 6);
    return new ByteArrayInputStream(page.getBytes("UTF-8"));
  }

  private static WebResourceResponse reponse(int statut, String type, InputStream corps) {
    Map<String, String> entetes = new HashMap<>();
    entetes.put("Content-Security-Policy", POLITIQUE);
    entetes.put("Cache-Control", "no-cache");
    entetes.put("X-Content-Type-Options", "nosniff");
    String encodage = type.startsWith("text/") || type.endsWith("json") || type.endsWith("javascript") ? "UTF-8" : null;
    return new WebResourceResponse(type, encodage, statut, statut == 200 ? "OK" : "Not Found", entetes, corps);
  }

  private static WebResourceResponse introuvable() {
    return reponse(404, "text/plain", new ByteArrayInputStream(new byte[0]));
  }

  static String typeMedia(String chemin) {
    String c = chemin.toLowerCase(Locale.ROOT);
    int point = c.lastIndexOf('.');
    String ext = point < 0 ? "" : c.substring(point + 1);
    switch (ext) {
      case "html": return "text/html";
      case "js": case "mjs": return "text/javascript";
      case "css": return "text/css";
      case "json": case "map": return "application/json";
      case "webmanifest": return "application/manifest+json";
      case "svg": return "image/svg+xml";
      case "png": return "image/png";
      case "jpg": case "jpeg": return "image/jpeg";
      case "webp": return "image/webp";
      case "ico": return "image/x-icon";
      case "woff2": return "font/woff2";
      case "woff": return "font/woff";
      case "ttf": return "font/ttf";
      case "wasm": return "application/wasm";
      case "txt": return "text/plain";
      default: return "application/octet-stream";
    }
  }
}
