// Identity form: every keystroke changes the profile in memory (the dashboard follows at once); only the button,
// or one of the visual controls, stores it.
import { ChoixPays } from '../kit/pays/ChoixPays';
import { avecPays, paysDeStructure, type Structure } from '../data/profil/structure';

type ChampTexte = 'nomOrganisme' | 'villeSignature' | 'signataireFonction' | 'signataireNom' | 'mentionsDroite' | 'assistanceWhatsApp';

interface Props {
  structure: Structure;
  modifier(s: Structure): void;
  enregistrer(): void;
}

/** A profile restored from elsewhere may carry anything in a field; the form only ever shows text. */
function texte(v: unknown): string {
  return typeof v === 'string' ? v : '';
}

export function SectionIdentite({ structure: s, modifier, enregistrer }: Props) {
  const champ = (cle: ChampTexte) => ({
    value: texte(s[cle]),
    onChange: (e: { target: { value: string } }) => modifier({ ...s, [cle]: e.target.value }),
  });
  return (
    <section id="parametres-identite" className="korval-parametres-section" aria-labelledby="parametres-titre-identite">
      <h3 id="parametres-titre-identite" tabIndex={-1}>
        Identité de votre entreprise et documents A4
      </h3>
      <form
        className="korval-parametres-formulaire"
        onSubmit={(e) => {
          e.preventDefault();
          enregistrer();
        }}
      >
        <label className="korval-parametres-champ">
          <span>Entreprise *</span>
          <input type="text" data-testid="param-nom-org" {...champ('nomOrganisme')} />
        </label>
        <label className="korval-parametres-champ">
          <span>Pays &amp; devise</span>
          <ChoixPays testId="param-pays" code={paysDeStructure(s).code} onChange={(code) => modifier(avecPays(s, code))} />
        </label>
        <div className="korval-parametres-grille">
          <label className="korval-parametres-champ">
            <span>Ville signature</span>
            <input type="text" data-testid="param-ville" {...champ('villeSignature')} />
          </label>
          <label className="korval-parametres-champ">
            <span>Fonction</span>
            <input type="text" data-testid="param-fonction" {...champ('signataireFonction')} />
          </label>
          <label className="korval-parametres-champ">
            <span>Signataire</span>
            <input type="text" data-testid="param-signataire" {...champ('signataireNom')} />
          </label>
        </div>
        <label className="korval-parametres-champ">
          <span>Mentions en-tête A4</span>
          <textarea rows={3} data-testid="param-mentions" {...champ('mentionsDroite')} />
        </label>
        <label className="korval-parametres-champ">
          <span>Contact d'assistance WhatsApp (aide, à propos, titres de formation)</span>
          <input
            type="tel"
            inputMode="tel"
            data-testid="param-assistance"
            placeholder="Aucun : rien n'est affiché"
            {...champ('assistanceWhatsApp')}
          />
        </label>
        <div>
          <button type="submit" className="korval-bouton-principal" data-testid="btn-sauver-structure">
            Enregistrer l'identité
          </button>
        </div>
      </form>
    </section>
  );
}
