// The module list, in the fixed order that navigation, counts, backups, packages and snapshots follow.
import type { DefinitionModule } from '../modele/types';
import { module1 } from './evenements';
import { module2 } from './cuisine';
import { module3 } from './stocks';
import { module4 } from './service';
import { module5 } from './caisse';

export const MODULES: DefinitionModule[] = [module1, module2, module3, module4, module5];

export function moduleParId(id: string): DefinitionModule | undefined {
  return MODULES.find((m) => m.id === id);
}

export function moduleParTable(table: string): DefinitionModule | undefined {
  return MODULES.find((m) => m.table === table);
}

export const TABLES_MODULES: readonly string[] = MODULES.map((m) => m.table);

export { module1, module2, module3, module4, module5 };
