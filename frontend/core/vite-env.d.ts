/// <reference types="vite/client" />

interface ImportMetaEnv {
  readonly VITE_TAVELO_API_BASE?: string;
  readonly VITE_TAVELO_AUTH_BASE?: string;
  readonly VITE_TAVELO_WEB_ORIGIN?: string;
  readonly VITE_TAVELO_CHATGPT_PLUGINS_URL?: string;
  readonly VITE_TAVELO_CHATGPT_GUIDE_URL?: string;
  readonly VITE_TAVELO_CLAUDE_CONNECTORS_URL?: string;
}

interface ImportMeta {
  readonly env: ImportMetaEnv;
}
