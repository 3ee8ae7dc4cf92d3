// What the working shell brings in one chunk (see chargeurShell.ts).
export { Shell } from './Shell';
export { FenetreConflits } from '../../exchange/conflits/FenetreConflits';
export { prechargerEspaceModule } from '../ecrans/chargeurs';
