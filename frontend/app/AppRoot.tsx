import { BrowserRouter } from "react-router";
import { DocumentTitle } from "../core/shell/DocumentTitle";
import { SetupModeProvider } from "../core/shell/setupMode";
import { ThemeProvider } from "../core/shell/theme/ThemeProvider";
import { AppRoutes } from "./AppRoutes";

export function AppRoot() {
  return (
    <ThemeProvider>
      <BrowserRouter>
        <SetupModeProvider>
          <DocumentTitle />
          <AppRoutes />
        </SetupModeProvider>
      </BrowserRouter>
    </ThemeProvider>
  );
}
