// The restore worker's entry point. The page never imports this file: loading it starts the thread.
import { recepteurRestauration, type DemandeRestauration, type MessageRestauration } from './travailleurRestauration';

interface PorteeTravailleur {
  onmessage: ((ev: MessageEvent<DemandeRestauration>) => void) | null;
  postMessage(message: MessageRestauration): void;
}

const portee = self as unknown as PorteeTravailleur;
const recevoir = recepteurRestauration((m) => portee.postMessage(m));
portee.onmessage = (ev) => recevoir(ev.data);
portee.postMessage({ pret: true });
