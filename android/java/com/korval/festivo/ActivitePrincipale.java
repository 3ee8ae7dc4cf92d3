package com.korval.festivo;

import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.net.Uri;
import android.os.Bundle;
import android.os.SystemClock;
import android.util.Log;
import android.view.ViewGroup;
import android.webkit.ValueCallback;
import android.webkit.WebChromeClient;
import android.webkit.WebResourceRequest;
import android.webkit.WebResourceResponse;
import android.webkit.WebSettings;
import android.webkit.WebView;
import android.webkit.WebViewClient;
import com.korval.festivo.logique.ArgumentsPlugin;

/**
 * The one window: the interface in a WebView at https://korval.localhost, answered from the APK. Its navigation
 * never leaves that origin; any other address goes to the link rules (WhatsApp click-to-chat by intent, nothing
 * else). Back is the interface's own back request; two presses in a row while nothing changes leave the task.
 */
public final class ActivitePrincipale extends Activity {
  private static final int CHOIX_FICHIER = 1;
  private static final long DOUBLE_RETOUR_MS = 600;

  private WebView vue;
  private PluginKorvalNative plugin;
  private SiteLocal site;
  private ValueCallback<Uri[]> choixEnCours;
  private volatile String adresseCourante = "";
  private long dernierRetour;

  String adresseCourante() {
    return adresseCourante;
  }

  @Override
  protected void onCreate(Bundle etat) {
    super.onCreate(etat);
    site = new SiteLocal(getAssets());
    vue = new WebView(this);
    vue.setLayoutParams(new ViewGroup.LayoutParams(ViewGroup.LayoutParams.MATCH_PARENT, ViewGroup.LayoutParams.MATCH_PARENT));
    WebSettings r = vue.getSettings();
    r.setJavaScriptEnabled(true);
    r.setDomStorageEnabled(true);
    r.setAllowFileAccess(false);
    r.setAllowContentAccess(false);
    r.setSupportMultipleWindows(false);
    r.setMixedContentMode(WebSettings.MIXED_CONTENT_NEVER_ALLOW);
    plugin = new PluginKorvalNative(this, vue);
    vue.addJavascriptInterface(plugin, "__korvalNatifJava");
    vue.setWebViewClient(new ClientFenetre());
    vue.setWebChromeClient(new ClientChrome());
    setContentView(vue);
    // Known before the first script runs: the page's callbacks may reach the plug-in before onPageStarted does.
    adresseCourante = SiteLocal.ORIGINE + "/index.html";
    if (etat == null || vue.restoreState(etat) == null) vue.loadUrl(adresseCourante);
  }

  @Override
  protected void onSaveInstanceState(Bundle etat) {
    super.onSaveInstanceState(etat);
    vue.saveState(etat);
  }

  @Override
  public void onBackPressed() {
    long maintenant = SystemClock.elapsedRealtime();
    if (maintenant - dernierRetour < DOUBLE_RETOUR_MS) {
      moveTaskToBack(true);
      return;
    }
    dernierRetour = maintenant;
    vue.evaluateJavascript("window.dispatchEvent(new Event('korval-back'))", null);
  }

  @Override
  protected void onActivityResult(int demande, int resultat, Intent donnees) {
    if (demande == CHOIX_FICHIER && choixEnCours != null) {
      choixEnCours.onReceiveValue(WebChromeClient.FileChooserParams.parseResult(resultat, donnees));
      choixEnCours = null;
      return;
    }
    super.onActivityResult(demande, resultat, donnees);
  }

  @Override
  protected void onDestroy() {
    // Leaving for good (not a rotation): the server stops with the application, as it does with the desktop window.
    if (isFinishing()) {
      ServeurEnfant.de(this).fermer();
      ServiceCollaboration.arreter(this, false);
    }
    plugin.fermer();
    vue.destroy();
    super.onDestroy();
  }

  private final class ClientFenetre extends WebViewClient {
    @Override
    public WebResourceResponse shouldInterceptRequest(WebView v, WebResourceRequest demande) {
      String url = demande.getUrl().toString();
      if (!ArgumentsPlugin.dansOrigine(url, SiteLocal.ORIGINE)) return null;
      return site.servir(demande.getUrl().getPath());
    }

    @Override
    public boolean shouldOverrideUrlLoading(WebView v, WebResourceRequest demande) {
      String url = demande.getUrl().toString();
      if (ArgumentsPlugin.dansOrigine(url, SiteLocal.ORIGINE) || url.equals("about:blank")) return false;
      if (ArgumentsPlugin.adresseAutorisee(url)) {
        try {
          startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url)));
        } catch (ActivityNotFoundException e) {
          Log.w(ServeurEnfant.JOURNAL, "aucune application pour " + url);
        }
      } else {
        Log.w(ServeurEnfant.JOURNAL, "adresse refusée : " + url);
      }
      return true;
    }

    @Override
    public void doUpdateVisitedHistory(WebView v, String url, boolean recharge) {
      adresseCourante = url;
    }

    @Override
    public void onPageStarted(WebView v, String url, android.graphics.Bitmap icone) {
      adresseCourante = url;
    }
  }

  private final class ClientChrome extends WebChromeClient {
    @Override
    public boolean onShowFileChooser(WebView v, ValueCallback<Uri[]> rappel, FileChooserParams parametres) {
      if (choixEnCours != null) choixEnCours.onReceiveValue(null);
      choixEnCours = rappel;
      try {
        startActivityForResult(parametres.createIntent(), CHOIX_FICHIER);
      } catch (ActivityNotFoundException e) {
        choixEnCours = null;
        return false;
      }
      return true;
    }
  }
}
