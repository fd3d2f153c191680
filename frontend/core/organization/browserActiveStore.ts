// In a browser the store header comes from this in-memory choice (inside the host the offline
// layer remembers the active store and adds the header). The counter lets a request that was being prepared during a store switch notice
// the switch.

export interface BrowserActiveStore {
  id: string;
  changeCounter: number;
}

let activeId = "";
let changeCounter = 0;

export function browserActiveStore(): BrowserActiveStore {
  return { id: activeId, changeCounter };
}

export function setBrowserActiveStore(id: string | null): void {
  const next = id ?? "";
  if (next === activeId) return;
  activeId = next;
  changeCounter += 1;
}

export function clearBrowserActiveStore(): void {
  setBrowserActiveStore(null);
}
