import { createContext, useContext, useState, type ReactNode } from "react";

type SetupModeState = readonly [boolean, (on: boolean) => void];

const SetupModeContext = createContext<SetupModeState | null>(null);

/** Whether the first-store setup fills the window; the document title reads it too. */
export function SetupModeProvider({ children }: { children: ReactNode }) {
  const state = useState(false);
  return <SetupModeContext.Provider value={state}>{children}</SetupModeContext.Provider>;
}

export function useSetupMode(): SetupModeState {
  const state = useContext(SetupModeContext);
  if (!state) throw new Error("useSetupMode must be used within a SetupModeProvider");
  return state;
}
