package com.korval.festivo;

import android.content.ContentResolver;
import android.content.ContentValues;
import android.content.Context;
import android.database.Cursor;
import android.net.Uri;
import android.os.Build;
import android.os.Environment;
import android.provider.MediaStore;
import com.korval.festivo.logique.Flux;
import com.korval.festivo.logique.NomsFichiers;
import com.korval.festivo.logique.ReglesSauvegardesAuto;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.ArrayList;
import java.util.List;

/**
 * The automatic backups' folder, Sauvegardes under the folder where saved documents go: from Android 10,
 * Documents/<application folder>/Sauvegardes/ of the shared storage through MediaStore, which stays when the
 * application is removed (the backups are for the phone that is lost or reset, not only for the application);
 * on Android 7 to 9, the application's own Documents folder, as for documents (no storage permission on any
 * level). Files are whole or absent: a pending MediaStore entry is invisible until its last byte is written, a
 * plain file is written beside and renamed; either bears a name that is not this feature's until it is whole. Names are the caller's, checked by ReglesSauvegardesAuto; through
 * MediaStore this application sees and removes only the files it wrote itself.
 */
final class DossierSauvegardes {
  private DossierSauvegardes() {}

  static final class Fichier {
    final String nom;
    final long octets;
    final Uri adresse;
    final File chemin;

    Fichier(String nom, long octets, Uri adresse, File chemin) {
      this.nom = nom;
      this.octets = octets;
      this.adresse = adresse;
      this.chemin = chemin;
    }
  }

  private static boolean parMediaStore() {
    return Build.VERSION.SDK_INT >= 29;
  }

  private static File dossierPrive(Context c, String dossierApp) throws IOException {
    File racine = c.getExternalFilesDir(Environment.DIRECTORY_DOCUMENTS);
    if (racine == null) throw new IOException("stockage partagé indisponible");
    return new File(racine, ReglesSauvegardesAuto.sousDossier(dossierApp));
  }

  /** The written file's path as the person finds it in a file manager. */
  static String ecrire(Context c, String dossierApp, String nom, byte[] octets) throws IOException {
    ReglesSauvegardesAuto.nomExige(nom);
    if (!parMediaStore()) {
      File d = dossierPrive(c, dossierApp);
      if (!d.isDirectory() && !d.mkdirs()) throw new IOException("Création dossier impossible : " + d.getPath());
      File cible = new File(d, nom);
      File temporaire = new File(d, ReglesSauvegardesAuto.nomEnCours(nom));
      try (FileOutputStream out = new FileOutputStream(temporaire)) {
        out.write(octets);
        out.getFD().sync();
      } catch (IOException e) {
        temporaire.delete();
        throw e;
      }
      if (!temporaire.renameTo(cible)) {
        temporaire.delete();
        throw new IOException("renommage impossible : " + cible.getPath());
      }
      return cible.getPath();
    }
    ContentResolver r = c.getContentResolver();
    Fichier ancien = trouver(c, dossierApp, nom);
    ContentValues v = new ContentValues();
    v.put(MediaStore.MediaColumns.DISPLAY_NAME, ReglesSauvegardesAuto.nomEnCours(nom));
    v.put(MediaStore.MediaColumns.MIME_TYPE, "application/json");
    v.put(MediaStore.MediaColumns.RELATIVE_PATH, relatif(dossierApp));
    v.put(MediaStore.MediaColumns.IS_PENDING, 1);
    Uri adresse = r.insert(collection(), v);
    if (adresse == null) throw new IOException("MediaStore a refusé le fichier");
    try {
      try (OutputStream out = r.openOutputStream(adresse, "w")) {
        if (out == null) throw new IOException("fichier inaccessible");
        out.write(octets);
      }
      // The same name again (a clock put back): the new file replaces the old once it is whole.
      if (ancien != null) r.delete(ancien.adresse, null, null);
      ContentValues fini = new ContentValues();
      fini.put(MediaStore.MediaColumns.DISPLAY_NAME, nom);
      fini.put(MediaStore.MediaColumns.IS_PENDING, 0);
      if (r.update(adresse, fini, null, null) != 1) throw new IOException("MediaStore n'a pas achevé le fichier");
    } catch (IOException | RuntimeException e) {
      r.delete(adresse, null, null);
      throw e;
    }
    String racine = new File(Environment.getExternalStorageDirectory(), Environment.DIRECTORY_DOCUMENTS).getPath();
    return NomsFichiers.cheminAffiche(racine, ReglesSauvegardesAuto.sousDossier(dossierApp), nom);
  }

  static List<Fichier> lister(Context c, String dossierApp) throws IOException {
    List<Fichier> r = new ArrayList<>();
    if (!parMediaStore()) {
      File[] tous = dossierPrive(c, dossierApp).listFiles();
      if (tous == null) return r;
      for (File f : tous) {
        if (f.isFile() && ReglesSauvegardesAuto.nomAccepte(f.getName())) r.add(new Fichier(f.getName(), f.length(), null, f));
      }
      return r;
    }
    try (Cursor cur = c.getContentResolver().query(collection(),
             new String[] {MediaStore.MediaColumns._ID, MediaStore.MediaColumns.DISPLAY_NAME, MediaStore.MediaColumns.SIZE},
             MediaStore.MediaColumns.RELATIVE_PATH + "=?", new String[] {relatif(dossierApp)}, null)) {
      while (cur != null && cur.moveToNext()) {
        String nom = cur.getString(1);
        if (!ReglesSauvegardesAuto.nomAccepte(nom)) continue;
        r.add(new Fichier(nom, cur.getLong(2), Uri.withAppendedPath(collection(), String.valueOf(cur.getLong(0))), null));
      }
    }
    return r;
  }

  static byte[] lire(Context c, String dossierApp, String nom) throws IOException {
    Fichier f = trouver(c, dossierApp, ReglesSauvegardesAuto.nomExige(nom));
    if (f == null) throw new IOException("Sauvegarde introuvable : " + nom);
    try (InputStream in = f.chemin != null ? new FileInputStream(f.chemin) : c.getContentResolver().openInputStream(f.adresse)) {
      if (in == null) throw new IOException("Sauvegarde illisible : " + nom);
      return Flux.lireTout(in, ReglesSauvegardesAuto.OCTETS_MAX_LECTURE);
    } catch (Flux.TropGrand e) {
      throw new IOException("Sauvegarde illisible : " + nom);
    }
  }

  /** Nothing to do when the file is already gone, as on the desktop. */
  static void supprimer(Context c, String dossierApp, String nom) throws IOException {
    Fichier f = trouver(c, dossierApp, ReglesSauvegardesAuto.nomExige(nom));
    if (f == null) return;
    boolean fait = f.chemin != null ? f.chemin.delete() : c.getContentResolver().delete(f.adresse, null, null) > 0;
    if (!fait) throw new IOException("Suppression impossible : " + nom);
  }

  private static Fichier trouver(Context c, String dossierApp, String nom) throws IOException {
    for (Fichier f : lister(c, dossierApp)) if (f.nom.equals(nom)) return f;
    return null;
  }

  private static Uri collection() {
    return MediaStore.Files.getContentUri(MediaStore.VOLUME_EXTERNAL_PRIMARY);
  }

  private static String relatif(String dossierApp) {
    return ReglesSauvegardesAuto.cheminRelatif(Environment.DIRECTORY_DOCUMENTS, dossierApp);
  }
}
