import { useState } from 'react';
import { Icone } from '../kit/icone/Icone';
import { PRODUIT } from '../data/produit';
import { contactAssistance, type Structure } from '../data/profil/structure';
import type { DefinitionModule } from '../data/modele/types';
import { CARTES_PRISE_EN_MAIN, carteModule } from './contenu';
import { TexteRiche } from './Texte';
import './aide.css';

const PRISE_EN_MAIN = 'prise-en-main';

export interface ProprietesAide {
  modules: readonly DefinitionModule[];
  ouvrirModule(moduleId: string): void;
  ouvrirFormation(): void;
  structure: Pick<Structure, 'assistanceWhatsApp'>;
}

export function EcranAide(c: ProprietesAide) {
  const [onglet, setOnglet] = useState(PRISE_EN_MAIN);
  const module = c.modules.find((m) => m.id === onglet);
  const carte = module ? carteModule(module) : null;
  const assistance = contactAssistance(c.structure);

  return (
    <section className="korval-ecran korval-aide" data-testid="ecran-aide">
      <div className="korval-aide-entete">
        <div>
          <h2 className="korval-ecran-titre">{`Aide interactive hors ligne — ${PRODUIT.nom}`}</h2>
          <p className="korval-aide-sous-titre">
            Guide pas-à-pas disponible sans Internet
            {assistance && (
              <>
                {' · Assistance WhatsApp : '}
                <b data-testid="assistance-aide">{assistance}</b>
              </>
            )}
          </p>
        </div>
        <button type="button" className="korval-bouton-principal" onClick={c.ouvrirFormation}>
          <Icone nom="formation" />
          <span>Ouvrir la Formation</span>
        </button>
      </div>

      <div className="korval-aide-onglets" role="tablist" aria-label="Rubriques de l'aide">
        {[
          { id: PRISE_EN_MAIN, icone: 'info', libelle: 'Prise en main' },
          ...c.modules.map((m) => ({ id: m.id, icone: m.icone, libelle: m.nomCourt ?? m.nom })),
        ].map((o) => (
          <button
            key={o.id}
            type="button"
            role="tab"
            aria-selected={onglet === o.id}
            className="korval-aide-onglet"
            data-testid={`onglet-aide-${o.id}`}
            onClick={() => setOnglet(o.id)}
          >
            {o.id !== PRISE_EN_MAIN && <Icone nom={o.icone} />}
            <span>{o.libelle}</span>
          </button>
        ))}
      </div>

      <div role="tabpanel" className="korval-aide-panneau">
        {!module &&
          CARTES_PRISE_EN_MAIN.map((k, i) => (
            <article key={k.titre} className="korval-aide-carte">
              <h3>
                {i + 1}. {k.titre}
              </h3>
              <p>
                <TexteRiche texte={k.corps} />
              </p>
            </article>
          ))}
        {module && carte && (
          <article className="korval-aide-carte" data-testid={`aide-${module.id}`}>
            <h3>{carte.titre}</h3>
            <p>
              <TexteRiche texte={carte.objet} />
            </p>
            <ol>
              {carte.etapes.map((e, i) => (
                <li key={i}>
                  <TexteRiche texte={e} />
                </li>
              ))}
            </ol>
            <button type="button" className="korval-bouton-principal" onClick={() => c.ouvrirModule(module.id)}>
              <Icone nom={module.icone} />
              <span>{carte.bouton}</span>
            </button>
          </article>
        )}
      </div>
    </section>
  );
}
