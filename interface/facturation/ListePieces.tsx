// The invoices and credit notes of a year, as issued, with their CSV for the accountant: on the owner's device from
// its register, on a staff device from the copy it received (every role may read and export them).
import { useMemo, useState } from 'react';
import { afficherMontant } from '../data/formats/montants';
import type { Structure } from '../data/profil/structure';
import { encoderBase64 } from '../host/base64';
import { enregistrerFichier } from '../host/enregistrement';
import { TYPE_CSV } from '../workspace/csv/csv';
import { documentPiece } from './ActionsEvenement';
import { ApercuClient, type DocumentClient } from './ApercuClient';
import { csvPieces, nomFichierPieces, piecesDeLAnnee } from './csvPieces';
import type { SourcePieces } from './sourcePieces';
import { usePieces } from './usePieces';

interface Props {
  source: SourcePieces;
  structure: Structure;
  setMessage(m: string): void;
}

export function ListePieces({ source, structure, setMessage }: Props) {
  const pieces = usePieces(source);
  const [annee, setAnnee] = useState(() => new Date().getFullYear());
  const [apercu, setApercu] = useState<DocumentClient | null>(null);

  const annees = useMemo(() => {
    const a = new Set([new Date().getFullYear(), ...(pieces ?? []).map((p) => p.annee)]);
    return [...a].sort((x, y) => y - x);
  }, [pieces]);
  const liste = useMemo(() => piecesDeLAnnee(pieces ?? [], annee), [pieces, annee]);
  const annulees = new Set(liste.filter((p) => p.genre === 'avoir').map((p) => p.factureReference));

  const exporter = async () => {
    const octets = new TextEncoder().encode(csvPieces(liste));
    const r = await enregistrerFichier(nomFichierPieces(annee), TYPE_CSV, encoderBase64(octets), false);
    setMessage(r.ok ? `${liste.length} pièce(s) exportée(s) en CSV. ${r.message}` : r.message);
  };

  return (
    <section className="korval-dossier-pieces" data-testid="liste-pieces" aria-labelledby="titre-liste-pieces">
      <h3 className="korval-dossier-titre" id="titre-liste-pieces">
        Factures et avoirs
      </h3>
      <div className="korval-dossier-actions">
        <label>
          Année{' '}
          <select data-testid="pieces-annee" value={annee} onChange={(e) => setAnnee(Number(e.target.value))}>
            {annees.map((a) => (
              <option key={a} value={a}>
                {a}
              </option>
            ))}
          </select>
        </label>
        <button
          type="button"
          className="korval-bouton"
          data-testid="pieces-csv"
          disabled={liste.length === 0}
          onClick={() => void exporter()}
        >
          Exporter CSV ({liste.length})
        </button>
      </div>
      {pieces === null ? null : liste.length === 0 ? (
        <p className="korval-vide">Aucune facture ni aucun avoir émis en {annee}.</p>
      ) : (
        <div className="korval-table-cadre">
          <table className="korval-table">
            <thead>
              <tr>
                <th>Numéro</th>
                <th>Date</th>
                <th>Client</th>
                <th>Événement</th>
                <th className="korval-align-droite">Total</th>
                <th className="korval-align-droite">Solde à l'émission</th>
                <th>État</th>
              </tr>
            </thead>
            <tbody>
              {liste.map((p) => (
                <tr key={p.numero}>
                  <td>
                    <button type="button" className="korval-lien" onClick={() => setApercu(documentPiece(p, structure))}>
                      {p.numero}
                    </button>
                  </td>
                  <td>{p.dateEmission}</td>
                  <td>{p.evenement.client}</td>
                  <td>{p.evenement.numero}</td>
                  <td className="korval-align-droite">
                    {afficherMontant(p.genre === 'avoir' ? -p.chiffrage.total : p.chiffrage.total, p.devise)}
                  </td>
                  <td className="korval-align-droite">{p.genre === 'avoir' ? '' : afficherMontant(p.solde, p.devise)}</td>
                  <td>
                    {p.genre === 'avoir' ? `Annule ${p.factureReference ?? ''}` : annulees.has(p.numero) ? 'Annulée par avoir' : 'Émise'}
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}
      {apercu && <ApercuClient doc={apercu} fermer={() => setApercu(null)} setMessage={setMessage} />}
    </section>
  );
}
