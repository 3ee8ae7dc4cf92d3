// Working state of the record workspace: the loaded records, the list context, the current view, the selection,
// the information line and the modal layers. Actions check rights when they start, whatever the buttons show.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { droitsDuRole } from '../access/droits';
import type { DefinitionModule, Fiche } from '../data/modele/types';
import { REFUS_CREATION, REFUS_MODIFICATION, REFUS_SUPPRESSION } from './droits';
import { valeursDuplication } from './fiche/duplication';
import { useFormulaire } from './formulaire/useFormulaire';
import { champStatut, filtrerStatut, origineRecherche, preparerTextesPeuAPeu } from './liste/recherche';
import { useRecherche } from './liste/useRecherche';
import { evaluerIndicateurs, evaluerIndicateursParRangs } from '../data/modele/indicateurs';
import { enAlerte, filtreAlerte } from './liste/alerte';
import { trierFiches, type EtatTri } from './liste/tri';
import { ecrireMemoire, lireMemoire, prendreFicheDemandee } from './memoire';
import type { EspaceModuleProps, VueEspace } from './types';
import { useSource } from './useSource';
import { TABLE_CAISSE, TABLE_EVENEMENTS } from '../data/store/paiements';

/** Other tables a module's sheet reads: an event's sheet compares its paid amount with its receipts. */
const tablesLiees = (def: DefinitionModule): string[] => (def.table === TABLE_EVENEMENTS ? [TABLE_CAISSE] : []);

export interface CibleSuppression {
  ids: string[];
  /** Bold part of the confirmation sentence. */
  texte: string;
}

export function useEspace(p: EspaceModuleProps) {
  const def = p.definition;
  const droits = useMemo(() => droitsDuRole(p.role), [p.role]);
  const source = useSource(p);
  const formulaire = useFormulaire(def, p.formation);

  const [fiches, setFiches] = useState<readonly Fiche[]>([]);
  const [referencees, setReferencees] = useState<Record<string, readonly Fiche[]>>({});
  const [chargement, setChargement] = useState(true);
  const memoire = lireMemoire(def);
  const [recherche, setRecherche] = useState(memoire.recherche);
  const [filtre, setFiltre] = useState(memoire.filtre);
  const [tri, setTri] = useState<EtatTri>({ colonne: memoire.triColonne, sens: memoire.triSens });
  const [vue, setVue] = useState<VueEspace>('liste');
  const [idFiche, setIdFiche] = useState<string | null>(null);
  const [selection, setSelection] = useState<string[]>([]);
  const [message, setMessage] = useState('');
  const [suppression, setSuppression] = useState<CibleSuppression | null>(null);
  const [menuLigne, setMenuLigne] = useState<Fiche | null>(null);
  const [protection, setProtection] = useState(false);
  const [creationRapide, setCreationRapide] = useState<string | null>(null);
  const defilementAttendu = useRef<number | null>(null);
  const generation = useRef(0);
  const vueCourante = useRef(vue);
  vueCourante.current = vue;

  const charger = useCallback(async () => {
    const g = ++generation.current;
    setChargement(true);
    const tables = [
      ...new Set([...def.champs.filter((c) => c.type === 'reference' && c.reference).map((c) => c.reference!), ...tablesLiees(def)]),
    ];
    // The list only reads: it takes the source's kept records when it has them, and what was derived from them
    // before (order, search texts, figures) still holds.
    const lire = (t: string) => (source.lireConsultation ? source.lireConsultation(t) : source.lire(t));
    const [principales, ...autres] = await Promise.all([def.table, ...tables].map((t) => lire(t).catch((): readonly Fiche[] => [])));
    if (g !== generation.current) return;
    setFiches(principales);
    setReferencees(Object.fromEntries(tables.map((t, i) => [t, autres[i]])));
    setChargement(false);
    const demandee = prendreFicheDemandee(def.id);
    if (demandee !== undefined && principales.some((f) => f.id === demandee)) {
      setIdFiche(demandee);
      setVue('fiche');
    }
  }, [def, source]);

  // The workspace is mounted afresh for each module and mode (see EspaceModule); leaving remembers the scroll.
  useEffect(() => {
    defilementAttendu.current = lireMemoire(def).defilement;
    return () => {
      if (vueCourante.current === 'liste') ecrireMemoire(def.id, { defilement: window.scrollY }, def);
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  useEffect(() => {
    void charger();
  }, [charger]);

  useEffect(() => {
    ecrireMemoire(def.id, { recherche, filtre, triColonne: tri.colonne, triSens: tri.sens }, def);
  }, [def, recherche, filtre, tri]);

  // Back on the list: return to where the user was, without animation, once the rows are there.
  useEffect(() => {
    if (vue !== 'liste' || chargement || defilementAttendu.current === null) return;
    const y = defilementAttendu.current;
    defilementAttendu.current = null;
    window.scrollTo({ top: y, behavior: 'instant' as ScrollBehavior });
  }, [vue, chargement]);

  const statut = champStatut(def);
  const triees = useMemo(() => trierFiches(fiches, def.champs, tri), [fiches, def.champs, tri]);
  const parStatut = useMemo(
    () => filtrerStatut(triees, statut?.cle, filtre, filtreAlerte(def, filtre) ? (f) => enAlerte(def, f) : undefined),
    [def, triees, statut, filtre],
  );
  // Normalising every record for the search costs half a second on 100 000 records read afresh: done between frames
  // once the list shows, rather than before it or on the first keystroke. Kept records keep their texts.
  useEffect(() => preparerTextesPeuAPeu(parStatut), [parStatut]);
  const { visibles, lignes, enCours: rechercheEnCours } = useRecherche(parStatut, recherche);
  // Figures over the visible list: a search's are summed from the terms kept with the list it searched.
  const indicateurs = useMemo(() => {
    const origine = origineRecherche(visibles);
    return origine ? evaluerIndicateursParRangs(def, origine.liste, origine.rangs) : evaluerIndicateurs(def, visibles);
  }, [def, visibles]);
  const ficheOuverte = idFiche === null ? null : (fiches.find((f) => f.id === idFiche) ?? null);

  const memoriserDefilement = () => {
    ecrireMemoire(def.id, { defilement: window.scrollY }, def);
    defilementAttendu.current = window.scrollY;
  };

  const ouvrirFiche = (f: Fiche) => {
    memoriserDefilement();
    setMenuLigne(null);
    setIdFiche(f.id);
    setVue('fiche');
  };

  const nouvelle = () => {
    if (!droits.peutEcrire) return setMessage(REFUS_CREATION);
    if (vue === 'liste') memoriserDefilement();
    formulaire.ouvrirCreation(undefined);
    setVue('formulaire');
  };

  /** Opens the form of a new record made from `f`; nothing is stored until the user saves. */
  const dupliquer = (f: Fiche) => {
    setMenuLigne(null);
    if (!droits.peutEcrire) return setMessage(REFUS_CREATION);
    if (vue === 'liste') memoriserDefilement();
    formulaire.ouvrirCreation(valeursDuplication(def, f));
    setVue('formulaire');
  };

  const modifier = (f: Fiche) => {
    setMenuLigne(null);
    if (!droits.peutEcrire) return setMessage(REFUS_MODIFICATION);
    if (vue === 'liste') memoriserDefilement();
    formulaire.ouvrirEdition(f);
    setVue('formulaire');
  };

  const retourListe = () => {
    setProtection(false);
    formulaire.setDirty(false);
    setIdFiche(null);
    setVue('liste');
  };

  /** Leaving the form with unsaved input asks first. */
  const quitterVue = () => {
    if (vue === 'formulaire' && formulaire.dirty) setProtection(true);
    else retourListe();
  };

  const demanderSuppression = (cible: CibleSuppression) => {
    setMenuLigne(null);
    if (!droits.peutSupprimer) return setMessage(REFUS_SUPPRESSION);
    setSuppression(cible);
  };

  const confirmerSuppression = async () => {
    const cible = suppression;
    setSuppression(null);
    if (!cible || !droits.peutSupprimer) return;
    const r = await source.supprimer(def.table, cible.ids);
    const partis = new Set(r.supprimes);
    setSelection((s) => s.filter((id) => !partis.has(id)));
    if (idFiche !== null && partis.has(idFiche)) retourListe();
    if (r.ok) setMessage(`${r.supprimes.length} élément(s) supprimé(s) définitivement.`);
    else setMessage(r.message || "Suppression refusée par l'appareil maître.");
    await charger();
    if (r.supprimes.length > 0) p.onDonneesModifiees?.();
  };

  return {
    def,
    droits,
    source,
    formulaire,
    fiches,
    referencees,
    chargement,
    recherche,
    setRecherche,
    filtre,
    setFiltre,
    statut,
    tri,
    setTri,
    vue,
    visibles,
    lignes,
    rechercheEnCours,
    indicateurs,
    ficheOuverte,
    selection,
    setSelection,
    message,
    setMessage,
    suppression,
    setSuppression,
    menuLigne,
    setMenuLigne,
    protection,
    setProtection,
    creationRapide,
    setCreationRapide,
    charger,
    ouvrirFiche,
    nouvelle,
    dupliquer,
    modifier,
    retourListe,
    quitterVue,
    demanderSuppression,
    confirmerSuppression,
  };
}

export type Espace = ReturnType<typeof useEspace>;
