package com.korval.festivo.logique;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import org.json.JSONObject;
import org.junit.Test;

/** What the plug-in makes of the page's arguments: contents, names, widths, addresses and paths. */
public class FichiersEtArgumentsTest {
  @Test
  public void base64DuNavigateurEtDesDonneesEnLigne() {
    byte[] tous = new byte[256];
    for (int i = 0; i < 256; i++) tous[i] = (byte) i;
    for (int n : new int[] {0, 1, 2, 3, 4, 255, 256}) {
      byte[] o = Arrays.copyOf(tous, n);
      assertArrayEquals("aller-retour de " + n + " octets", o, Base64Souple.decoder(Base64Souple.encoder(o)));
    }
    String[][] cas = {
      {"aGVsbG8=", "hello"}, {"aGVsbG8", "hello"}, {"aGVs\nbG8=\r\n", "hello"},
      {"data:application/pdf;base64,aGVsbG8=", "hello"}, {"-_8", new String(new byte[] {(byte) 0xfb, (byte) 0xff}, StandardCharsets.ISO_8859_1)},
    };
    for (String[] c : cas) {
      assertEquals(c[0], c[1], new String(Base64Souple.decoder(c[0]), StandardCharsets.ISO_8859_1));
    }
    for (String mauvais : new String[] {"aGVsbG8*", "a", "aGVsbG8=x", "data:text/plain,hello", null}) {
      try {
        Base64Souple.decoder(mauvais);
        fail("accepté : " + mauvais);
      } catch (IllegalArgumentException e) {
        assertEquals(Base64Souple.ERREUR, e.getMessage());
      }
    }
  }

  @Test
  public void nomsCommeSurLeBureau() {
    String long_ = new String(new char[300]).replace('\0', 'a') + ".pdf";
    String[][] cas = {
      {"Devis mariage 2026.pdf", "Devis mariage 2026.pdf"},
      {"devis é.pdf", "devis _.pdf"},
      {"menu 😀.pdf", "menu _.pdf"},  // one character, one underscore, whatever its UTF-16 length
      {"../../etc/passwd", NomsFichiers.FICHIER_PAR_DEFAUT},  // ".." left inside: refused whole
      {"a/b\\c:d.pdf", "a_b_c_d.pdf"},
      {" . facture.pdf . ", "facture.pdf"},
      {"", NomsFichiers.FICHIER_PAR_DEFAUT},
      {null, NomsFichiers.FICHIER_PAR_DEFAUT},
    };
    for (String[] c : cas) assertEquals(String.valueOf(c[0]), c[1], NomsFichiers.fichier(c[0]));
    String coupe = NomsFichiers.fichier(long_);
    assertEquals(200, coupe.length());
    assertTrue(coupe.endsWith("a.pdf"));
    assertEquals("KORVAL Festivo Pro", NomsFichiers.dossier("KORVAL Festivo Pro"));
    assertEquals("KORVAL", NomsFichiers.dossier("..."));
    assertEquals("/storage/emulated/0/Documents/KORVAL Festivo Pro/devis.pdf",
        NomsFichiers.cheminAffiche("/storage/emulated/0/Documents/", "KORVAL Festivo Pro", "devis.pdf"));
  }

  @Test
  public void typeMediaDonneOuLuDansLExtension() {
    String[][] cas = {
      {"application/pdf", "x.bin", "application/pdf"}, {null, "x.PDF", "application/pdf"},
      {"", "sauvegarde.json", "application/json"}, {"pas un type", "export.csv", "text/csv"},
      {null, "inconnu", "application/octet-stream"},
    };
    for (String[] c : cas) assertEquals(c[1], c[2], NomsFichiers.typeMedia(c[0], c[1]));
  }

  @Test
  public void largeurDeRenduBornee() throws Exception {
    Object[][] cas = {{null, 1240}, {"800", 1240}, {800, 800}, {799.6, 800}, {10, 64}, {100000, 4096}, {Double.NaN, 1240}};
    for (Object[] c : cas) {
      JSONObject a = new JSONObject();
      if (c[0] != null && !(c[0] instanceof Double && ((Double) c[0]).isNaN())) a.put("maxWidth", c[0]);
      assertEquals(String.valueOf(c[0]), (int) (Integer) c[1], ArgumentsPlugin.largeurRendu(a));
    }
    assertTrue(ArgumentsPlugin.paysage(new JSONObject().put("orientation", "landscape")));
    assertFalse(ArgumentsPlugin.paysage(new JSONObject()));
  }

  @Test
  public void adressesAutoriseesEtOrigine() {
    assertTrue(ArgumentsPlugin.adresseAutorisee("https://wa.me/2250700000000?text=Bonjour"));
    for (String refusee : new String[] {"https://wa.me/", "http://wa.me/1", "https://WA.me/1", "https://wa.me.evil/1",
                                        "intent://x", "https://wa.me/1\nx", null}) {
      assertFalse(String.valueOf(refusee), ArgumentsPlugin.adresseAutorisee(refusee));
    }
    String o = "https://korval.localhost";
    assertTrue(ArgumentsPlugin.dansOrigine(o, o));
    assertTrue(ArgumentsPlugin.dansOrigine(o + "/equipe?x=1", o));
    assertFalse(ArgumentsPlugin.dansOrigine(o + ".evil/", o));
    assertFalse(ArgumentsPlugin.dansOrigine("http://korval.localhost/", o));
  }

  @Test
  public void cheminsDuSiteDansLOrdreDuBureau() {
    assertEquals(Arrays.asList("/index.html"), CheminsSite.candidats("/"));
    assertEquals(Arrays.asList("/assets/app.js", "/assets/app.js.html", "/assets/app.js/index.html", "/index.html"),
        CheminsSite.candidats("/assets/app.js"));
    assertEquals(Arrays.asList("/docs/index.html", "/index.html"), CheminsSite.candidats("/docs/"));
    assertEquals(Arrays.asList("/index.html", "/index.html.html", "/index.html/index.html"),
        CheminsSite.candidats("/index.html"));
    assertTrue(CheminsSite.candidats("/../secret").isEmpty());
  }
}
