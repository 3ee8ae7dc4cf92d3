// Settings of the documents a client receives: deposit and balance schedule, the quote's validity and conditions,
// what the quote lists, payment details and tax. Kept in the organisation profile, saved and journalled with it.
import type { Structure } from '../data/profil/structure';
import { CONDITIONS_PAR_DEFAUT, REGLAGES_CLIENT_DEFAUT, reglagesClient, type ReglagesClient } from '../documents/client/reglages';

interface Props {
  structure: Structure;
  modifier(s: Structure): void;
  enregistrer(): void;
}

type CleTexte = 'acomptePourcent' | 'acompteJoursAvant' | 'soldeJoursAvant' | 'validiteJours' | 'tauxTaxe';
type CleLibre = 'conditions' | 'numerosMobileMoney' | 'compteBancaire' | 'libelleTaxe';

export function SectionDocumentsClient({ structure: s, modifier, enregistrer }: Props) {
  const stocke = (s.documentsClient ?? {}) as Record<string, unknown>;
  const lu = reglagesClient(stocke);
  const changer = (cle: keyof ReglagesClient, valeur: unknown) => modifier({ ...s, documentsClient: { ...stocke, [cle]: valeur } });
  // Numbers keep what is typed until saved (a half-typed "18," stays); every reader clamps and falls back.
  const nombre = (cle: CleTexte) => ({
    inputMode: 'decimal' as const,
    value: typeof stocke[cle] === 'string' ? (stocke[cle] as string) : String(lu[cle]).replace('.', ','),
    onChange: (e: { target: { value: string } }) => changer(cle, e.target.value),
  });
  const libre = (cle: CleLibre) => ({
    value: typeof stocke[cle] === 'string' ? (stocke[cle] as string) : lu[cle],
    onChange: (e: { target: { value: string } }) => changer(cle, e.target.value),
  });
  const case_ = (cle: 'afficherCuisine' | 'afficherMissions') => ({
    checked: lu[cle],
    onChange: (e: { target: { checked: boolean } }) => changer(cle, e.target.checked),
  });
  return (
    <section id="parametres-documents-client" className="korval-parametres-section" aria-labelledby="parametres-titre-documents-client">
      <h3 id="parametres-titre-documents-client" tabIndex={-1}>
        Devis, factures et reçus clients
      </h3>
      <form
        className="korval-parametres-formulaire"
        onSubmit={(e) => {
          e.preventDefault();
          enregistrer();
        }}
      >
        <div className="korval-parametres-grille">
          <label className="korval-parametres-champ">
            <span>Acompte demandé (%)</span>
            <input type="text" data-testid="param-acompte-pourcent" {...nombre('acomptePourcent')} />
          </label>
          <label className="korval-parametres-champ">
            <span>Acompte dû (jours avant l'événement)</span>
            <input type="text" data-testid="param-acompte-jours" {...nombre('acompteJoursAvant')} />
          </label>
        </div>
        <div className="korval-parametres-grille">
          <label className="korval-parametres-champ">
            <span>Solde dû (jours avant l'événement)</span>
            <input type="text" data-testid="param-solde-jours" {...nombre('soldeJoursAvant')} />
          </label>
          <label className="korval-parametres-champ">
            <span>Validité du devis (jours)</span>
            <input type="text" data-testid="param-validite-jours" {...nombre('validiteJours')} />
          </label>
        </div>
        <label className="korval-parametres-champ">
          <span>Conditions du devis (une par ligne)</span>
          <textarea rows={6} data-testid="param-conditions" {...libre('conditions')} />
        </label>
        <div>
          <button
            type="button"
            className="korval-bouton"
            data-testid="param-conditions-defaut"
            disabled={lu.conditions === CONDITIONS_PAR_DEFAUT}
            onClick={() => changer('conditions', CONDITIONS_PAR_DEFAUT)}
          >
            Rétablir les conditions proposées
          </button>
        </div>
        <div className="korval-parametres-champ" role="group" aria-labelledby="param-detail-devis">
          <span id="param-detail-devis">Le devis et la facture détaillent, sans leurs coûts :</span>
          <label className="korval-parametres-case">
            <input type="checkbox" data-testid="param-afficher-cuisine" {...case_('afficherCuisine')} />
            <span>les plats des fiches cuisine de l'événement</span>
          </label>
          <label className="korval-parametres-case">
            <input type="checkbox" data-testid="param-afficher-missions" {...case_('afficherMissions')} />
            <span>les missions de service et de livraison</span>
          </label>
        </div>
        <label className="korval-parametres-champ">
          <span>Numéros marchands Mobile Money (un par ligne)</span>
          <textarea
            rows={3}
            data-testid="param-mobile-money"
            placeholder="MTN Mobile Money : 06 000 00 00"
            {...libre('numerosMobileMoney')}
          />
        </label>
        <label className="korval-parametres-champ">
          <span>Compte bancaire (banque, titulaire, RIB)</span>
          <input type="text" data-testid="param-compte-bancaire" {...libre('compteBancaire')} />
        </label>
        <div className="korval-parametres-grille">
          <label className="korval-parametres-champ">
            <span>Taux de taxe (%, 0 = aucune ligne de taxe)</span>
            <input type="text" data-testid="param-taux-taxe" {...nombre('tauxTaxe')} />
          </label>
          <label className="korval-parametres-champ">
            <span>Nom de la taxe</span>
            <input
              type="text"
              data-testid="param-libelle-taxe"
              placeholder={REGLAGES_CLIENT_DEFAUT.libelleTaxe}
              {...libre('libelleTaxe')}
            />
          </label>
        </div>
        <div>
          <button type="submit" className="korval-bouton-principal" data-testid="btn-sauver-documents-client">
            Enregistrer les réglages des documents clients
          </button>
        </div>
      </form>
    </section>
  );
}
