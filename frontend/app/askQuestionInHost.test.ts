import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setRequestRouter } from "../core/http/apiFetch";
import { closeOfflineAccount } from "../core/offline/account";
import { installOfflineLayer } from "./installOfflineLayer";
import { setConnected } from "../core/offline/offlineStatus";
import { setOfflineAccountLayer } from "../core/session/offlineAccount";
import { recordFetch } from "../test/fetchRecorder";
import { enterDesktopHost, leaveDesktopHost } from "../test/hostMarkers";
import { openDevice, STORE } from "../test/offlineDevice";
import { shopRows } from "../test/offlineShop";
import { askQuestion, type Question } from "../ai/chat/askQuestion";

const API = "http://127.0.0.1:8780";

const question: Question = {
  organizationId: STORE,
  settings: {
    provider: "openai",
    format: "openai",
    baseUrl: "https://api.openai.com/v1",
    apiKey: "sk-test",
    model: "gpt-4o-mini",
  },
  messages: [{ role: "user", content: "Bagaimana penjualan hari ini?" }],
  attachments: [],
};

const progress = { isCurrent: () => true, onPhase: () => {}, onText: () => {} };

describe("asking the assistant inside the desktop host", () => {
  beforeEach(async () => {
    vi.stubEnv("VITE_TAVELO_API_BASE", API);
    enterDesktopHost();
    installOfflineLayer();
    await openDevice(shopRows());
  });

  afterEach(() => {
    closeOfflineAccount();
    setRequestRouter(null);
    setOfflineAccountLayer(null);
    leaveDesktopHost();
  });

  it("says the server is out of reach in local mode, without touching the network", async () => {
    const { requests: sent } = recordFetch(() => Response.json({}));
    await expect(askQuestion(question, new AbortController().signal, progress)).rejects.toThrow(
      "Tidak dapat menjangkau server. Periksa koneksi internet, lalu kirim ulang.",
    );
    expect(sent).toEqual([]);
  });

  it("sends the question to the service once the device is connected", async () => {
    setConnected(true);
    const { requests: sent } = recordFetch(() => new Response("", { status: 403 }));
    await expect(askQuestion(question, new AbortController().signal, progress)).rejects.toThrow(
      "Chat hanya tersedia untuk admin toko yang dipilih.",
    );
    expect(sent.map((request) => new URL(request.url).pathname)).toEqual(["/ai-chat"]);
  });
});
