/* Bare WebKitGTK reference: one window, one trivial page, same first-paint probe as the host's
 * --mesure-demarrage. `--sans-acceleration` paints on the CPU, as the host does on a machine without a GPU.
 * Build: see README.md beside this file. */
#include <gtk/gtk.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <webkit2/webkit2.h>

static struct timespec debut;

static void fini(GObject *o, GAsyncResult *r, gpointer d) {
  (void)d;
  JSCValue *v = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(o), r, NULL);
  /* The page's own share (ms from navigation start), as the host's line gives it: the rest is process and view. */
  long page = v ? (long)jsc_value_to_double(v) : -1;
  if (v) g_object_unref(v);
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  printf("PEINTURE_MS %ld PAGE_MS %ld\n", (t.tv_sec - debut.tv_sec) * 1000 + (t.tv_nsec - debut.tv_nsec) / 1000000, page);
  fflush(stdout);
}

static void charge(WebKitWebView *v, WebKitLoadEvent e, gpointer d) {
  (void)d;
  if (e != WEBKIT_LOAD_FINISHED) return;
  webkit_web_view_call_async_javascript_function(
      v, "await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))); return performance.now();", -1, NULL, NULL,
      NULL, NULL, fini, NULL);
}

int main(int argc, char **argv) {
  clock_gettime(CLOCK_MONOTONIC, &debut);
  gtk_init(&argc, &argv);
  GtkWidget *w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(w), 1200, 800);
  GtkWidget *v = webkit_web_view_new();
  if (argc > 1 && strcmp(argv[1], "--sans-acceleration") == 0)
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(v)),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  gtk_container_add(GTK_CONTAINER(w), v);
  g_signal_connect(v, "load-changed", G_CALLBACK(charge), NULL);
  g_signal_connect(w, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(v), "<!doctype html><html><body><h1>Référence</h1></body></html>", "about:blank");
  gtk_widget_show_all(w);
  gtk_main();
  return 0;
}
