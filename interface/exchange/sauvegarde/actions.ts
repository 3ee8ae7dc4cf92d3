// What the backup window's two buttons do, from the pass phrase to the sentence shown. Each step reports itself so
// the window can say what it is waiting for: the key derivation alone takes a noticeable moment.
import { enregistrerFichier, type ResultatEnregistrement } from '../../frame/host/enregistrement';
import { base64EnTranches } from '../octets';
import { chiffrerSauvegarde, dechiffrerSauvegarde, phraseAcceptable } from './chiffrement';
import { lireEnveloppe, nomFichierSauvegarde, octetsFichierSauvegarde } from './enveloppe';
import { construireClair, restaurerSauvegarde, type ResultatRestauration } from './restauration';

export const MESSAGE_PHRASE_COURTE = 'La phrase secrète doit contenir au moins 6 caractères.';
export const MESSAGE_RESTAURATION_IMPOSSIBLE = 'Phrase secrète incorrecte ou fichier de sauvegarde invalide.';
export const MESSAGE_ECHEC_SAUVEGARDE = 'Échec de la sauvegarde.';

export type EtapeSauvegarde = 'lecture' | 'chiffrement' | 'ecriture' | 'dechiffrement' | 'restauration';

export const TEXTES_ETAPES: Record<EtapeSauvegarde, string> = {
  lecture: 'Lecture des données…',
  chiffrement: 'Dérivation de la clé (600 000 itérations) et chiffrement…',
  ecriture: 'Écriture du fichier…',
  dechiffrement: 'Dérivation de la clé (600 000 itérations) et déchiffrement…',
  restauration: 'Remplacement des fiches…',
};

/** `fenetre`: the window stays open with this sentence. `ecran`: the window closes, the screen shows the sentence. */
export type IssueSauvegarde = { ok: false; fenetre: string } | { ok: true; ecran: string; restauration?: ResultatRestauration };

export interface DependancesSauvegarde {
  enregistrer(nom: string, type: string, base64: string): Promise<ResultatEnregistrement>;
  iterations?: number;
  maintenant?(): Date;
}

const DEPENDANCES: DependancesSauvegarde = { enregistrer: (n, t, b) => enregistrerFichier(n, t, b, false) };

function texteException(e: unknown): string {
  const m = e instanceof Error ? e.message : typeof e === 'string' ? e : '';
  return m || MESSAGE_ECHEC_SAUVEGARDE;
}

export async function exporterSauvegarde(
  structure: unknown,
  phrase: string,
  surEtape: (e: EtapeSauvegarde) => void = () => undefined,
  d: DependancesSauvegarde = DEPENDANCES,
): Promise<IssueSauvegarde> {
  if (!phraseAcceptable(phrase)) return { ok: false, fenetre: MESSAGE_PHRASE_COURTE };
  let enregistrement: ResultatEnregistrement;
  try {
    const maintenant = d.maintenant?.() ?? new Date();
    surEtape('lecture');
    const clair = await construireClair(structure, maintenant);
    surEtape('chiffrement');
    const enveloppe = await chiffrerSauvegarde(clair, phrase, d.iterations);
    surEtape('ecriture');
    const contenu = await base64EnTranches(await octetsFichierSauvegarde(enveloppe));
    enregistrement = await d.enregistrer(nomFichierSauvegarde(maintenant.getTime()), 'application/json', contenu);
  } catch (e) {
    return { ok: false, fenetre: texteException(e) };
  }
  return {
    ok: true,
    ecran: enregistrement.ok ? `Sauvegarde chiffrée AES-256-GCM créée. ${enregistrement.message}` : enregistrement.message,
  };
}

/** Every failure after the phrase check, whatever its cause, is the one sentence: nothing says which part failed. */
export async function restaurerDepuisFichier(
  texte: string,
  phrase: string,
  utilisateur: string,
  surEtape: (e: EtapeSauvegarde) => void = () => undefined,
): Promise<IssueSauvegarde> {
  if (!phraseAcceptable(phrase)) return { ok: false, fenetre: MESSAGE_PHRASE_COURTE };
  try {
    surEtape('lecture');
    const lu = await lireEnveloppe(texte);
    if (!lu.ok) return { ok: false, fenetre: MESSAGE_RESTAURATION_IMPOSSIBLE };
    surEtape('dechiffrement');
    const clair = await dechiffrerSauvegarde(lu.enveloppe, phrase);
    surEtape('restauration');
    const r = await restaurerSauvegarde(clair, utilisateur);
    return {
      ok: true,
      ecran: `Sauvegarde restaurée : ${r.tablesRestaurees} module(s), ${r.lignesRestaurees} fiche(s).`,
      restauration: r,
    };
  } catch {
    return { ok: false, fenetre: MESSAGE_RESTAURATION_IMPOSSIBLE };
  }
}
