// Name, identifier and version of the product. package.json holds them, once, for the interface and the host
// build alike; only these three fields reach the bundle.
import { appId, productName, version } from '../../package.json';

export interface Produit {
  readonly nom: string;
  readonly identifiant: string;
  readonly version: string;
}

export const PRODUIT: Produit = Object.freeze({ nom: productName, identifiant: appId, version });

/**
 * The identifier as the stores write it: inside the database name and as the `application` mark of every backup.
 * A storage contract frozen with the first release: renaming the package must neither orphan a database nor make
 * earlier backups unreadable, so this does not follow package.json.
 */
export const IDENTIFIANT_STOCKE = 'com.korval.festivo';
