package com.korval.festivo.logique;

import java.util.ArrayList;
import java.util.List;

/**
 * Which file of the interface answers a path, in the order the desktop host tries them: the file itself, the
 * path with ".html", the folder's index.html, and at last the page itself, so that an address the interface made
 * (a reload on /rejoindre-equipe) still opens the application.
 */
public final class CheminsSite {
  private CheminsSite() {}

  public static final String PAGE = "/index.html";

  /** Candidates inside the interface folder, page last; empty for a path that tries to leave it. */
  public static List<String> candidats(String chemin) {
    List<String> c = new ArrayList<>();
    String p = chemin == null || chemin.isEmpty() ? "/" : chemin;
    if (!p.startsWith("/")) p = "/" + p;
    for (String segment : p.split("/")) {
      if (segment.equals("..") || segment.equals(".")) return c;
    }
    if (!p.endsWith("/")) {
      c.add(p);
      c.add(p + ".html");
    }
    String sansBarre = p.endsWith("/") ? p.substring(0, p.length() - 1) : p;
    c.add(sansBarre + "/index.html");
    if (!c.contains(PAGE)) c.add(PAGE);
    return c;
  }
}
