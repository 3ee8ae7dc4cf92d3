package com.korval.festivo;

import android.content.Context;
import android.graphics.Bitmap;
import android.graphics.Color;
import android.graphics.pdf.PdfRenderer;
import android.os.ParcelFileDescriptor;
import com.korval.festivo.logique.Base64Souple;
import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.util.ArrayList;
import java.util.List;

/** The A4 viewer's native path: the platform's PDF renderer draws each page, faster than the page's own drawing. */
final class RenduPdf {
  private RenduPdf() {}

  /** One PNG data address per page, each `largeur` pixels wide. */
  static List<String> pages(Context c, byte[] pdf, int largeur) throws IOException {
    // The renderer reads a file descriptor that can seek: a private temporary file, removed at once.
    File f = File.createTempFile("rendu", ".pdf", c.getCacheDir());
    try {
      try (FileOutputStream out = new FileOutputStream(f)) {
        out.write(pdf);
      }
      List<String> images = new ArrayList<>();
      try (ParcelFileDescriptor pfd = ParcelFileDescriptor.open(f, ParcelFileDescriptor.MODE_READ_ONLY)) {
        PdfRenderer rendu = new PdfRenderer(pfd);
        try {
          for (int i = 0; i < rendu.getPageCount(); i++) {
            PdfRenderer.Page page = rendu.openPage(i);
            try {
              int hauteur = Math.max(1, Math.round((float) page.getHeight() * largeur / page.getWidth()));
              Bitmap image = Bitmap.createBitmap(largeur, hauteur, Bitmap.Config.ARGB_8888);
              image.eraseColor(Color.WHITE);  // the renderer leaves the paper transparent
              page.render(image, null, null, PdfRenderer.Page.RENDER_MODE_FOR_DISPLAY);
              ByteArrayOutputStream png = new ByteArrayOutputStream();
              image.compress(Bitmap.CompressFormat.PNG, 100, png);
              image.recycle();
              images.add("data:image/png;base64," + Base64Souple.encoder(png.toByteArray()));
            } finally {
              page.close();
            }
          }
        } finally {
          rendu.close();
        }
      }
      return images;
    } finally {
      f.delete();
    }
  }
}
