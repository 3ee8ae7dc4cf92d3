// The rules of automatic backups, without a clock or a disk: when one is due, which files rotation keeps, and the
// sentences the owner reads. Days, weeks and months are the machine's local ones: the caterer's own calendar.

export type NatureAuto = 'auto' | 'securite';

/** A file written by this feature, as its name tells. */
export interface FichierAuto {
  nom: string;
  ms: number;
  nature: NatureAuto;
}

/** When the check runs: at start-up, on the page's own timer while open, or as the application closes. */
export type Occasion = 'demarrage' | 'minuterie' | 'fermeture';

export const JOUR_MS = 86_400_000;
/** After a failed automatic backup, the timer tries again this much later (a start-up or a close tries at once). */
export const DELAI_REESSAI_MS = 3_600_000;
export const JOURS_AVANT_AVERTISSEMENT = 7;
export const GARDE = { jours: 7, semaines: 4, mois: 12, joursSecurite: 30 } as const;

// The host accepts exactly these names and no other: keep both patterns identical.
const FORME_NOM = /^fsv-sauvegarde-(\d{1,15})-(auto|securite)\.korval\.json$/;

export function nomFichierAuto(ms: number, nature: NatureAuto): string {
  return `fsv-sauvegarde-${Math.trunc(ms)}-${nature}.korval.json`;
}

export function lireNomAuto(nom: string): FichierAuto | null {
  const m = FORME_NOM.exec(nom);
  return m ? { nom, ms: Number(m[1]), nature: m[2] as NatureAuto } : null;
}

const deux = (n: number) => String(n).padStart(2, '0');

function cleJour(ms: number): string {
  const d = new Date(ms);
  return `${d.getFullYear()}-${deux(d.getMonth() + 1)}-${deux(d.getDate())}`;
}

/** The Monday that starts the week (weeks run Monday to Sunday, as in the planning). */
function cleSemaine(ms: number): string {
  const d = new Date(ms);
  const lundi = new Date(d.getFullYear(), d.getMonth(), d.getDate() - ((d.getDay() + 6) % 7));
  return cleJour(lundi.getTime());
}

function cleMois(ms: number): string {
  const d = new Date(ms);
  return `${d.getFullYear()}-${deux(d.getMonth() + 1)}`;
}

export interface EtatCalendrier {
  /** The last scheduled backup that was written (safety copies do not count: they are not the day's backup). */
  derniereAuto: number | null;
  /** The last scheduled backup that failed, when it failed after the last success. */
  dernierEchec: number | null;
}

/**
 * Whether a scheduled backup is due. The first start of a day always backs up; while open, one every 24 h; a close
 * always does (what was typed since is otherwise only on this disk). A clock put back before the last backup makes
 * one due: its "last" can no longer be trusted. After a failure the timer waits DELAI_REESSAI_MS before trying again.
 */
export function sauvegardeDue({ derniereAuto, dernierEchec }: EtatCalendrier, maintenant: number, occasion: Occasion): boolean {
  if (occasion === 'fermeture') return true;
  if (occasion === 'minuterie' && dernierEchec !== null && maintenant - dernierEchec >= 0 && maintenant - dernierEchec < DELAI_REESSAI_MS)
    return false;
  if (derniereAuto === null || maintenant < derniereAuto || maintenant - derniereAuto >= JOUR_MS) return true;
  return occasion === 'demarrage' && cleJour(derniereAuto) !== cleJour(maintenant);
}

/** The newest file in each of the `n` most recent periods that hold one. */
function plusRecentsParPeriode(autos: readonly FichierAuto[], cle: (ms: number) => string, n: number, garde: Set<string>): void {
  const vues = new Set<string>();
  for (const f of autos) {
    const k = cle(f.ms);
    if (vues.has(k)) continue;
    if (vues.size === n) return;
    vues.add(k);
    garde.add(f.nom);
  }
}

/**
 * The names rotation keeps: the newest scheduled backup of each of the last 7 days, 4 weeks and 12 months that
 * have one, and every safety copy younger than 30 days (or dated after now, by a clock put back).
 */
export function fichiersGardes(fichiers: readonly FichierAuto[], maintenant: number): Set<string> {
  const garde = new Set<string>();
  for (const f of fichiers) if (f.nature === 'securite' && maintenant - f.ms < GARDE.joursSecurite * JOUR_MS) garde.add(f.nom);
  const autos = fichiers.filter((f) => f.nature === 'auto').sort((a, b) => b.ms - a.ms);
  plusRecentsParPeriode(autos, cleJour, GARDE.jours, garde);
  plusRecentsParPeriode(autos, cleSemaine, GARDE.semaines, garde);
  plusRecentsParPeriode(autos, cleMois, GARDE.mois, garde);
  return garde;
}

/** The names to remove, from a folder's listing; names that are not this feature's are never in it. */
export function fichiersARetirer(noms: readonly string[], maintenant: number): string[] {
  const fichiers = noms.map(lireNomAuto).filter((f): f is FichierAuto => f !== null);
  const garde = fichiersGardes(fichiers, maintenant);
  return fichiers.filter((f) => !garde.has(f.nom)).map((f) => f.nom);
}

/** The restore window's list: newest first. */
export function plusRecentesDAbord(noms: readonly string[]): FichierAuto[] {
  return noms
    .map(lireNomAuto)
    .filter((f): f is FichierAuto => f !== null)
    .sort((a, b) => b.ms - a.ms);
}

export function dateHeure(ms: number): string {
  const d = new Date(ms);
  return `${deux(d.getDate())}/${deux(d.getMonth() + 1)}/${d.getFullYear()} à ${deux(d.getHours())}:${deux(d.getMinutes())}`;
}

/** The last backup written: when, and in which folder. */
export interface DerniereSauvegarde {
  ms: number;
  dossier: string;
}

export function texteDerniereSauvegarde(d: DerniereSauvegarde | null): string {
  return d ? `Dernière sauvegarde : ${dateHeure(d.ms)}, dans ${d.dossier}` : 'Dernière sauvegarde : aucune';
}

export function sauvegardeEnRetard(d: DerniereSauvegarde | null, maintenant: number): boolean {
  return d === null || maintenant - d.ms > JOURS_AVANT_AVERTISSEMENT * JOUR_MS;
}

/** `telephone`: the data live on a phone, which is lost or broken as a computer is, and more often. */
export const avertissementRetard = (telephone: boolean): string =>
  `Aucune sauvegarde depuis plus de 7 jours : ${telephone ? 'un téléphone' : 'un ordinateur'} perdu ou en panne ` +
  'emporterait vos données. Activez les sauvegardes automatiques ou exportez une sauvegarde dans les Paramètres.';

/** The folder part of a path the host answered, whichever separator the system uses. */
export function dossierDuChemin(chemin: string): string {
  const i = Math.max(chemin.lastIndexOf('/'), chemin.lastIndexOf('\\'));
  return i > 0 ? chemin.slice(0, i) : chemin;
}

export function texteNature(f: FichierAuto): string {
  return f.nature === 'securite' ? 'copie de sécurité' : 'sauvegarde automatique';
}
