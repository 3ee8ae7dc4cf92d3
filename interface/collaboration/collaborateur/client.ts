// The exchanges of a collaborator's browser with the principal: snapshot refresh, sending one change, the offline
// queue and its replay, sign-out. It owns the session token, the shown tables and the signed-in account's queue, and
// hands every change of them to the root through `publier`. Every path answers a value; none throws.
// A queued change belongs to the account that made it: it is stored under that account and sent only with that
// account's token, whoever else signs in on the same browser meanwhile.
import type { Valeurs } from '../../data/modele/types';
import { uuidV4 } from '../../data/identifiants';
import type { AccesCollaborateur, MutationCollaboration } from '../../exchange/conflits/resolution';
import type { Conflit } from '../../exchange/conflits/types';
import { estCompte, nomDuCompte, type CompteVue } from '../../access/comptes';
import type { AuteurFile } from './filesComptes';
import { erreurDe, lireIssueEnvoi, lireIssueInstantane, type Corps, type IssueEnvoi, type Reseau } from './reseau';
import { ajouterAFile, construireMutation, superposerFile, tablesDepuisInstantane, type DemandeMutation, type Tables } from './regles';
import type { StockageClient } from './stockage';

export const MESSAGES = {
  reseau: 'Réseau Wi-Fi temporairement inaccessible.',
  revoqueInstantane: 'Votre session a été révoquée ou a expiré.',
  revoqueEnvoi: 'Session révoquée ou expirée par le Propriétaire.',
  revoqueRejeu: 'Session révoquée ou expirée.',
  conflitAutreCompte: "Ce conflit vient d'une modification faite sous un autre compte : elle ne peut pas partir sous le vôtre.",
  sansSession: 'Session Wi-Fi non active.',
  horsLigne: 'Hors ligne : opération mise en brouillon local et sera synchronisée au retour du Wi-Fi.',
  conflit: 'Conflit de version détecté (HTTP 409) : choisissez la version à conserver.',
  refus: "Action refusée par l'appareil maître.",
  deconnexion: "Vous avez été déconnecté de l'équipe.",
  /** A settled conflict is sent at once, never queued: the principal's "sent again automatically" does not hold. */
  plusTardConflit: "L'appareil maître ne peut pas enregistrer pour l'instant (disque plein ou en panne) : réessayez plus tard.",
} as const;

/** What the root shows of the client; every member present in a patch replaces the root's. */
export interface EtatClient {
  jeton: string;
  compte: CompteVue | null;
  tables: Tables;
  enLigne: boolean;
  messageRejoindre: string;
  /** The profile from the principal, before the root lays it over its defaults. */
  structure: unknown;
  /** The invoices and credit notes the principal issued, as received (read-only here). */
  pieces: unknown[];
  file: MutationCollaboration[];
}

export interface PortsClient {
  reseau: Reseau;
  stockage: StockageClient;
  modules: readonly { table: string }[];
  publier(patch: Partial<EtatClient>): void;
  ajouterConflits(c: Conflit[]): void;
  maintenant?: () => Date;
  uuid?: () => string;
  /** How long a new change waits for a replay already under way (ATTENTE_REJEU_MS unless a test says otherwise). */
  attenteRejeuMs?: number;
}

/**
 * A new change goes after the queue, never ahead of it; but on a bad Wi-Fi the replay of a few changes can take a
 * minute (each send up to its own deadline), and the person's save must not wait that long: past this bound the
 * change joins the queue behind them, and the periodic step sends it.
 */
export const ATTENTE_REJEU_MS = 5_000;

/** True when `travail` ended within `ms`; it goes on regardless. */
function termineAvant(travail: Promise<unknown>, ms: number): Promise<boolean> {
  let minuterie: ReturnType<typeof setTimeout> | undefined;
  const delai = new Promise<boolean>((ok) => (minuterie = setTimeout(() => ok(false), ms)));
  return Promise.race([travail.then(() => true), delai]).finally(() => clearTimeout(minuterie));
}

export interface ResultatEnvoi {
  ok: boolean;
  horsLigne?: boolean;
  conflit?: boolean;
  record?: Valeurs;
  message?: string;
}

export type Reprise = { ok: true; compte: CompteVue; structure: unknown } | { ok: false; message: string };

function estObjet(v: unknown): v is Record<string, unknown> {
  return !!v && typeof v === 'object' && !Array.isArray(v);
}

export class ClientCollaborateur {
  private jeton = '';
  /** The account whose queue `file` is; null while signed out. */
  private auteur: AuteurFile | null = null;
  private tables: Tables = {};
  private file: MutationCollaboration[] = [];
  /** Which account raised each open conflict (table and record id), so its local version leaves under no other. */
  private readonly conflitsDe = new Map<string, string>();
  /** Snapshot answers are adopted only in request order, so a slow old answer never hides a newer one. */
  private demandes = 0;
  private adoptee = 0;
  private rejeuEnCours: Promise<boolean> | null = null;
  /**
   * Changes the server accepted, each with the number of the last snapshot request sent before it was accepted: an
   * answer to that request or an older one may not hold it yet, and laid bare it would take the change off the list
   * until a later read (minutes on a bad Wi-Fi). Kept until an answer requested after it is adopted.
   */
  private acceptees: { apres: number; m: MutationCollaboration }[] = [];
  /** Why the last replay left changes queued although the principal answered: its own words. */
  private attente: string | null = null;

  constructor(private readonly p: PortsClient) {}

  get fileHorsLigne(): readonly MutationCollaboration[] {
    return this.file;
  }

  get jetonCourant(): string {
    return this.jeton;
  }

  private maintenant(): Date {
    return this.p.maintenant ? this.p.maintenant() : new Date();
  }

  /** Resolves once the queue is on disk: a change is said to be kept for later only then. */
  private stockerFile(file: MutationCollaboration[]): Promise<void> {
    if (!this.auteur) return Promise.resolve();
    this.file = file;
    const ecrit = this.p.stockage.ecrireFile(this.auteur, file);
    this.p.publier({ file });
    return ecrit;
  }

  /** A queue change for an account no longer signed in here (its session ended while a request was out). */
  private stockerFileDe(auteur: AuteurFile, changer: (file: MutationCollaboration[]) => MutationCollaboration[]): Promise<void> {
    if (this.auteur?.id === auteur.id) return this.stockerFile(changer(this.file));
    return this.p.stockage.ecrireFile(auteur, changer(this.p.stockage.lireFile(auteur.id)));
  }

  /** The session of `compte` begins: only its own queue is loaded, with the entries claimed for it on the join screen. */
  private ouvrirSession(jeton: string, compte: CompteVue): void {
    this.jeton = jeton;
    this.auteur = { id: compte.id, nom: nomDuCompte(compte) };
    // The claimed entries are in localStorage as soon as this returns; their durable copy follows.
    void this.p.stockage.rattacherFileReclamee(this.auteur);
    this.file = this.p.stockage.lireFile(compte.id);
    this.p.publier({ file: this.file });
  }

  /** Back to the join screen; the queue stays stored under its account for that account's next sign-in here. */
  private oublierSession(message: string): void {
    this.acceptees = [];
    this.p.stockage.oublierJeton();
    this.jeton = '';
    this.auteur = null;
    this.file = [];
    this.tables = {};
    this.p.publier({ jeton: '', compte: null, tables: {}, pieces: [], file: [], messageRejoindre: message });
  }

  private noterConflits(conflits: Conflit[]): void {
    if (!this.auteur) return;
    const compte = this.auteur.id;
    for (const c of conflits) this.conflitsDe.set(`${c.table}\u0000${c.id}`, compte);
    this.p.ajouterConflits(conflits.map((c) => ({ ...c, compte })));
  }

  /** The tables and profile of a snapshot answer (to request `numero`), with this browser's pending changes and the
   *  changes accepted since that request laid over. */
  private adopter(corps: Corps, numero = this.demandes): void {
    const patch: Partial<EtatClient> = { enLigne: true };
    if (estObjet(corps.structure)) patch.structure = corps.structure;
    if (estCompte(corps.compte)) patch.compte = corps.compte;
    if (Array.isArray(corps.pieces_facturation)) patch.pieces = corps.pieces_facturation.filter(estObjet);
    if (corps.tables !== undefined) {
      this.acceptees = this.acceptees.filter((a) => a.apres >= numero);
      const recentes = this.acceptees.map((a) => a.m);
      this.tables = superposerFile(tablesDepuisInstantane(this.p.modules, corps.tables), [...recentes, ...this.file]);
      patch.tables = this.tables;
    }
    this.p.publier(patch);
  }

  /** At page load: a token kept by this tab signs in again without a password while its session lives. */
  async reprendre(): Promise<Reprise | null> {
    const jeton = this.p.stockage.lireJeton();
    if (!jeton) return null;
    const r = await this.p.reseau.instantane(jeton);
    if (r.reseau) {
      this.p.stockage.oublierJeton();
      return { ok: false, message: MESSAGES.reseau };
    }
    if (r.corps.ok === true && estCompte(r.corps.compte)) {
      this.ouvrirSession(jeton, r.corps.compte);
      this.p.publier({ jeton });
      this.adopter(r.corps);
      return { ok: true, compte: r.corps.compte, structure: r.corps.structure };
    }
    this.p.stockage.oublierJeton();
    return { ok: false, message: erreurDe(r.corps) ?? '' };
  }

  /** A sign-in accepted by the server: the token was stored by the sign-in request itself. */
  async adopterConnexion(jeton: string, compte: CompteVue, structure: unknown): Promise<void> {
    this.ouvrirSession(jeton, compte);
    this.p.publier({ jeton, compte, structure, messageRejoindre: '' });
    await this.rafraichir();
  }

  async rafraichir(): Promise<void> {
    const jeton = this.jeton;
    if (!jeton) return;
    const numero = ++this.demandes;
    const issue = lireIssueInstantane(await this.p.reseau.instantane(jeton));
    if (jeton !== this.jeton) return;
    if (issue.type === 'revoque') return this.oublierSession(issue.erreur ?? MESSAGES.revoqueInstantane);
    if (issue.type === 'hors-ligne' || issue.corps.ok !== true) {
      this.p.publier({ enLigne: false });
      return;
    }
    if (numero < this.adoptee) return;
    this.adoptee = numero;
    this.adopter(issue.corps, numero);
  }

  /** One change from the record workspace. */
  async envoyer(d: DemandeMutation): Promise<ResultatEnvoi> {
    const jeton = this.jeton;
    const auteur = this.auteur;
    if (!jeton || !auteur) return { ok: false, message: MESSAGES.sansSession };
    const m = construireMutation(d, this.maintenant(), this.p.uuid ?? uuidV4);
    // Earlier changes still queued go first: sent ahead of them, a deletion could be undone by its own record's
    // creation replayed afterwards.
    const rejeuFini = this.file.length === 0 || (await termineAvant(this.rejouerSansRelire(), this.p.attenteRejeuMs ?? ATTENTE_REJEU_MS));
    if (jeton !== this.jeton) return { ok: false, message: this.jeton ? MESSAGES.refus : MESSAGES.sansSession };
    // Still queued after the replay, or the replay still out: this one waits behind, for the same reason.
    const issue: IssueEnvoi =
      this.file.length > 0
        ? this.attente !== null
          ? { type: 'plus-tard', message: this.attente }
          : rejeuFini
            ? { type: 'hors-ligne' }
            : { type: 'plus-tard', message: MESSAGES.horsLigne }
        : lireIssueEnvoi(await this.p.reseau.envoyer(jeton, m, false));
    if (jeton !== this.jeton) {
      // Signed out while the change was out: it stays with its own account, never joins the next one's queue.
      if (issue.type === 'hors-ligne' || issue.type === 'plus-tard') await this.stockerFileDe(auteur, (f) => ajouterAFile(f, m));
      return issue.type === 'accepte' ? { ok: true } : { ok: false, message: MESSAGES.sansSession };
    }
    switch (issue.type) {
      case 'revoque': {
        const message = issue.erreur ?? MESSAGES.revoqueEnvoi;
        if (jeton === this.jeton) this.oublierSession(message);
        return { ok: false, message };
      }
      case 'hors-ligne':
      case 'plus-tard': {
        // Reached but unable to store it (a full disk on the principal): online all the same, queued alike.
        if (issue.type === 'hors-ligne') this.p.publier({ enLigne: false });
        await this.stockerFile(ajouterAFile(this.file, m));
        this.tables = superposerFile(this.tables, [m]);
        this.p.publier({ tables: this.tables });
        const message = issue.type === 'hors-ligne' ? MESSAGES.horsLigne : issue.message;
        return { ok: true, horsLigne: true, record: m.record, message };
      }
      case 'conflit':
        if (estObjet(issue.current) && m.record) {
          this.noterConflits([{ id: String(m.record.id), table: m.table, local: m.record, distant: issue.current, source: 'wifi' }]);
          return { ok: false, conflit: true, message: MESSAGES.conflit };
        }
        return { ok: false, message: issue.message };
      case 'accepte': {
        const record = estObjet(issue.corps.record) ? (issue.corps.record as Valeurs) : m.record;
        // Shown at once: should the refresh that follows fail, the list must not show the change undone.
        const acceptee = record ? { ...m, record } : m;
        this.acceptees.push({ apres: this.demandes, m: acceptee });
        this.tables = superposerFile(this.tables, [acceptee]);
        this.p.publier({ enLigne: true, tables: this.tables });
        void this.rafraichir();
        return record ? { ok: true, record } : { ok: true };
      }
      case 'refuse':
        return { ok: false, message: issue.message };
    }
  }

  /** Sends the queue again, oldest first, then reads the server's copy once the queue is empty. */
  async rejouer(): Promise<void> {
    if (await this.rejouerSansRelire()) await this.rafraichir();
  }

  /**
   * The replay alone, one at a time whatever asks for it; true when it emptied the queue. A new change waits for it,
   * but not for the copy read after it: on a bad Wi-Fi that read can take minutes, and the person's save with it.
   */
  private rejouerSansRelire(): Promise<boolean> {
    if (!this.jeton || this.file.length === 0) return Promise.resolve(false);
    if (!this.rejeuEnCours) {
      this.rejeuEnCours = this.rejouerFile(this.jeton).finally(() => {
        this.rejeuEnCours = null;
      });
    }
    return this.rejeuEnCours;
  }

  private async rejouerFile(jeton: string): Promise<boolean> {
    const partis = new Set<string>();
    const conflits: Conflit[] = [];
    let resteEnFile = false;
    this.attente = null;
    for (const m of [...this.file]) {
      const issue = lireIssueEnvoi(await this.p.reseau.envoyer(jeton, m, false));
      // Signed out meanwhile: the queue stays stored whole under its account; the server knows the operations that
      // already reached it by their ids.
      if (jeton !== this.jeton) return false;
      if (issue.type === 'revoque') {
        this.oublierSession(issue.erreur ?? MESSAGES.revoqueRejeu);
        return false;
      }
      if (issue.type === 'hors-ligne') {
        this.p.publier({ enLigne: false });
        resteEnFile = true;
        break;
      }
      if (issue.type === 'plus-tard') {
        this.attente = issue.message;
        resteEnFile = true;
        break;
      }
      if (issue.type === 'conflit' && estObjet(issue.current) && m.record) {
        conflits.push({ id: String(m.record.id), table: m.table, local: m.record, distant: issue.current, source: 'wifi' });
      } else if (issue.type === 'accepte') {
        this.acceptees.push({ apres: this.demandes, m });
      }
      partis.add(m.op_uuid);
    }
    // Changes queued while the replay ran are still in `this.file`: only what left is taken out.
    await this.stockerFile(this.file.filter((m) => !partis.has(m.op_uuid)));
    if (conflits.length > 0) this.noterConflits(conflits);
    return !resteEnFile && this.file.length === 0;
  }

  /** The periodic step and the "Synchroniser" button. */
  async synchroniser(): Promise<void> {
    if (this.file.length > 0) await this.rejouer();
    else await this.rafraichir();
  }

  deconnecter(message: string = MESSAGES.deconnexion): void {
    const jeton = this.jeton;
    this.oublierSession(message);
    if (jeton) void this.p.reseau.deconnexion(jeton);
  }

  /** What the conflict window needs to settle a refused change from this browser. */
  acces(): AccesCollaborateur {
    return {
      envoyer: async (m, force) => {
        const jeton = this.jeton;
        if (!jeton || !this.auteur) return { ok: false, message: MESSAGES.sansSession };
        const proprietaire = m.record ? this.conflitsDe.get(`${m.table}\u0000${String(m.record.id)}`) : undefined;
        if (proprietaire !== undefined && proprietaire !== this.auteur.id) return { ok: false, message: MESSAGES.conflitAutreCompte };
        const issue = lireIssueEnvoi(await this.p.reseau.envoyer(jeton, m, force));
        if (issue.type === 'accepte') {
          if (m.record) this.conflitsDe.delete(`${m.table}\u0000${String(m.record.id)}`);
          return { ok: true };
        }
        if (issue.type === 'hors-ligne') {
          this.p.publier({ enLigne: false });
          return { ok: false, message: MESSAGES.reseau };
        }
        if (issue.type === 'revoque') {
          const message = issue.erreur ?? MESSAGES.revoqueEnvoi;
          this.oublierSession(message);
          return { ok: false, message };
        }
        if (issue.type === 'plus-tard') return { ok: false, message: MESSAGES.plusTardConflit };
        return { ok: false, message: issue.message };
      },
      lireFileHorsLigne: () => [...this.file],
      ecrireFileHorsLigne: (file) => this.stockerFile(file),
      rechargerInstantane: () => this.rafraichir(),
    };
  }
}
