// Entry point of a derivation thread: one derivation asked, one answer, then the page ends the thread. The page
// never imports this file: loading it starts the thread.
import { pbkdf2Sha256 } from './pbkdf2';
import type { DemandeDerivation, ReponseDerivation } from './pbkdf2HorsPage';

interface PorteeTravailleur {
  onmessage: ((ev: MessageEvent<DemandeDerivation>) => void) | null;
  postMessage(message: ReponseDerivation): void;
}

const portee = self as unknown as PorteeTravailleur;
portee.onmessage = (ev) => {
  try {
    const { secret, sel, iterations } = ev.data;
    portee.postMessage({ ok: true, octets: pbkdf2Sha256(new TextEncoder().encode(secret), sel, iterations) });
  } catch (e) {
    portee.postMessage({ ok: false, message: e instanceof Error ? e.message : String(e) });
  }
};
