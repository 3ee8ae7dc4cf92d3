// Unit tests run in Node: IndexedDB comes from fake-indexeddb so the store code runs unchanged.
import 'fake-indexeddb/auto';
