// The record workspace's documents: the remembered orientations of its list and sheet, the module's cell
// alignment settings and alignment mode, the phone tools drawer, the A4 viewer, and every PDF and print action with
// its message. Orientations and alignments are read again each time a module is entered (a fresh workspace).
import { useMemo, useState } from 'react';
import type { Fiche } from '../../data/modele/types';
import { fusionnerStructure } from '../../data/profil/structure';
import { stockageLocal } from '../../kit/stockage';
import type { EspaceModuleProps } from '../types';
import type { Espace } from '../useEspace';
import {
  appliquerChoix,
  ecrireReglagesModule,
  reglagesDuModule,
  reglagesParDefaut,
  type CibleAlignement,
  type Portee,
  type ReglagesAlignement,
} from '../../documents/alignements';
import { descriptionFiche, descriptionListe, descriptionVierge, titreListe, type ContexteDocument } from '../../documents/gabarits';
import type { AlignementCellule, DescriptionDocument, Orientation } from '../../documents/modele';
import { choisirOrientation, lireOrientations } from '../../documents/orientations';
import { exporterFicheVierge, exporterPdf, imprimerDocument, nomFichierDocument } from '../../documents/sorties';

/** What the viewer shows: one record's sheet, or a statement of records under a title. */
export type ContenuVisualiseur = { type: 'fiche'; fiche: Fiche } | { type: 'liste'; fiches: Fiche[]; titre: string };

export function useDocumentsEspace(e: Espace, p: Pick<EspaceModuleProps, 'structure' | 'devise'>) {
  const def = e.def;
  const [orientations, setOrientations] = useState(() => lireOrientations(stockageLocal()));
  const [listeChoisie, setListeChoisie] = useState(false);
  const [reglages, setReglagesEtat] = useState<ReglagesAlignement>(() => reglagesDuModule(stockageLocal(), def.id));
  const [modeAlignement, setModeAlignement] = useState(false);
  const [cible, setCible] = useState<CibleAlignement | null>(null);
  const [portee, setPortee] = useState<Portee>('cellule');
  const [outilsOuverts, setOutilsOuverts] = useState(false);
  const [visualiseur, setVisualiseur] = useState<ContenuVisualiseur | null>(null);
  const [enCours, setEnCours] = useState(false);

  const structure = useMemo(() => fusionnerStructure(p.structure), [p.structure]);
  const devise = p.devise || structure.devise;
  const contexte = (orientation: Orientation): ContexteDocument => ({ def, structure, devise, orientation, reglages });

  const descriptionFicheCourante = (f: Fiche, o = orientations.fiche) => descriptionFiche(contexte(o), f);
  const descriptionListeCourante = (fiches: readonly Fiche[], titre: string, o = orientations.liste) =>
    descriptionListe(contexte(o), fiches, titre);

  const choisir = (type: 'liste' | 'fiche', o: Orientation) => {
    setOrientations(choisirOrientation(stockageLocal(), type, o));
    if (type === 'liste') setListeChoisie(true);
  };

  const reglerAlignements = (r: ReglagesAlignement) => {
    setReglagesEtat(r);
    ecrireReglagesModule(stockageLocal(), def.id, r);
  };

  /** One run at a time: a second click while a document is being made does nothing. */
  const executer = async (action: () => Promise<{ message: string }>) => {
    if (enCours) return;
    setEnCours(true);
    try {
      e.setMessage((await action()).message);
    } finally {
      setEnCours(false);
    }
  };

  const exporter = (d: DescriptionDocument, ouvrirApres = false) =>
    executer(() => exporterPdf(d, nomFichierDocument(def.id, d.orientation ?? 'portrait'), ouvrirApres));
  const imprimer = (d: DescriptionDocument) => executer(() => imprimerDocument(d));

  /** The selected records that are visible, in visible order. */
  const selectionVisible = () => {
    const choisis = new Set(e.selection);
    return e.visibles.filter((f) => choisis.has(f.id));
  };

  const description = (c: ContenuVisualiseur): DescriptionDocument =>
    c.type === 'fiche' ? descriptionFicheCourante(c.fiche) : descriptionListeCourante(c.fiches, c.titre);

  return {
    orientations,
    reglages,
    modeAlignement,
    cible,
    portee,
    outilsOuverts,
    visualiseur,
    enCours,
    structure,
    devise,
    setOutilsOuverts,
    setPortee,
    choisirOrientation: choisir,
    description,
    basculerAlignement() {
      setOutilsOuverts(false);
      if (modeAlignement) return setModeAlignement(false);
      setModeAlignement(true);
      const premiere = e.visibles[0];
      if (!cible && premiere && def.colonnes[0] !== undefined) {
        setCible({ idLigne: premiere.id, cle: def.colonnes[0] });
        setPortee('cellule');
      }
    },
    /** A click (in alignment mode) or a double click (which turns the mode on) on a cell or a heading. */
    selectionnerCellule(c: CibleAlignement, activer: boolean) {
      if (!modeAlignement && !activer) return;
      setModeAlignement(true);
      setCible(c);
      setPortee(c.idLigne === '__header__' ? 'colonne' : 'cellule');
    },
    choisirAlignement(choix: AlignementCellule) {
      reglerAlignements(appliquerChoix(reglages, cible, portee, choix));
    },
    reinitialiserAlignements() {
      reglerAlignements(reglagesParDefaut());
    },
    ouvrirApercuListe() {
      setOutilsOuverts(false);
      if (e.visibles.length === 0) return;
      setVisualiseur({ type: 'liste', fiches: [...e.visibles], titre: titreListe(def, 'apercu') });
    },
    ouvrirApercuFiche(f: Fiche) {
      e.setMenuLigne(null);
      setVisualiseur({ type: 'fiche', fiche: f });
    },
    fermerVisualiseur: () => setVisualiseur(null),
    exporterSelection() {
      void exporter(descriptionListeCourante(selectionVisible(), titreListe(def, 'selection')));
    },
    ficheVierge() {
      setOutilsOuverts(false);
      // A list orientation chosen during this visit wins over the remembered one for blank forms.
      const o = listeChoisie ? orientations.liste : orientations.vierge;
      void executer(() => exporterFicheVierge(descriptionVierge(contexte(o)), def.id));
    },
    exporterFiche: (f: Fiche, ouvrirApres = false) => exporter(descriptionFicheCourante(f), ouvrirApres),
    imprimerFiche(f: Fiche) {
      e.setMenuLigne(null);
      return imprimer(descriptionFicheCourante(f));
    },
    exporterContenu: (c: ContenuVisualiseur, ouvrirApres = false) => exporter(description(c), ouvrirApres),
    imprimerContenu: (c: ContenuVisualiseur) => imprimer(description(c)),
  };
}

export type DocumentsEspace = ReturnType<typeof useDocumentsEspace>;
