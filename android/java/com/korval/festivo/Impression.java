package com.korval.festivo;

import android.app.Activity;
import android.os.Bundle;
import android.os.CancellationSignal;
import android.os.ParcelFileDescriptor;
import android.print.PageRange;
import android.print.PrintAttributes;
import android.print.PrintDocumentAdapter;
import android.print.PrintDocumentInfo;
import android.print.PrintManager;
import java.io.FileOutputStream;
import java.io.IOException;

/** The system print service, fed with the PDF the interface made: what is printed is what the preview showed. */
final class Impression {
  private Impression() {}

  /** On the main thread. */
  static void imprimer(Activity activite, String nomTravail, final String nomFichier, final byte[] pdf, boolean paysage) {
    PrintManager pm = (PrintManager) activite.getSystemService(Activity.PRINT_SERVICE);
    if (pm == null) throw new IllegalStateException("service d'impression indisponible");
    PrintAttributes attributs = new PrintAttributes.Builder()
        .setMediaSize(paysage ? PrintAttributes.MediaSize.ISO_A4.asLandscape()
                              : PrintAttributes.MediaSize.ISO_A4.asPortrait())
        .build();
    pm.print(nomTravail, new PrintDocumentAdapter() {
      @Override
      public void onLayout(PrintAttributes ancien, PrintAttributes nouveau, CancellationSignal annulation,
                           LayoutResultCallback rappel, Bundle extras) {
        if (annulation.isCanceled()) {
          rappel.onLayoutCancelled();
          return;
        }
        rappel.onLayoutFinished(new PrintDocumentInfo.Builder(nomFichier)
            .setContentType(PrintDocumentInfo.CONTENT_TYPE_DOCUMENT)
            .setPageCount(PrintDocumentInfo.PAGE_COUNT_UNKNOWN)
            .build(), !nouveau.equals(ancien));
      }

      @Override
      public void onWrite(PageRange[] pages, ParcelFileDescriptor destination, CancellationSignal annulation,
                          WriteResultCallback rappel) {
        try (FileOutputStream out = new FileOutputStream(destination.getFileDescriptor())) {
          out.write(pdf);
          rappel.onWriteFinished(new PageRange[] {PageRange.ALL_PAGES});
        } catch (IOException e) {
          rappel.onWriteFailed(e.getMessage());
        }
      }
    }, attributs);
  }
}
