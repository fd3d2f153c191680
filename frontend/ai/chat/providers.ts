export type ApiFormat = "openai" | "anthropic" | "gemini";

export interface AiProvider {
  key: string;
  name: string;
  format: ApiFormat;
  baseUrl: string;
  models: readonly string[];
  keyPage?: string;
}

/** Provider hosts and key pages: the providers' public addresses. */
const HOSTS = {
  openai: ["https://api.openai.com", "https://platform.openai.com/api-keys"],
  anthropic: ["https://api.anthropic.com", "https://console.anthropic.com/settings/keys"],
  gemini: ["https://generativelanguage.googleapis.com", "https://aistudio.google.com/app/apikey"],
  openrouter: ["https://openrouter.ai", "https://openrouter.ai/keys"],
  deepseek: ["https://api.deepseek.com", "https://platform.deepseek.com/api_keys"],
  groq: ["https://api.groq.com", "https://console.groq.com/keys"],
  xai: ["https://api.x.ai", "https://console.x.ai"],
  mistral: ["https://api.mistral.ai", "https://console.mistral.ai/api-keys"],
  together: ["https://api.together.xyz", "https://api.together.xyz/settings/api-keys"],
  fireworks: ["https://api.fireworks.ai", "https://fireworks.ai/account/api-keys"],
  perplexity: ["https://api.perplexity.ai", "https://www.perplexity.ai/settings/api"],
  cerebras: ["https://api.cerebras.ai", "https://cloud.cerebras.ai"],
  qwen: ["https://dashscope-intl.aliyuncs.com", "https://modelstudio.console.alibabacloud.com"],
  moonshot: ["https://api.moonshot.ai", "https://platform.moonshot.ai/console/api-keys"],
  zai: ["https://api.z.ai", "https://z.ai/manage-apikey/apikey-list"],
  nvidia: ["https://integrate.api.nvidia.com", "https://build.nvidia.com"],
  deepinfra: ["https://api.deepinfra.com", "https://deepinfra.com/dash/api_keys"],
} as const;

function entry(
  key: keyof typeof HOSTS,
  name: string,
  format: ApiFormat,
  path: string,
  models: readonly string[],
): AiProvider {
  const [host, keyPage] = HOSTS[key];
  return { key, name, format, baseUrl: `${host}${path}`, models, keyPage };
}

export const AI_PROVIDERS: readonly AiProvider[] = [
  entry("openai", "OpenAI", "openai", "/v1", ["gpt-4.1-mini", "gpt-4.1", "gpt-4o-mini", "gpt-5"]),
  entry("anthropic", "Claude (Anthropic)", "anthropic", "/v1", [
    "claude-sonnet-4-5",
    "claude-haiku-4-5",
  ]),
  entry("gemini", "Google Gemini", "gemini", "/v1beta", ["gemini-2.5-flash", "gemini-2.5-pro"]),
  entry("openrouter", "OpenRouter", "openai", "/api/v1", [
    "openai/gpt-4.1-mini",
    "anthropic/claude-sonnet-4.5",
    "google/gemini-2.5-flash",
  ]),
  entry("deepseek", "DeepSeek", "openai", "/v1", ["deepseek-chat", "deepseek-reasoner"]),
  entry("groq", "Groq", "openai", "/openai/v1", ["llama-3.3-70b-versatile", "openai/gpt-oss-120b"]),
  entry("xai", "xAI (Grok)", "openai", "/v1", ["grok-4", "grok-3-mini"]),
  entry("mistral", "Mistral AI", "openai", "/v1", ["mistral-small-latest", "mistral-large-latest"]),
  entry("together", "Together AI", "openai", "/v1", ["meta-llama/Llama-3.3-70B-Instruct-Turbo"]),
  entry("fireworks", "Fireworks AI", "openai", "/inference/v1", [
    "accounts/fireworks/models/llama-v3p3-70b-instruct",
  ]),
  entry("perplexity", "Perplexity", "openai", "", ["sonar", "sonar-pro"]),
  entry("cerebras", "Cerebras", "openai", "/v1", ["gpt-oss-120b"]),
  entry("qwen", "Alibaba Cloud (Qwen)", "openai", "/compatible-mode/v1", [
    "qwen-plus",
    "qwen-turbo",
    "qwen-max",
  ]),
  entry("moonshot", "Moonshot AI (Kimi)", "openai", "/v1", [
    "kimi-k2-0905-preview",
    "moonshot-v1-32k",
  ]),
  entry("zai", "Z.AI (GLM)", "openai", "/api/paas/v4", ["glm-4.5", "glm-4.5-air"]),
  entry("nvidia", "NVIDIA NIM", "openai", "/v1", ["meta/llama-3.3-70b-instruct"]),
  entry("deepinfra", "DeepInfra", "openai", "/v1/openai", ["meta-llama/Llama-3.3-70B-Instruct"]),
  { key: "custom", name: "Kustom / OpenAI-compatible", format: "openai", baseUrl: "", models: [] },
];

export const API_FORMAT_LABELS: Record<ApiFormat, string> = {
  openai: "OpenAI-compatible",
  anthropic: "Anthropic Messages",
  gemini: "Google Gemini",
};

const OPENAI = AI_PROVIDERS.find((p) => p.key === "openai") as AiProvider;

export function providerByKey(key: string): AiProvider {
  return AI_PROVIDERS.find((p) => p.key === key) ?? OPENAI;
}

/** An absolute https URL without user name, password, query or fragment (after trimming). */
export function isValidBaseUrl(text: string): boolean {
  const trimmed = text.trim();
  if (!trimmed) return false;
  let url: URL;
  try {
    url = new URL(trimmed);
  } catch {
    return false;
  }
  return (
    url.protocol === "https:" &&
    !url.username &&
    !url.password &&
    !url.search &&
    !url.hash &&
    !trimmed.includes("?") &&
    !trimmed.includes("#")
  );
}

export interface ProviderSettings {
  provider: string;
  format: ApiFormat;
  baseUrl: string;
  model: string;
  apiKey: string;
}

export const MAX_API_KEY = 512;
export const MAX_MODEL = 200;
export const MAX_BASE_URL = 2048;

export function initialSettings(providerKey = "openai"): ProviderSettings {
  const provider = providerByKey(providerKey);
  return {
    provider: provider.key,
    format: provider.format,
    baseUrl: provider.baseUrl,
    model: provider.models[0] ?? "",
    apiKey: "",
  };
}

export function isChatReady(settings: ProviderSettings): boolean {
  return Boolean(
    settings.apiKey.trim() && settings.model.trim() && isValidBaseUrl(settings.baseUrl),
  );
}
