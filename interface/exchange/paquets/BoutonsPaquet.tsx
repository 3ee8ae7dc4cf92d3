// The synchronisation package controls, self-contained so any screen can carry them (their place is the team
// screen, for an account that may manage the team on the principal device).
//
// Props:
// - `utilisateur`: the signed-in identifier, written in the journal when imported tombstones delete records;
// - `annoncer(message)`: shows the outcome sentence in the hosting screen's message line;
// - `ajouterConflits(conflits)`: appends the conflicts an import raised to the root's queue (the window opens);
// - `donneesModifiees()`: lets the root refresh the per-module counts after an import.
import { useState } from 'react';
import { Icone } from '../../kit/icone/Icone';
import type { Conflit } from '../conflits/types';
import { exporterPaquet, importerPaquet } from './actions';
import { MESSAGE_PAQUET_INVALIDE } from './paquet';
import { refusTailleFichier } from '../tailleFichier';
import './paquets.css';

export interface ProprietesBoutonsPaquet {
  utilisateur: string;
  annoncer(message: string): void;
  ajouterConflits(conflits: readonly Conflit[]): void;
  donneesModifiees(): void | Promise<void>;
}

export function BoutonsPaquet({ utilisateur, annoncer, ajouterConflits, donneesModifiees }: ProprietesBoutonsPaquet) {
  const [occupe, setOccupe] = useState(false);

  const exporter = async () => {
    setOccupe(true);
    try {
      annoncer(await exporterPaquet());
    } finally {
      setOccupe(false);
    }
  };

  const importer = async (fichier: File) => {
    // The size is known without reading a byte: a file too large for a package is never read.
    const refus = refusTailleFichier(fichier.size, 'paquet');
    if (refus) return annoncer(refus);
    setOccupe(true);
    try {
      let texte: string;
      try {
        texte = await fichier.text();
      } catch {
        annoncer(MESSAGE_PAQUET_INVALIDE);
        return;
      }
      const r = await importerPaquet(texte, utilisateur);
      await donneesModifiees();
      if (r.conflits.length > 0) ajouterConflits(r.conflits);
      annoncer(r.message);
    } finally {
      setOccupe(false);
    }
  };

  return (
    <div className="korval-paquets" data-testid="boutons-paquet-sync">
      <button
        type="button"
        className="korval-bouton"
        data-testid="btn-exporter-paquet-sync"
        disabled={occupe}
        onClick={() => void exporter()}
      >
        <Icone nom="exporter" />
        <span>Exporter paquet sync (.json)</span>
      </button>
      {/* The input stays in the tab order (visually hidden, not display:none) so the keyboard reaches the picker. */}
      <label className="korval-bouton korval-paquets-import" data-testid="label-importer-paquet-sync" aria-disabled={occupe}>
        <Icone nom="importer" />
        <span>Importer paquet sync (.json)</span>
        <input
          type="file"
          accept="application/json"
          className="korval-paquets-entree"
          data-testid="input-importer-paquet-sync"
          disabled={occupe}
          onChange={(e) => {
            const fichier = e.target.files?.[0];
            e.target.value = '';
            if (fichier) void importer(fichier);
          }}
        />
      </label>
    </div>
  );
}
