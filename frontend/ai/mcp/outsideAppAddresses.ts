// Pages of the outside AI applications change with their vendors, so each address is a
// build setting; an unset variable keeps the page known today.

export interface OutsideAppAddresses {
  chatGptPlugins: string;
  chatGptGuide: string;
  claudeConnectors: string;
}

const DEFAULTS: OutsideAppAddresses = {
  chatGptPlugins: "https://chatgpt.com/#settings/Connectors",
  chatGptGuide: "https://platform.openai.com/docs/guides/developer-mode",
  claudeConnectors: "https://claude.ai/settings/connectors",
};

export function outsideAppAddresses(): OutsideAppAddresses {
  const env = import.meta.env;
  return {
    chatGptPlugins: env.VITE_TAVELO_CHATGPT_PLUGINS_URL || DEFAULTS.chatGptPlugins,
    chatGptGuide: env.VITE_TAVELO_CHATGPT_GUIDE_URL || DEFAULTS.chatGptGuide,
    claudeConnectors: env.VITE_TAVELO_CLAUDE_CONNECTORS_URL || DEFAULTS.claudeConnectors,
  };
}
