import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { installOfflineLayer } from "./offline/installOfflineLayer";
import { AppRoot } from "./shell/AppRoot";
import "./styles/fonts";
import "./styles/index.css";

installOfflineLayer();

const container = document.getElementById("root");
if (!container) throw new Error("The entry document has no #root element");

createRoot(container).render(
  <StrictMode>
    <AppRoot />
  </StrictMode>,
);
