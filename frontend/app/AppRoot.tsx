import { BrowserRouter } from "react-router";
import { Toaster } from "sonner";
import { DocumentTitle } from "../core/shell/DocumentTitle";
import { SetupModeProvider } from "../core/shell/setupMode";
import { ThemeProvider, useTheme } from "../core/shell/theme/ThemeProvider";
import { AppRoutes } from "./AppRoutes";

function ThemedToaster() {
  const { resolvedTheme } = useTheme();
  return <Toaster theme={resolvedTheme} position="top-center" richColors closeButton />;
}

export function AppRoot() {
  return (
    <ThemeProvider>
      <BrowserRouter>
        <SetupModeProvider>
          <DocumentTitle />
          <AppRoutes />
        </SetupModeProvider>
      </BrowserRouter>
      <ThemedToaster />
    </ThemeProvider>
  );
}
