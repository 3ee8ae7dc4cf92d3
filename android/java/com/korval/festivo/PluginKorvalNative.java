package com.korval.festivo;

import android.content.ActivityNotFoundException;
import android.content.ClipData;
import android.content.Intent;
import android.net.Uri;
import android.util.Log;
import android.webkit.JavascriptInterface;
import android.webkit.WebView;
import com.korval.festivo.logique.ArgumentsPlugin;
import com.korval.festivo.logique.Base64Souple;
import com.korval.festivo.logique.ClientTuyau;
import com.korval.festivo.logique.NomsFichiers;
import com.korval.festivo.logique.OperationsWifi;
import com.korval.festivo.logique.ReglesSauvegardesAuto;
import java.io.File;
import java.io.FileOutputStream;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.FutureTask;
import org.json.JSONArray;
import org.json.JSONException;
import org.json.JSONObject;

/**
 * The KorvalNative plug-in: assets/korval-natif.js gives the page its Promise face and calls appeler(); each
 * operation runs off the main thread (what must touch the screen goes back to it) and answers through
 * __korvalNatifRepondre. The method of each operation bears the operation's name. Failures are answers with one
 * French text, which the interface shows inside its own sentence ("Échec d'enregistrement Android : …").
 */
final class PluginKorvalNative {
  private final ActivitePrincipale activite;
  private final WebView vue;
  private final ServeurEnfant serveur;
  private final ExecutorService travail = Executors.newCachedThreadPool();

  PluginKorvalNative(ActivitePrincipale activite, WebView vue) {
    this.activite = activite;
    this.vue = vue;
    this.serveur = ServeurEnfant.de(activite);
  }

  @JavascriptInterface
  public void appeler(final String operation, final String argsJson, final int id) {
    // Only the interface's own page may reach the device: a frame of anything else finds nothing here.
    if (!ArgumentsPlugin.dansOrigine(activite.adresseCourante(), SiteLocal.ORIGINE)) return;
    travail.execute(new Runnable() {
      @Override
      public void run() {
        repondre(id, executer(operation, argsJson));
      }
    });
  }

  JSONObject executer(String operation, String argsJson) {
    JSONObject reponse = new JSONObject();
    try {
      JSONObject a = new JSONObject(argsJson == null ? "{}" : argsJson);
      JSONObject valeur;
      switch (operation) {
        case "saveFile": valeur = saveFile(a); break;
        case "printPdf": valeur = printPdf(a); break;
        case "openWhatsApp": valeur = openWhatsApp(a); break;
        case "shareFile": valeur = shareFile(a); break;
        case "renderPdfPages": valeur = renderPdfPages(a); break;
        case "startWifiServer": valeur = startWifiServer(a); break;
        case "stopWifiServer": valeur = stopWifiServer(a); break;
        case "wifiServerStatus": valeur = wifiServerStatus(a); break;
        case "updateWifiSnapshot": valeur = updateWifiSnapshot(a); break;
        case "pullWifiMutations": valeur = pullWifiMutations(a); break;
        case "revokeWifiSession": valeur = revokeWifiSession(a); break;
        case "writeAutoBackup": valeur = writeAutoBackup(a); break;
        case "listAutoBackups": valeur = listAutoBackups(a); break;
        case "readAutoBackup": valeur = readAutoBackup(a); break;
        case "removeAutoBackup": valeur = removeAutoBackup(a); break;
        case "keepAutoBackupKey": valeur = keepAutoBackupKey(a); break;
        case "autoBackupKey": valeur = autoBackupKey(a); break;
        case "forgetAutoBackupKey": valeur = forgetAutoBackupKey(a); break;
        default: throw new IllegalArgumentException("Opération " + operation + " absente du module natif.");
      }
      reponse.put("ok", true).put("valeur", valeur);
    } catch (Exception e) {
      String texte = e.getMessage() != null ? e.getMessage() : e.getClass().getSimpleName();
      Log.w(ServeurEnfant.JOURNAL, operation + " : " + texte);
      try {
        reponse = new JSONObject().put("ok", false).put("erreur", texte);
      } catch (JSONException impossible) {
        throw new AssertionError(impossible);
      }
    }
    return reponse;
  }

  private void repondre(int id, JSONObject reponse) {
    final String script = "window.__korvalNatifRepondre(" + id + "," + reponse + ")";
    vue.post(new Runnable() {
      @Override
      public void run() {
        vue.evaluateJavascript(script, null);
      }
    });
  }

  // ------------------------------------------------------------------ files

  JSONObject saveFile(JSONObject a) throws Exception {
    String fichier = NomsFichiers.fichier(ArgumentsPlugin.texte(a, "filename"));
    String dossier = NomsFichiers.dossier(ArgumentsPlugin.texteOu(a, "folder", NomsFichiers.DOSSIER_PAR_DEFAUT));
    String type = NomsFichiers.typeMedia(ArgumentsPlugin.texteOu(a, "mimeType", null), fichier);
    byte[] octets = Base64Souple.decoder(ArgumentsPlugin.texte(a, "base64"));
    Documents.Enregistre e;
    try {
      e = Documents.enregistrer(activite, dossier, fichier, type, octets);
    } catch (java.io.IOException io) {
      throw new java.io.IOException("Écriture fichier impossible : " + io.getMessage());
    }
    if (ArgumentsPlugin.booleen(a, "openAfter")) ouvrir(e.adresse, type);
    return new JSONObject().put("path", e.chemin);
  }

  private void ouvrir(final Uri adresse, final String type) {
    surEcran(new Callable<Void>() {
      @Override
      public Void call() {
        Intent i = new Intent(Intent.ACTION_VIEW).setDataAndType(adresse, type)
            .addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
        try {
          activite.startActivity(i);
        } catch (ActivityNotFoundException e) {
          // Saved all the same: the answer tells where; no application here opens this kind of file.
        }
        return null;
      }
    });
  }

  JSONObject shareFile(JSONObject a) throws Exception {
    String fichier = NomsFichiers.fichier(ArgumentsPlugin.texte(a, "filename"));
    final String type = NomsFichiers.typeMedia(ArgumentsPlugin.texteOu(a, "mimeType", null), fichier);
    final String titre = ArgumentsPlugin.texteOu(a, "title", fichier);
    byte[] octets = Base64Souple.decoder(ArgumentsPlugin.texte(a, "base64"));
    File dossier = FournisseurFichiers.dossierPartage(activite);
    if (!dossier.isDirectory() && !dossier.mkdirs()) throw new java.io.IOException("dossier de partage indisponible");
    try (FileOutputStream out = new FileOutputStream(new File(dossier, fichier))) {
      out.write(octets);
    }
    final Uri adresse = FournisseurFichiers.adresse("partage", fichier);
    surEcran(new Callable<Void>() {
      @Override
      public Void call() {
        Intent envoi = new Intent(Intent.ACTION_SEND).setType(type).putExtra(Intent.EXTRA_STREAM, adresse)
            .putExtra(Intent.EXTRA_SUBJECT, titre).addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
        envoi.setClipData(ClipData.newRawUri(titre, adresse));
        activite.startActivity(Intent.createChooser(envoi, titre));
        return null;
      }
    });
    return new JSONObject();
  }

  JSONObject printPdf(JSONObject a) throws Exception {
    final byte[] pdf = Base64Souple.decoder(ArgumentsPlugin.texte(a, "base64"));
    final String fichier = NomsFichiers.fichier(ArgumentsPlugin.texteOu(a, "filename", "print.pdf"));
    final String travail = ArgumentsPlugin.texteOu(a, "jobName", fichier);
    final boolean paysage = ArgumentsPlugin.paysage(a);
    surEcran(new Callable<Void>() {
      @Override
      public Void call() {
        Impression.imprimer(activite, travail, fichier, pdf, paysage);
        return null;
      }
    });
    return new JSONObject();
  }

  JSONObject renderPdfPages(JSONObject a) throws Exception {
    byte[] pdf = Base64Souple.decoder(ArgumentsPlugin.texte(a, "base64"));
    List<String> pages = RenduPdf.pages(activite, pdf, ArgumentsPlugin.largeurRendu(a));
    return new JSONObject().put("pages", new JSONArray(pages));
  }

  JSONObject openWhatsApp(JSONObject a) throws Exception {
    final String url = ArgumentsPlugin.texte(a, "url");
    if (!ArgumentsPlugin.adresseAutorisee(url)) {
      throw new IllegalArgumentException("Seule l'ouverture de WhatsApp à votre demande est autorisée.");
    }
    surEcran(new Callable<Void>() {
      @Override
      public Void call() {
        activite.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url)));
        return null;
      }
    });
    return new JSONObject();
  }

  // ------------------------------------------------------------------ collaboration server

  JSONObject startWifiServer(JSONObject a) throws Exception {
    String json = wifi("startWifiServer", a);
    if (OperationsWifi.actif(json)) {
      serveur.noterDemarrage(a.opt("port"), a.optString("snapshotJson", null));
      ServiceCollaboration.demarrer(activite, Math.max(0, OperationsWifi.nombreSessions(json)));
    }
    return OperationsWifi.reponse(json);
  }

  JSONObject stopWifiServer(JSONObject a) throws Exception {
    Object r = wifiBrut("stopWifiServer", a);
    serveur.noterArret();
    ServiceCollaboration.arreter(activite, false);
    return OperationsWifi.reponse(r);
  }

  JSONObject wifiServerStatus(JSONObject a) throws Exception {
    String json = wifi("wifiServerStatus", a);
    ServiceCollaboration.mettreAJour(activite, OperationsWifi.nombreSessions(json));
    return OperationsWifi.reponse(json);
  }

  JSONObject updateWifiSnapshot(JSONObject a) throws Exception {
    String json = wifi("updateWifiSnapshot", a);
    serveur.noterSnapshot(a.optString("snapshotJson", null));
    return OperationsWifi.reponse(json);
  }

  JSONObject pullWifiMutations(JSONObject a) throws Exception {
    String json = wifi("pullWifiMutations", a);
    ServiceCollaboration.mettreAJour(activite, OperationsWifi.nombreSessions(json));
    return OperationsWifi.reponse(json);
  }

  JSONObject revokeWifiSession(JSONObject a) throws Exception {
    return OperationsWifi.reponse(wifiBrut("revokeWifiSession", a));
  }

  private Object wifiBrut(String operation, JSONObject a) throws JSONException {
    ClientTuyau.Reponse r = serveur.appeler(OperationsWifi.commande(operation), OperationsWifi.arguments(operation, a));
    if (!r.ok) throw new IllegalStateException(r.erreur);
    return r.resultat;
  }

  private String wifi(String operation, JSONObject a) throws JSONException {
    Object r = wifiBrut(operation, a);
    return r instanceof String ? (String) r : "{}";
  }

  // ------------------------------------------------------------------ automatic backups
  // The desktop commands' arguments and refusals; the answers are objects, as every operation's.

  private static String dossierApp(JSONObject a) {
    ReglesSauvegardesAuto.dossierExige(ArgumentsPlugin.texte(a, "dossier"));
    return ArgumentsPlugin.texteOu(a, "dossierApp", NomsFichiers.DOSSIER_PAR_DEFAUT);
  }

  JSONObject writeAutoBackup(JSONObject a) throws Exception {
    String dossierApp = dossierApp(a);
    String nom = ReglesSauvegardesAuto.nomExige(ArgumentsPlugin.texte(a, "nomFichier"));
    byte[] octets = Base64Souple.decoder(ArgumentsPlugin.texte(a, "contenuBase64"));
    try {
      return new JSONObject().put("path", DossierSauvegardes.ecrire(activite, dossierApp, nom, octets));
    } catch (java.io.IOException io) {
      throw new java.io.IOException("Écriture fichier impossible : " + io.getMessage());
    }
  }

  JSONObject listAutoBackups(JSONObject a) throws Exception {
    List<String> noms = new java.util.ArrayList<>();
    List<Long> tailles = new java.util.ArrayList<>();
    try {
      for (DossierSauvegardes.Fichier f : DossierSauvegardes.lister(activite, dossierApp(a))) {
        noms.add(f.nom);
        tailles.add(f.octets);
      }
    } catch (java.io.IOException io) {
      throw new java.io.IOException("Lecture du dossier impossible : " + io.getMessage());
    }
    return ReglesSauvegardesAuto.liste(noms, tailles);
  }

  JSONObject readAutoBackup(JSONObject a) throws Exception {
    String dossierApp = dossierApp(a);
    String nom = ArgumentsPlugin.texte(a, "nom");
    byte[] octets = DossierSauvegardes.lire(activite, dossierApp, nom);
    if (!ReglesSauvegardesAuto.asciiSeulement(octets)) throw new java.io.IOException("Sauvegarde illisible : " + nom);
    return new JSONObject().put("text", new String(octets, java.nio.charset.StandardCharsets.US_ASCII));
  }

  JSONObject removeAutoBackup(JSONObject a) throws Exception {
    DossierSauvegardes.supprimer(activite, dossierApp(a), ArgumentsPlugin.texte(a, "nom"));
    return new JSONObject();
  }

  JSONObject keepAutoBackupKey(JSONObject a) throws Exception {
    byte[] cle = Base64Souple.decoder(ArgumentsPlugin.texte(a, "cle"));
    byte[] sel = Base64Souple.decoder(ArgumentsPlugin.texte(a, "sel"));
    try {
      CleSauvegarde.retenir(activite, cle, sel);
    } catch (java.security.GeneralSecurityException e) {
      throw new IllegalStateException("Le système a refusé de protéger la clé de sauvegarde.");
    } finally {
      java.util.Arrays.fill(cle, (byte) 0);
    }
    return new JSONObject();
  }

  JSONObject autoBackupKey(JSONObject a) throws Exception {
    byte[][] cle;
    try {
      cle = CleSauvegarde.lire(activite);
    } catch (java.security.GeneralSecurityException | java.io.IOException e) {
      throw new IllegalStateException(com.korval.festivo.logique.EnveloppeCle.ILLISIBLE);
    }
    return ReglesSauvegardesAuto.cle(cle);
  }

  JSONObject forgetAutoBackupKey(JSONObject a) throws Exception {
    try {
      CleSauvegarde.oublier(activite);
    } catch (java.security.GeneralSecurityException e) {
      throw new IllegalStateException("Suppression de la clé impossible : " + e.getMessage());
    }
    return new JSONObject();
  }

  // ------------------------------------------------------------------ main thread

  private void surEcran(Callable<Void> action) {
    FutureTask<Void> tache = new FutureTask<>(action);
    activite.runOnUiThread(tache);
    try {
      tache.get();
    } catch (java.util.concurrent.ExecutionException e) {
      Throwable cause = e.getCause() != null ? e.getCause() : e;
      if (cause instanceof ActivityNotFoundException) throw new IllegalStateException("aucune application ne peut l'ouvrir");
      throw new IllegalStateException(cause.getMessage() != null ? cause.getMessage() : cause.toString());
    } catch (InterruptedException e) {
      Thread.currentThread().interrupt();
      throw new IllegalStateException("interrompu");
    }
  }

  void fermer() {
    travail.shutdown();
  }
}
