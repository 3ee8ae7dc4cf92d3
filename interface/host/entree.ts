// The page's first script, before the interface's: the bridge must be in place (and the token out of the address
// bar) before anything reads either.
import { installerPont } from './pont';

installerPont(window);
