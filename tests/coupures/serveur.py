"""Starts the real load target on a state folder and stops it again, by its own process id."""
import os
import signal
import subprocess
import time

DELAI_DEMARRAGE_S = 15


class Serveur:
    def __init__(self, binaire: str, dossier: str, enregistrements: int, prefixe=(), env=None, entree=None):
        self.dossier = dossier
        self.sortie = open(os.path.join(dossier, 'sortie'), 'wb')
        e = dict(os.environ)
        e.update(env or {})
        self.proc = subprocess.Popen([*prefixe, binaire, str(enregistrements), dossier], stdout=self.sortie,
                                     stderr=subprocess.STDOUT, env=e, start_new_session=True, stdin=entree)
        self.port = None

    def attendre_port(self):
        fin = time.monotonic() + DELAI_DEMARRAGE_S
        chemin = os.path.join(self.dossier, 'sortie')
        while time.monotonic() < fin and self.proc.poll() is None:
            with open(chemin, 'rb') as f:
                for ligne in f.read().decode('utf-8', 'replace').splitlines():
                    if ligne.startswith('PORT='):
                        self.port = int(ligne.split()[0][5:])
                        return self.port
            time.sleep(0.01)
        return None

    def jeton(self) -> str:
        with open(os.path.join(self.dossier, 'jeton')) as f:
            return f.read().strip()

    def sortie_texte(self) -> str:
        with open(os.path.join(self.dossier, 'sortie'), 'rb') as f:
            return f.read().decode('utf-8', 'replace')

    def arreter(self):
        if self.proc.poll() is None:
            # Its own process group only (strace and the server it follows, when recording).
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()
        self.sortie.close()
