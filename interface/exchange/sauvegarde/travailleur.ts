// The restore worker's entry point. The page never imports this file: loading it starts the thread.
import {
  INTERVALLE_BATTEMENT_MS,
  recepteurRestauration,
  type DemandeRestauration,
  type MessageRestauration,
} from './travailleurRestauration';

interface PorteeTravailleur {
  onmessage: ((ev: MessageEvent<DemandeRestauration>) => void) | null;
  postMessage(message: MessageRestauration): void;
}

const portee = self as unknown as PorteeTravailleur;
const recevoir = recepteurRestauration((m) => portee.postMessage(m));
portee.onmessage = (ev) => recevoir(ev.data);
portee.postMessage({ pret: true });
// Timers run between the work's own steps (the key derivation itself runs off this thread): the page hears from a
// living thread at least this often, and gives up on one that stays silent.
setInterval(() => portee.postMessage({ battement: true }), INTERVALLE_BATTEMENT_MS);
