// The encrypted backup's two buttons and its window. The window's open state belongs to the root, so the global
// back action closes it like any other dialog; which mode and which file it holds stay here.
import { useRef, useState } from 'react';
import { ModalSauvegarde, type ModeSauvegarde } from '../exchange/sauvegarde/ModalSauvegarde';
import { ChoixRestauration } from '../exchange/sauvegarde/auto/ChoixRestauration';
import { hotePermetSauvegardesAuto } from '../host/sauvegardesAuto';
import { refusTailleFichier } from '../exchange/tailleFichier';
import { sourceFichier, type SourceSauvegarde } from '../exchange/sauvegarde/source';
import type { ResultatRestauration } from '../exchange/sauvegarde/restauration';
import { Icone } from '../kit/icone/Icone';
import { fusionnerStructure, type Structure } from '../data/profil/structure';
import { utilisateurActif } from '../data/journal/journal';

/** What the backup block needs from the root. */
export interface RacineSauvegarde {
  compte: { identifiant: string };
  structure: Structure;
  modifierStructure(s: Structure): void;
  recompter(): Promise<void>;
  /** The backup pass-phrase window: open state kept by the root so that back closes it. */
  sauvegardeOuverte: boolean;
  basculerSauvegarde(ouverte: boolean): void;
}

export function BlocSauvegarde({ c, annoncer }: { c: RacineSauvegarde; annoncer(message: string): void }) {
  const [mode, setMode] = useState<ModeSauvegarde>('export');
  const [fichier, setFichier] = useState<SourceSauvegarde | null>(null);
  const [refusFichier, setRefusFichier] = useState('');
  // Where automatic backups are made, restoring starts from their list; elsewhere straight from a file.
  const [choix, setChoix] = useState(false);
  const entree = useRef<HTMLInputElement>(null);

  const ouvrir = (m: ModeSauvegarde, source: SourceSauvegarde | null = null, refus = '') => {
    setChoix(false);
    setMode(m);
    setFichier(source);
    setRefusFichier(refus);
    c.basculerSauvegarde(true);
  };

  // The size is known without reading a byte: a file too large for a backup is never read. The others are read a
  // piece at a time once the phrase is given.
  const choisirFichier = (f: File) => {
    const refus = refusTailleFichier(f.size, 'sauvegarde');
    ouvrir('restauration', refus ? null : sourceFichier(f), refus ?? '');
  };

  const surIssue = async (message: string, r?: ResultatRestauration) => {
    c.basculerSauvegarde(false);
    if (r?.structure) c.modifierStructure(fusionnerStructure(r.structure));
    if (r) await c.recompter();
    annoncer(message);
  };

  return (
    <div className="korval-parametres-actions" data-testid="bloc-sauvegarde">
      <button type="button" className="korval-bouton" data-testid="btn-exporter-sauvegarde" onClick={() => ouvrir('export')}>
        <Icone nom="cadenas" />
        <span>Exporter sauvegarde AES-256-GCM</span>
      </button>
      <button
        type="button"
        className="korval-bouton"
        data-testid="btn-restaurer-sauvegarde"
        onClick={() => (hotePermetSauvegardesAuto() ? setChoix(true) : entree.current?.click())}
      >
        <Icone nom="importer" />
        <span>Restaurer sauvegarde</span>
      </button>
      <input
        ref={entree}
        type="file"
        accept="application/json,.json"
        hidden
        tabIndex={-1}
        aria-label="Restaurer sauvegarde"
        data-testid="input-restaurer-sauvegarde"
        onChange={(e) => {
          const choisi = e.target.files?.[0];
          e.target.value = '';
          if (choisi) choisirFichier(choisi);
        }}
      />
      {choix && (
        <ChoixRestauration
          fermer={() => setChoix(false)}
          choisirFichier={() => entree.current?.click()}
          ouvrir={(source, refus) => ouvrir('restauration', source, refus)}
        />
      )}
      {c.sauvegardeOuverte && (
        <ModalSauvegarde
          mode={mode}
          fichier={fichier}
          refusFichier={refusFichier}
          structure={c.structure}
          utilisateur={utilisateurActif(c.compte.identifiant)}
          fermer={() => c.basculerSauvegarde(false)}
          surIssue={(m, r) => void surIssue(m, r)}
        />
      )}
    </div>
  );
}
