import { useEffect } from "react";
import { useLocation } from "react-router";
import { currentPageKey, documentTitle } from "./navigation";
import { useSetupMode } from "./setupMode";

export function DocumentTitle() {
  const { pathname } = useLocation();
  const [setupMode] = useSetupMode();
  const title = documentTitle(setupMode, currentPageKey(pathname));
  useEffect(() => {
    document.title = title;
  }, [title]);
  return null;
}
