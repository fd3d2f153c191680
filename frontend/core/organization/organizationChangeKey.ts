import { createContext, useContext } from "react";

/**
 * Grows by one after every store switch. The store provider supplies it; paged lists put it
 * into their query scope so that a switch reloads them from page 1.
 */
export const OrganizationChangeKeyContext = createContext(0);

export function useOrganizationChangeKey(): number {
  return useContext(OrganizationChangeKeyContext);
}
