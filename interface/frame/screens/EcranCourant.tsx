import { EcranJournal } from '../../data/journal/EcranJournal';
import { useShell } from '../shell/contexte';
import { Accueil } from './Accueil';
import { EcranProvisoire } from './EcranProvisoire';

export function EcranCourant() {
  const c = useShell();
  switch (c.nav.ecran) {
    case 'accueil':
      return <Accueil />;
    case 'journal':
      return <EcranJournal entrees={c.journal} />;
    default:
      return <EcranProvisoire ecran={c.nav.ecran} />;
  }
}
