import { createRoot } from 'react-dom/client';
import { Racine } from './frame/Racine';
import './frame/styles/base.css';
import './frame/styles/shell.css';
import './frame/styles/accueil.css';

createRoot(document.getElementById('root')!).render(<Racine />);
