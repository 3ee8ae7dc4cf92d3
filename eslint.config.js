// House rules for the interface: the recommended JavaScript and TypeScript checks, React's rules of hooks, and the
// layering of the interface's rooms (the "pieces" rule below).
import js from '@eslint/js';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';
import { pieces } from './interface/tools/eslint-pieces.js';

export default tseslint.config(
  {
    ignores: [
      '**/node_modules/**',
      '**/dist/**',
      'build*/**',
      'test-results/**',
      'playwright-report/**',
      'interface/access/pbkdf2Compression.ts',
    ],
  },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ['interface/**/*.{ts,tsx,js,mjs}', 'e2e/**/*.{ts,mjs}', 'bench/**/*.{ts,tsx,mjs}', 'tools/**/*.mjs'],
    languageOptions: { ecmaVersion: 2022, sourceType: 'module' },
    plugins: { maison: { rules: { pieces } }, 'react-hooks': reactHooks },
    rules: {
      'maison/pieces': 'error',
      'react-hooks/rules-of-hooks': 'error',
      'react-hooks/exhaustive-deps': 'error',
      // Unused names are errors, except the ones marked as deliberately unused.
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_', caughtErrors: 'none' }],
      // Empty catch blocks carry a comment saying why the failure is harmless.
      'no-empty': ['error', { allowEmptyCatch: false }],
    },
  },
  {
    // Tests, benchmarks and build tools run under node and hand code to the browser they drive.
    files: ['e2e/**', 'bench/**', 'tools/**'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
  {
    // Playwright's fixtures: an empty first argument and a `use` callback that is not React's.
    files: ['e2e/**/*.ts'],
    rules: { 'no-empty-pattern': 'off', 'react-hooks/rules-of-hooks': 'off' },
  },
  {
    // Node-side scripts and configuration.
    files: ['interface/tools/**', 'interface/vite.config.ts', 'interface/**/*.gen.mjs', 'eslint.config.js'],
    languageOptions: { globals: { process: 'readonly', console: 'readonly', URL: 'readonly' } },
  },
);
