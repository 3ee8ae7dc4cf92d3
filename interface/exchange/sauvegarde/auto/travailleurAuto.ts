// The automatic backup worker's entry point. The page never imports this file: loading it starts the thread.
import { fermerBase } from '../../../data/store/base';
import { traiterDemandeAuto, type DemandeAuto, type ReponseAuto } from './travail';

interface PorteeTravailleur {
  onmessage: ((ev: MessageEvent<DemandeAuto>) => void) | null;
  postMessage(message: ReponseAuto): void;
}

const portee = self as unknown as PorteeTravailleur;
portee.onmessage = (ev) =>
  void traiterDemandeAuto(ev.data).then((m) => {
    fermerBase();
    portee.postMessage(m);
  });
