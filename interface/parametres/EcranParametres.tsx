// Settings screen: the organisation profile (identity and pictures of the A4 documents), the form display
// preferences and the sample records. Every outcome is one sentence in the message line at the top.
import { useRef, useState, type MouseEvent } from 'react';
import { effacerExemples, genererExemples, messageExemplesCrees, messageExemplesSupprimes } from '../data/store/exemples';
import type { Structure } from '../data/profil/structure';
import type { PreferencesAffichage } from './affichageFormulaires';
import { decoderDansLaPage, lireImage } from './image';
import { BlocSauvegarde, type RacineSauvegarde } from './BlocSauvegarde';
import { SectionAffichage } from './SectionAffichage';
import { SectionDocumentsClient } from './SectionDocumentsClient';
import { SectionIdentite } from './SectionIdentite';
import { SectionOrientation } from './SectionOrientation';
import '../documents/documents.css';
import { SectionVisuels } from './SectionVisuels';
import { SectionSauvegardesAuto } from '../exchange/sauvegarde/auto/SectionSauvegardesAuto';
import { MESSAGE_RETOUR_MANUSCRIT, MESSAGE_VISUEL_IMPORTE, messageEchecExemples } from './textes';
import { avecDrapeau, avecVisuel, retourAuManuscrit, type DescriptionVisuel } from './visuels';
import { utilisateurActif } from '../data/journal/journal';
import './parametres.css';

const LIENS_SECTIONS = [
  { cible: 'parametres-identite', titre: 'parametres-titre-identite', libelle: 'Identité' },
  { cible: 'parametres-visuels', titre: 'parametres-titre-visuels', libelle: 'Visuels A4' },
  { cible: 'parametres-documents-client', titre: 'parametres-titre-documents-client', libelle: 'Documents clients' },
  { cible: 'parametres-orientation', titre: 'parametres-titre-orientation', libelle: 'Orientation' },
  { cible: 'parametres-affichage', titre: 'parametres-titre-affichage', libelle: 'Affichage' },
] as const;

function allerASection(e: MouseEvent, cible: string, titre: string): void {
  // Scrolled in place rather than through the address: the page's own address never changes.
  e.preventDefault();
  document.getElementById(cible)?.scrollIntoView({ block: 'start', behavior: 'smooth' });
  document.getElementById(titre)?.focus({ preventScroll: true });
}

export interface ProprietesParametres extends RacineSauvegarde {
  telephone: boolean;
  /** Adopts, stores and journals the profile; resolves to the sentence for the screen's message line. */
  enregistrerStructure(s: Structure, confirmation?: string): Promise<string>;
  /** Form display preferences of this layout and account, and their setter (clamps, applies, remembers). */
  affichage: PreferencesAffichage;
  reglerAffichage(p: Pick<PreferencesAffichage, 'hauteurChampPx' | 'espacementLibellePx'>): void;
}

export function EcranParametres(c: ProprietesParametres) {
  const telephone = c.telephone;
  const [message, setMessage] = useState('');
  const [occupe, setOccupe] = useState(false);
  // Reading a picture takes a moment: the save must start from the profile as it is then, edits included.
  const courante = useRef<Structure>(c.structure);
  courante.current = c.structure;

  const sauver = async (s: Structure, confirmation?: string) => setMessage(await c.enregistrerStructure(s, confirmation));

  const importer = async (v: DescriptionVisuel, fichier: File) => {
    const lu = await lireImage(fichier, decoderDansLaPage);
    if (!lu.ok) {
      setMessage(lu.message);
      return;
    }
    await sauver(avecVisuel(courante.current, v, lu.dataUrl), MESSAGE_VISUEL_IMPORTE);
  };

  const exemples = async (action: 'generer' | 'effacer') => {
    setOccupe(true);
    const utilisateur = utilisateurActif(c.compte.identifiant);
    try {
      const n = action === 'generer' ? await genererExemples(utilisateur) : await effacerExemples(utilisateur);
      setMessage(action === 'generer' ? messageExemplesCrees(n) : messageExemplesSupprimes(n));
    } catch (erreur) {
      setMessage(messageEchecExemples(action, erreur));
    } finally {
      await c.recompter();
      setOccupe(false);
    }
  };

  return (
    <section className="korval-ecran korval-parametres" data-testid="ecran-parametres">
      {!telephone && <h2 className="korval-ecran-titre">Paramètres</h2>}
      {telephone && (
        <nav className="korval-parametres-liens" aria-label="Sections des paramètres">
          {LIENS_SECTIONS.map((l) => (
            <a key={l.cible} href={`#${l.cible}`} onClick={(e) => allerASection(e, l.cible, l.titre)}>
              {l.libelle}
            </a>
          ))}
        </nav>
      )}
      <div className="korval-parametres-message" data-testid="message-parametres" role="status" aria-live="polite">
        {message ? (
          <>
            <span>{message}</span>
            <button type="button" className="korval-bouton" onClick={() => setMessage('')}>
              Fermer
            </button>
          </>
        ) : null}
      </div>
      <SectionIdentite structure={c.structure} modifier={c.modifierStructure} enregistrer={() => void sauver(courante.current)} />
      <SectionVisuels
        structure={c.structure}
        importer={(v, f) => void importer(v, f)}
        cocher={(v, actif) => void sauver(avecDrapeau(courante.current, v, actif))}
        retourManuscrit={() => void sauver(retourAuManuscrit(courante.current), MESSAGE_RETOUR_MANUSCRIT)}
      />
      <SectionDocumentsClient structure={c.structure} modifier={c.modifierStructure} enregistrer={() => void sauver(courante.current)} />
      <SectionOrientation informer={setMessage} />
      <SectionAffichage
        telephone={telephone}
        affichage={c.affichage}
        regler={c.reglerAffichage}
        occupe={occupe}
        generer={() => void exemples('generer')}
        effacer={() => void exemples('effacer')}
        sauvegarde={<BlocSauvegarde c={c} annoncer={setMessage} />}
      />
      <SectionSauvegardesAuto informer={setMessage} />
    </section>
  );
}
