package com.korval.festivo;

import android.content.ContentProvider;
import android.content.ContentValues;
import android.content.Context;
import android.database.Cursor;
import android.database.MatrixCursor;
import android.net.Uri;
import android.os.Environment;
import android.os.ParcelFileDescriptor;
import android.provider.OpenableColumns;
import com.korval.festivo.logique.NomsFichiers;
import java.io.File;
import java.io.FileNotFoundException;
import java.io.IOException;

/**
 * Content addresses for the files this application hands to others (the share sheet, a viewer after saving on
 * Android 9 and older): content://com.korval.festivo.fichiers/partage/<file> for the files made to be shared,
 * …/documents/<folder>/<file> for the saved ones. Read only, never exported: another application reads one only
 * through the permission granted with the intent that carries it.
 */
public final class FournisseurFichiers extends ContentProvider {
  static final String AUTORITE = "com.korval.festivo.fichiers";

  static File dossierPartage(Context c) {
    return new File(c.getCacheDir(), "partage");
  }

  static Uri adresse(String racine, String chemin) {
    return new Uri.Builder().scheme("content").authority(AUTORITE).appendPath(racine).appendEncodedPath(
        Uri.encode(chemin, "/")).build();
  }

  private File fichier(Uri uri) throws FileNotFoundException {
    Context c = getContext();
    java.util.List<String> segments = uri.getPathSegments();
    if (c == null || segments.size() < 2) throw new FileNotFoundException(uri.toString());
    File racine = "partage".equals(segments.get(0)) ? dossierPartage(c)
        : "documents".equals(segments.get(0)) ? c.getExternalFilesDir(Environment.DIRECTORY_DOCUMENTS) : null;
    if (racine == null) throw new FileNotFoundException(uri.toString());
    File f = racine;
    for (String s : segments.subList(1, segments.size())) f = new File(f, s);
    try {
      // Nothing outside its folder, whatever the address says.
      if (!f.getCanonicalPath().startsWith(racine.getCanonicalPath() + File.separator)) {
        throw new FileNotFoundException(uri.toString());
      }
    } catch (IOException e) {
      throw new FileNotFoundException(uri.toString());
    }
    return f;
  }

  @Override
  public boolean onCreate() {
    return true;
  }

  @Override
  public ParcelFileDescriptor openFile(Uri uri, String mode) throws FileNotFoundException {
    if (!"r".equals(mode)) throw new FileNotFoundException("lecture seule");
    return ParcelFileDescriptor.open(fichier(uri), ParcelFileDescriptor.MODE_READ_ONLY);
  }

  @Override
  public String getType(Uri uri) {
    return NomsFichiers.typeMedia(null, uri.getLastPathSegment());
  }

  @Override
  public Cursor query(Uri uri, String[] colonnes, String selection, String[] args, String tri) {
    File f;
    try {
      f = fichier(uri);
    } catch (FileNotFoundException e) {
      return null;
    }
    String[] noms = colonnes != null ? colonnes : new String[] {OpenableColumns.DISPLAY_NAME, OpenableColumns.SIZE};
    MatrixCursor curseur = new MatrixCursor(noms, 1);
    Object[] ligne = new Object[noms.length];
    for (int i = 0; i < noms.length; i++) {
      if (OpenableColumns.DISPLAY_NAME.equals(noms[i])) ligne[i] = f.getName();
      else if (OpenableColumns.SIZE.equals(noms[i])) ligne[i] = f.length();
    }
    curseur.addRow(ligne);
    return curseur;
  }

  @Override
  public Uri insert(Uri uri, ContentValues v) {
    throw new UnsupportedOperationException();
  }

  @Override
  public int delete(Uri uri, String s, String[] a) {
    throw new UnsupportedOperationException();
  }

  @Override
  public int update(Uri uri, ContentValues v, String s, String[] a) {
    throw new UnsupportedOperationException();
  }
}
