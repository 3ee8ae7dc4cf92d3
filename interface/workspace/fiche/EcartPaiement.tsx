// On an event's sheet: the paid amount typed by hand no longer matches the validated receipts linked to the event.
// The typed amount stays until the owner aligns it; saving the event again goes through the ordinary save path.
import { afficherMontant } from '../../data/formats/montants';
import type { Fiche, Valeurs } from '../../data/modele/types';
import { ecartPaiement, TABLE_CAISSE, TABLE_EVENEMENTS } from '../../data/store/paiements';
import { ficheAEnregistrer } from '../formulaire/saisie';
import type { Espace } from '../useEspace';

export function EcartPaiement({ e, fiche, devise }: { e: Espace; fiche: Fiche; devise: string }) {
  if (e.def.table !== TABLE_EVENEMENTS) return null;
  const ecart = ecartPaiement(fiche, e.referencees[TABLE_CAISSE] ?? []);
  if (!ecart) return null;
  const aligner = async () => {
    const valeurs: Valeurs = {};
    for (const c of e.def.champs) valeurs[c.cle] = fiche[c.cle] ?? '';
    valeurs.montant_verse = ecart.recus;
    const version = typeof fiche.version_enregistrement === 'number' ? fiche.version_enregistrement : undefined;
    const r = await e.source.enregistrer(e.def.table, ficheAEnregistrer(e.def, valeurs, fiche.id), version);
    e.setMessage(r.ok ? 'Acompte aligné sur les encaissements validés.' : r.message || 'Enregistrement non appliqué.');
    await e.charger();
  };
  return (
    <div className="korval-message korval-ecart-paiement" data-testid="ecart-paiement" role="note">
      <span>
        {`Acompte saisi : ${afficherMontant(ecart.saisi, devise)} ; encaissements validés rattachés : ${afficherMontant(ecart.recus, devise)}. `}
        Le montant saisi est conservé tant que vous ne l'alignez pas.
      </span>
      {e.droits.peutEcrire && (
        <button type="button" data-testid="aligner-paiement" onClick={() => void aligner()}>
          Aligner sur les encaissements
        </button>
      )}
    </div>
  );
}
