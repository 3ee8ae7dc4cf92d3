import { BanniereCollaborateur } from '../../collaboration/collaborateur/BanniereCollaborateur';
import { EcranCourant } from '../ecrans/EcranCourant';
import { barres, descripteur } from '../ecrans/descripteurs';
import { BarreContextuelle } from './BarreContextuelle';
import { BarreInferieure } from './BarreInferieure';
import { BarreLaterale } from './BarreLaterale';
import { useShell } from './contexte';
import { DialogueProtection } from './DialogueProtection';
import { EnTete } from './EnTete';
import { sectionsTiroirModules, sectionsTiroirPlus } from './menus';
import { Tiroir } from './Tiroir';

export function Shell() {
  const c = useShell();
  const telephone = c.disposition === 'telephone';
  const laterale = !telephone && !(c.disposition === 'bureau' && c.barreLateraleRepliee);
  return (
    <div className="korval-shell" data-disposition={c.disposition} data-laterale={laterale ? 'oui' : 'non'}>
      {c.formation && (
        <div className="korval-bandeau-formation" role="status">
          <span>Mode formation — Données fictives isolées</span>
          <button type="button" onClick={c.quitterFormation}>
            Revenir au mode opérationnel
          </button>
        </div>
      )}
      {c.liaison && (
        <BanniereCollaborateur
          enLigne={c.enLigne}
          compte={c.compte}
          enAttente={c.liaison.enAttente}
          synchroniser={c.liaison.synchroniser}
          deconnecter={c.liaison.deconnecter}
        />
      )}
      <EnTete />
      <div className="korval-corps">
        {laterale && <BarreLaterale />}
        <main className="korval-principal">
          {telephone && barres(descripteur(c.nav.ecran)).contextuelle && <BarreContextuelle />}
          <EcranCourant />
        </main>
      </div>
      {telephone && <BarreInferieure />}
      {c.nav.tiroirModules && (
        <Tiroir
          id="korval-tiroir-modules"
          testid="drawer-modules"
          libelle="Modules"
          cote="gauche"
          sections={sectionsTiroirModules(c)}
          fermer={c.fermerTiroirs}
        />
      )}
      {c.nav.tiroirPlus && (
        <Tiroir
          id="korval-tiroir-plus"
          testid="drawer-plus"
          libelle="Plus"
          cote="bas"
          sections={sectionsTiroirPlus(c)}
          fermer={c.fermerTiroirs}
        />
      )}
      {c.nav.navigationEnAttente && <DialogueProtection />}
    </div>
  );
}
