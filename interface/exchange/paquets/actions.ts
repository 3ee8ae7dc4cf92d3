// The package buttons' work, from the click to the sentence for the message area. Never throws.
import { enregistrerFichier, type ResultatEnregistrement } from '../../host/enregistrement';
import { texteEnBase64 } from '../octets';
import type { Conflit } from '../conflits/types';
import { copieDeSecurite, type Issue } from '../sauvegarde/auto/service';
import {
  appliquerPaquet,
  construirePaquet,
  identifiantAppareil,
  lirePaquet,
  MESSAGE_PAQUET_INVALIDE,
  messageImport,
  messagePaquetExporte,
  nomFichierPaquet,
} from './paquet';

type Enregistrer = (nom: string, type: string, base64: string) => Promise<ResultatEnregistrement>;
const enregistrerSansOuvrir: Enregistrer = (n, t, b) => enregistrerFichier(n, t, b, false);

export async function exporterPaquet(enregistrer: Enregistrer = enregistrerSansOuvrir, maintenant = new Date()): Promise<string> {
  try {
    const paquet = await construirePaquet(identifiantAppareil(), maintenant);
    const contenu = await texteEnBase64(JSON.stringify(paquet, null, 2));
    return messagePaquetExporte(
      paquet.tombstones.length,
      await enregistrer(nomFichierPaquet(maintenant.getTime()), 'application/json', contenu),
    );
  } catch (e) {
    return `Export du paquet impossible : ${e instanceof Error ? e.message : String(e)}`;
  }
}

export async function importerPaquet(
  texte: string,
  utilisateur: string,
  copie: () => Promise<Issue | null> = copieDeSecurite,
): Promise<{ message: string; conflits: Conflit[] }> {
  const paquet = lirePaquet(texte);
  if (!paquet) return { message: MESSAGE_PAQUET_INVALIDE, conflits: [] };
  // The copy that undoes a wrong package; without it nothing is applied.
  const securite = await copie();
  if (securite && !securite.ok) return { message: securite.message, conflits: [] };
  try {
    const bilan = await appliquerPaquet(paquet, utilisateur);
    return { message: messageImport(bilan), conflits: bilan.conflits };
  } catch {
    return { message: MESSAGE_PAQUET_INVALIDE, conflits: [] };
  }
}
