/// <reference types="vite/client" />

interface ImportMetaEnv {
  readonly VITE_TAVELO_API_BASE?: string;
  readonly VITE_TAVELO_AUTH_BASE?: string;
  readonly VITE_TAVELO_WEB_ORIGIN?: string;
}

interface ImportMeta {
  readonly env: ImportMetaEnv;
}
