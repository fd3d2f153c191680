import { BrowserRouter } from "react-router";
import { Toaster } from "sonner";
import { AppRoutes } from "./AppRoutes";
import { DocumentTitle } from "./DocumentTitle";
import { SetupModeProvider } from "./setupMode";
import { ThemeProvider, useTheme } from "./theme/ThemeProvider";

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
