import js from "@eslint/js";
import boundaries from "eslint-plugin-boundaries";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";
import tseslint from "typescript-eslint";

// The client's layers, top to bottom: app/ composes everything; a feature uses printing/ and
// core/ but never another feature; printing/ uses core/; core/ uses nothing above it.
const FEATURES = ["sales", "records", "reports", "ai", "settings"];
const LAYERS = ["app", ...FEATURES, "printing", "core"];
const MAY_USE = {
  app: LAYERS,
  ...Object.fromEntries(FEATURES.map((feature) => [feature, [feature, "printing", "core"]])),
  printing: ["printing", "core"],
  core: ["core"],
};

export default tseslint.config(
  { ignores: ["dist", "node_modules"] },
  {
    extends: [js.configs.recommended, ...tseslint.configs.strict],
    files: ["**/*.{ts,tsx}"],
    languageOptions: {
      ecmaVersion: 2022,
      globals: { ...globals.browser, ...globals.node },
    },
    plugins: { "react-hooks": reactHooks },
    rules: {
      ...reactHooks.configs.recommended.rules,
    },
  },
  {
    files: [`{${LAYERS.join(",")}}/**/*.{ts,tsx}`],
    plugins: { boundaries },
    settings: {
      "import/resolver": { node: { extensions: [".ts", ".tsx", ".js"] } },
      "boundaries/dependency-nodes": ["import", "export", "dynamic-import"],
      "boundaries/elements": LAYERS.map((layer) => ({
        type: layer,
        pattern: `${layer}/**`,
        partialMatch: false,
      })),
    },
    rules: {
      "boundaries/dependencies": [
        "error",
        {
          default: "allow",
          policies: LAYERS.map((layer) => ({
            from: { element: { type: layer } },
            disallow: {
              to: { element: { types: LAYERS.filter((other) => !MAY_USE[layer].includes(other)) } },
            },
          })),
        },
      ],
    },
  },
  {
    files: ["**/*.js"],
    extends: [js.configs.recommended],
    languageOptions: { globals: { ...globals.node } },
  },
);
