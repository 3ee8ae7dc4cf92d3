import { createRoot } from 'react-dom/client';
import { Racine } from './frame/Racine';
import './frame/styles/base.css';

createRoot(document.getElementById('root')!).render(<Racine />);
