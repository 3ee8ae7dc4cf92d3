package com.korval.festivo.logique;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;

/** Reading a whole file the plug-in owns, never more than it can hold: a bigger one is refused, not cut. */
public final class Flux {
  private Flux() {}

  public static final class TropGrand extends IOException {
    public TropGrand() {
      super("fichier trop grand");
    }
  }

  public static byte[] lireTout(InputStream in, long maximum) throws IOException {
    ByteArrayOutputStream out = new ByteArrayOutputStream();
    byte[] tampon = new byte[64 * 1024];
    long total = 0;
    for (int n; (n = in.read(tampon)) > 0; ) {
      total += n;
      if (total > maximum) throw new TropGrand();
      out.write(tampon, 0, n);
    }
    return out.toByteArray();
  }
}
