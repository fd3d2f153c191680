import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { AppRoot } from "./AppRoot";
import { installOfflineLayer } from "./installOfflineLayer";
import "../core/styles/fonts";
import "../core/styles/index.css";

installOfflineLayer();

const container = document.getElementById("root");
if (!container) throw new Error("The entry document has no #root element");

createRoot(container).render(
  <StrictMode>
    <AppRoot />
  </StrictMode>,
);
