// What the backup window's two buttons do, from the pass phrase to the sentence shown. Each step reports itself so
// the window can say what it is waiting for: the key derivation alone takes a noticeable moment.
import { enregistrerFichier, enregistrerParMorceaux, type ResultatEnregistrement } from '../../host/enregistrement';
import { OCTETS_PAR_MORCEAU } from '../../host/morceaux';
import { base64EnTranches, ErreurTropVolumineux } from '../octets';
import { chiffrerSauvegarde, phraseAcceptable } from './chiffrement';
import { nomFichierSauvegarde, octetsFichierSauvegarde } from './enveloppe';
import {
  MESSAGE_ECHEC_SAUVEGARDE,
  MESSAGE_PHRASE_COURTE,
  MESSAGE_SAUVEGARDE_TROP_GRANDE,
  type IssueSauvegarde,
  type SurEtape,
} from './issues';
import { construireClair } from './restauration';
import { restaurerSource } from './restaurationFichier';
import { lancerTravailleurRestauration, restaurerHorsPage, type TravailleurRestauration } from './restaurationHorsPage';
import type { SourceSauvegarde } from './source';
import { copieDeSecurite, type Issue } from './auto/service';

export {
  MESSAGE_ECHEC_SAUVEGARDE,
  MESSAGE_ITERATIONS_REFUSEES,
  MESSAGE_RESTAURATION_ANNULEE,
  MESSAGE_RESTAURATION_MUETTE,
  MESSAGE_PHRASE_COURTE,
  MESSAGE_RESTAURATION_IMPOSSIBLE,
  MESSAGE_SAUVEGARDE_TROP_GRANDE,
  TEXTES_ETAPES,
  type EtapeSauvegarde,
  type IssueSauvegarde,
  type SurEtape,
} from './issues';

export interface DependancesSauvegarde {
  /** `octets`: the file's length, which the Base64 must hold exactly. */
  enregistrer(nom: string, type: string, base64: string, octets: number): Promise<ResultatEnregistrement>;
  /** A file too large for one call, in pieces; null when this host cannot take it so. */
  enregistrerGrand?(nom: string, octets: Uint8Array, surEnvoye: (part: number) => void): Promise<ResultatEnregistrement | null>;
  iterations?: number;
  maintenant?(): Date;
}

const DEPENDANCES: DependancesSauvegarde = {
  enregistrer: (n, t, b, o) => enregistrerFichier(n, t, b, false, o),
  enregistrerGrand: (n, o, s) => enregistrerParMorceaux(n, o, base64EnTranches, s),
};

function texteException(e: unknown): string {
  if (e instanceof ErreurTropVolumineux) return MESSAGE_SAUVEGARDE_TROP_GRANDE;
  const m = e instanceof Error ? e.message : typeof e === 'string' ? e : '';
  return m || MESSAGE_ECHEC_SAUVEGARDE;
}

export async function exporterSauvegarde(
  structure: unknown,
  phrase: string,
  surEtape: SurEtape = () => undefined,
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
    const octets = await octetsFichierSauvegarde(enveloppe);
    const nom = nomFichierSauvegarde(maintenant.getTime());
    const grand =
      octets.length > OCTETS_PAR_MORCEAU && d.enregistrerGrand
        ? await d.enregistrerGrand(nom, octets, (part) => surEtape('ecriture', part))
        : null;
    enregistrement = grand ?? (await d.enregistrer(nom, 'application/json', await base64EnTranches(octets), octets.length));
  } catch (e) {
    return { ok: false, fenetre: texteException(e) };
  }
  return {
    ok: true,
    ecran: enregistrement.ok ? `Sauvegarde chiffrée AES-256-GCM créée. ${enregistrement.message}` : enregistrement.message,
  };
}

/**
 * Every failure after the phrase check, whatever its cause, is the one sentence: nothing says which part failed.
 * The work runs in its own thread where one can reach the database, in the page otherwise. With automatic backups
 * on, a safety copy of the data about to be replaced comes first, and a restore that cannot have one does not run.
 */
export async function restaurerDepuisFichier(
  source: SourceSauvegarde,
  phrase: string,
  utilisateur: string,
  surEtape: SurEtape = () => undefined,
  lancer: () => TravailleurRestauration = lancerTravailleurRestauration,
  signal?: AbortSignal,
  copie: () => Promise<Issue | null> = copieDeSecurite,
): Promise<IssueSauvegarde> {
  if (!phraseAcceptable(phrase)) return { ok: false, fenetre: MESSAGE_PHRASE_COURTE };
  surEtape('securite');
  const securite = await copie();
  if (securite && !securite.ok) return { ok: false, fenetre: securite.message };
  return (
    (await restaurerHorsPage(source, phrase, utilisateur, surEtape, { lancer, signal })) ??
    restaurerSource(source, phrase, utilisateur, surEtape, { annulee: () => signal?.aborted === true })
  );
}
