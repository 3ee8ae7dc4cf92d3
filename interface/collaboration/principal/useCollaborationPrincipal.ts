// The principal's side of local collaboration, held by the application root: the server switch, the device revocation,
// publication of snapshots and the synchronisation cycle (every 2 s while collaboration runs, and at once after a local change).
//
// Cycles and publications run one after the other on a single chain, so a snapshot built before a cycle applied
// the collaborators' changes can never reach the server after the one built from them. A cycle asked for while
// one is running or waiting is dropped: the next tick runs it.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { lireInvitations, type Invitation } from '../../access/equipe/invitations';
import { adopterChampsComptes, adopterChampsInvitations } from '../../access/equipe/stockage';
import type { EquipeEnService } from '../../access/equipe/contrat';
import { ajouterJournal } from '../../data/journal/journal';
import { TABLES_MODULES } from '../../data/modules/index';
import { enregistrerFiche, supprimerFiches } from '../../data/store/fiches';
import { ecrireMeta, lireMeta } from '../../data/store/base';
import { utilisateurActif } from '../../data/journal/journal';
import {
  arreterServeurCollaboration,
  demarrerServeurCollaboration,
  majSnapshotCollaboration,
  revoquerSessionCollaboration,
  tirerMutationsCollaboration,
  type SessionCollaboration,
} from '../../host/collaboration';
import { dansHoteNatif } from '../../host/detection';
import type { Structure } from '../../data/profil/structure';
import type { EtatCollaboration } from '../etat';
import type { CompteVue } from '../../access/comptes';
import { lireComptesVue } from '../../access/comptes';
import { basculerCollaboration, revoquerAppareil } from './bascule';
import { Synchroniseur } from './cycle';
import { SourceSnapshot } from './snapshot';

export const PERIODE_SYNCHRONISATION_MS = 2000;
/** The last collaborator change stored here and not yet confirmed to the server. */
const CLE_POSITION_TIRAGE = 'collaboration_position_tirage';

/** What the root hands in, and what it takes back (`majEtat` merges into its state). */
export interface EntreesCollaboration {
  /** False in a collaborator's browser and before the boot finished: then nothing runs. */
  enService: boolean;
  collaboration: EtatCollaboration;
  invitations: unknown[];
  comptes: CompteVue[];
  structure: Structure;
  utilisateur: string | undefined;
  majEtat(patch: {
    collaboration?: EtatCollaboration;
    invitations?: unknown[];
    comptes?: CompteVue[];
    comptages?: Record<string, number>;
  }): void;
  recompter(): Promise<void>;
}

/** The team screen's lists and steps, plus the collaboration switch and the devices of the upper panel. */
export interface CollaborationPrincipal extends EquipeEnService {
  collaboration: EtatCollaboration;
  occupe: boolean;
  basculer(): Promise<void>;
  revoquerAppareil(session: SessionCollaboration): Promise<void>;
  /** The record workspace saved, imported or deleted something. */
  changementLocal(): void;
}

const source = new SourceSnapshot();

function mesurer(nom: string, debut: number): void {
  try {
    performance.measure(nom, { start: debut });
  } catch {
    /* timing marks are for the benchmark only */
  }
}

async function mesure<T>(nom: string, travail: () => Promise<T>): Promise<T> {
  const debut = performance.now();
  try {
    return await travail();
  } finally {
    mesurer(nom, debut);
  }
}

export function useCollaborationPrincipal(e: EntreesCollaboration): CollaborationPrincipal {
  const [invitationCourante, setInvitationCourante] = useState<Invitation | null>(null);
  const [message, setMessage] = useState('');
  const [occupe, setOccupe] = useState(false);
  const entrees = useRef(e);
  entrees.current = e;
  const courante = useRef(invitationCourante);
  courante.current = invitationCourante;
  const chaine = useRef<Promise<unknown>>(Promise.resolve());
  // Counts read by the last snapshot: after a cycle applied changes, the dashboard takes them from there rather
  // than reading every table a second time.
  const comptagesPublies = useRef<Record<string, number> | null>(null);
  const cycleDemande = useRef(false);

  const enchainer = useCallback(<T>(travail: () => Promise<T>): Promise<T> => {
    const suite = chaine.current.then(travail, travail);
    chaine.current = suite.catch(() => undefined);
    return suite;
  }, []);

  const construireSnapshot = useCallback(async (complet: boolean) => {
    const debut = performance.now();
    const pret = await source.construire(entrees.current.structure, entrees.current.invitations, complet);
    mesurer('korval-snapshot-construction', debut);
    return pret;
  }, []);

  const envoyerSnapshot = useCallback(async () => {
    let pret = await construireSnapshot(false);
    const debut = performance.now();
    comptagesPublies.current = pret.comptages;
    let r = await majSnapshotCollaboration(pret.json);
    if (r.publicationComplete && !pret.complet) {
      // The server holds nothing of ours any more (restarted): everything, once, and partial ones again after.
      pret = await construireSnapshot(true);
      r = await majSnapshotCollaboration(pret.json);
    }
    mesurer('korval-snapshot-publication', debut);
    if (r.ok) pret.retenir(r.revision);
    else source.oublierPublication();
    return r;
  }, [construireSnapshot]);

  const publierMaintenant = useCallback(async () => {
    if (entrees.current.collaboration.actif) await envoyerSnapshot();
  }, [envoyerSnapshot]);

  const rechargerComptes = useCallback(async () => {
    try {
      entrees.current.majEtat({ comptes: await lireComptesVue() });
    } catch {
      /* the table keeps its last rows */
    }
  }, []);

  const synchroniseur = useMemo(
    () =>
      new Synchroniseur({
        tirer: (confirmeJusqua) => mesure('korval-cycle-tirage', () => tirerMutationsCollaboration(confirmeJusqua)),
        enregistrer: (table, record, utilisateur) => {
          source.republier(table, String(record.id));
          return mesure('korval-cycle-ecriture', () => enregistrerFiche(table, record, utilisateur, false));
        },
        supprimer: (table, ids, utilisateur) => {
          for (const id of ids) source.republier(table, id);
          return supprimerFiches(table, ids, utilisateur);
        },
        adopterComptes: adopterChampsComptes,
        adopterInvitations: adopterChampsInvitations,
        publier: envoyerSnapshot,
        lirePosition: async () => (await lireMeta<string>(CLE_POSITION_TIRAGE)) || undefined,
        noterPosition: (position) => ecrireMeta(CLE_POSITION_TIRAGE, position ?? null),
        tablesModules: TABLES_MODULES,
      }),
    [envoyerSnapshot],
  );

  const synchroniser = useCallback(async () => {
    const pret = () => entrees.current.enService && entrees.current.collaboration.actif && dansHoteNatif();
    if (!pret() || cycleDemande.current) return;
    cycleDemande.current = true;
    await enchainer(async () => {
      if (!pret()) return;
      const debut = performance.now();
      try {
        const issue = await synchroniseur.cycle();
        const patch: Parameters<EntreesCollaboration['majEtat']>[0] = {};
        if (issue.invitations) patch.invitations = issue.invitations;
        // Each pull says whether the disk refuses the phones' changes: the alert goes as soon as it takes them again.
        const { panne_disque: _panne, ...collaboration } = entrees.current.collaboration;
        patch.collaboration = {
          ...collaboration,
          ...(issue.sessions ? { sessions: issue.sessions } : {}),
          ...(issue.revision !== undefined ? { revision: issue.revision } : {}),
          ...(issue.panneDisque ? { panne_disque: issue.panneDisque } : {}),
        };
        // A server stopped meanwhile keeps its stopped state: the pull's figures only update a running one.
        if (!entrees.current.collaboration.actif) delete patch.collaboration;
        entrees.current.majEtat(patch);
        if (issue.comptesMaj) await rechargerComptes();
        if (issue.appliquees > 0) {
          if (comptagesPublies.current) entrees.current.majEtat({ comptages: comptagesPublies.current });
          else await entrees.current.recompter();
        }
        if (issue.ignorees.length > 0) setMessage(issue.ignorees.join(' '));
      } catch {
        // Silent: the next cycle, at most 2 s later, starts over with whatever was left unapplied.
      } finally {
        cycleDemande.current = false;
        mesurer('korval-cycle-echange', debut);
      }
    }).catch(() => undefined);
  }, [synchroniseur, enchainer, rechargerComptes]);

  const actifEtNatif = e.enService && e.collaboration.actif && dansHoteNatif();
  useEffect(() => {
    if (!actifEtNatif) return;
    const minuterie = window.setInterval(() => void synchroniser(), PERIODE_SYNCHRONISATION_MS);
    return () => window.clearInterval(minuterie);
  }, [actifEtNatif, synchroniser]);

  const basculer = useCallback(async () => {
    setOccupe(true);
    try {
      const issue = await enchainer(() =>
        basculerCollaboration({
          natif: dansHoteNatif(),
          etat: entrees.current.collaboration,
          utilisateur: utilisateurActif(entrees.current.utilisateur),
          codeCourant: courante.current?.code ?? null,
          construireSnapshot: () => construireSnapshot(true),
          demarrer: demarrerServeurCollaboration,
          arreter: arreterServeurCollaboration,
          journaliser: ajouterJournal,
        }),
      );
      if (issue.etat) entrees.current.majEtat({ collaboration: issue.etat });
      if (!issue.etat?.actif) source.oublierPublication();
      const lien = issue.lienCourant;
      if (lien) setInvitationCourante((i) => (i ? { ...i, lien_local: lien } : i));
      setMessage(issue.message);
    } finally {
      setOccupe(false);
    }
  }, [construireSnapshot, enchainer]);

  const revoquer = useCallback(async (session: SessionCollaboration) => {
    const r = await revoquerAppareil(
      { utilisateur: utilisateurActif(entrees.current.utilisateur), revoquer: revoquerSessionCollaboration, journaliser: ajouterJournal },
      session,
    );
    if (r.ok) {
      const c = entrees.current.collaboration;
      entrees.current.majEtat({
        collaboration: {
          ...c,
          sessions: c.sessions.filter((s) => !(s && typeof s === 'object' && (s as SessionCollaboration).token === session.token)),
        },
      });
    }
    setMessage(r.message);
  }, []);

  const publier = useCallback(async () => {
    await enchainer(publierMaintenant).catch(() => undefined);
  }, [enchainer, publierMaintenant]);

  const adopterInvitations = useCallback((liste: Invitation[], nouvelle?: Invitation) => {
    entrees.current.majEtat({ invitations: liste });
    if (nouvelle) setInvitationCourante(nouvelle);
  }, []);

  const adresseInvitation = useCallback(() => {
    const c = entrees.current.collaboration;
    return c.actif && c.url_base !== '' ? c.url_base : window.location.origin;
  }, []);

  const invitations = useMemo(() => lireInvitations(e.invitations), [e.invitations]);
  // One object per change, so that what reads it re-renders only then.
  return useMemo(
    () => ({
      collaboration: e.collaboration,
      invitations,
      comptes: e.comptes,
      invitationCourante,
      message,
      occupe,
      afficher: setMessage,
      basculer,
      revoquerAppareil: revoquer,
      publier,
      synchroniser,
      changementLocal: () => void synchroniser(),
      adopterInvitations,
      rechargerComptes,
      adresseInvitation,
    }),
    [
      e.collaboration,
      invitations,
      e.comptes,
      invitationCourante,
      message,
      occupe,
      basculer,
      revoquer,
      publier,
      synchroniser,
      adopterInvitations,
      rechargerComptes,
      adresseInvitation,
    ],
  );
}
