import type { BrowserContext, Page } from "playwright-core";
import { afterAll, describe, expect, it } from "vitest";
import {
  createStoreDirectly,
  newAccount,
  newContext,
  signInDirectly,
  signUpDirectly,
  type TestAccount,
} from "./support/accounts";
import { configureChat } from "./support/aiChatSettings";
import { FAKE_PROVIDER_KEY, startFakeAiProvider } from "./support/fakeAiProvider";
import { setUpWebEdition } from "./support/webEdition";

const provider = await startFakeAiProvider();
const web = setUpWebEdition({
  args: ["--ai-test-provider", provider.address, "--ai-test-ca", provider.certificate],
});
afterAll(() => provider.stop());

const UI_WAIT = { timeout: 20_000 };
const HIDDEN = "[kunci API disembunyikan]";
const ANSWER = "Omzet toko naik minggu ini.\nPertahankan stok kopi.";
const SAVED =
  "30 chat terakhir tersimpan di akun Anda, terpisah per toko. API key dan isi lampiran tidak disimpan.";
const KEYS = {
  openai: "sk-proj-Ab12Cd34Ef56Gh78Ij90",
  anthropic: "sk-ant-api03-Zx9Cv8Bn7Mm6Lk5Jh4",
  google: "AIzaSyD-0123456789abcdefghijklmnopqr",
};
const ATTACHMENT_TEXT = "ISI LAMPIRAN RAHASIA 4471";

interface Device {
  context: BrowserContext;
  page: Page;
}

const WIDE = { width: 1280, height: 900 };
const NARROW = { width: 390, height: 844 };

async function device(viewport = WIDE): Promise<Device> {
  const context = await newContext(web.browser, web.service.webOrigin, { viewport });
  const page = await context.newPage();
  await page.goto("/login");
  return { context, page };
}

async function activate(page: Page, storeId: string) {
  const active = await page.request.patch("/api/organizations/active", {
    data: { organizationId: storeId },
  });
  expect(active.ok()).toBe(true);
}

async function userId(page: Page): Promise<string> {
  const me = await page.request.get("/api/users/me");
  const body = (await me.json()) as { id?: string; user?: { id: string } };
  return body.user?.id ?? body.id ?? "";
}

async function openChat(page: Page) {
  await page.goto("/ai-connect");
  await configureChat(page, provider.baseUrl, FAKE_PROVIDER_KEY);
}

async function ask(page: Page, question: string) {
  const answers = await page.getByText(ANSWER).count();
  await page.getByLabel("Pertanyaan tentang toko").fill(question);
  await page.getByRole("button", { name: "Kirim" }).click();
  await expect.poll(() => page.getByText(ANSWER).count(), UI_WAIT).toBe(answers + 1);
}

async function settled(page: Page) {
  await page.getByText(SAVED).waitFor(UI_WAIT);
}

interface Stored {
  id: string;
  title: string;
  version: number;
  messages?: { role: string; content: string }[];
}

async function stored(page: Page, storeId: string, id = ""): Promise<Stored[] | Stored> {
  const path = `/api/ai-chat/history${id ? `/${id}` : ""}?organization_id=${storeId}`;
  const response = await page.request.get(path, {
    headers: { "x-tavelo-history-owner": await userId(page) },
  });
  expect(response.status()).toBe(200);
  return (await response.json()) as Stored[] | Stored;
}

async function signedInAdmin(hint: string, store: string, viewport = WIDE) {
  const account = newAccount(hint);
  const first = await device(viewport);
  await signUpDirectly(first.page, account);
  const storeId = await createStoreDirectly(first.page, store);
  return { account, first, storeId };
}

async function secondDevice(account: TestAccount, storeId: string): Promise<Device> {
  const second = await device();
  await signInDirectly(second.page, account);
  await activate(second.page, storeId);
  return second;
}

describe("AI chat history in the browser", { timeout: 180_000 }, () => {
  it("saves the answered conversation without keys or attachment, reopens it on another device and deletes it", async () => {
    const { account, first, storeId } = await signedInAdmin("riwayat", "Warung Riwayat");
    const { page } = first;
    await openChat(page);
    await page.getByText("Percakapan Anda akan muncul di sini.").waitFor(UI_WAIT);
    await page.locator('input[type="file"]').setInputFiles({
      name: "catatan.txt",
      mimeType: "text/plain",
      buffer: Buffer.from(ATTACHMENT_TEXT),
    });
    await page.getByRole("button", { name: "Hapus lampiran catatan.txt" }).waitFor(UI_WAIT);
    const question = `Kunci OpenAI ${KEYS.openai}, Claude ${KEYS.anthropic}, Gemini ${KEYS.google}, yang aktif ${FAKE_PROVIDER_KEY}. Bagaimana omzet?`;
    await ask(page, question);
    const shownQuestion = `Kunci OpenAI ${HIDDEN}, Claude ${HIDDEN}, Gemini ${HIDDEN}, yang aktif ${HIDDEN}. Bagaimana omzet?`;
    await page.getByText(shownQuestion).waitFor(UI_WAIT);
    // The chat titles a conversation with the first 100 characters of its first question.
    const title = shownQuestion.slice(0, 100);
    const row = page.getByRole("button", { name: `Buka chat: ${title}` });
    await row.waitFor(UI_WAIT);
    await settled(page);

    const list = (await stored(page, storeId)) as Stored[];
    expect(list).toHaveLength(1);
    const conversation = (await stored(page, storeId, list[0]?.id ?? "")) as Stored;
    expect(conversation.messages).toEqual([
      { role: "user", content: shownQuestion },
      expect.objectContaining({ role: "assistant", content: ANSWER }),
    ]);
    const text = JSON.stringify(conversation);
    for (const secret of [
      ...Object.values(KEYS),
      FAKE_PROVIDER_KEY,
      ATTACHMENT_TEXT,
      "catatan.txt",
    ]) {
      expect(text).not.toContain(secret);
    }

    const other = await secondDevice(account, storeId);
    await other.page.goto("/ai-connect");
    await other.page.getByRole("button", { name: `Buka chat: ${title}` }).click();
    await other.page.getByText(shownQuestion).first().waitFor(UI_WAIT);
    await other.page.getByText(ANSWER).waitFor(UI_WAIT);

    await other.page.getByRole("button", { name: `Hapus chat: ${title}` }).click();
    await other.page.getByText("Percakapan Anda akan muncul di sini.").waitFor(UI_WAIT);
    expect(await other.page.getByText(shownQuestion).count()).toBe(0);
    expect(await stored(page, storeId)).toEqual([]);
    await first.context.close();
    await other.context.close();
  });

  it("shows a change from another device as a conflict and reopens the service's copy", async () => {
    const { account, first, storeId } = await signedInAdmin("konflik", "Warung Konflik");
    await openChat(first.page);
    await ask(first.page, "Pertanyaan pertama");
    await settled(first.page);

    const other = await secondDevice(account, storeId);
    await openChat(other.page);
    await other.page.getByRole("button", { name: "Buka chat: Pertanyaan pertama" }).click();
    await other.page.getByText(ANSWER).waitFor(UI_WAIT);
    await ask(other.page, "Pertanyaan dari perangkat kedua");
    await settled(other.page);

    await ask(first.page, "Pertanyaan lanjutan");
    await first.page
      .getByText(
        "Riwayat berubah di perangkat lain atau sudah dihapus. Buka ulang percakapan sebelum melanjutkan.",
      )
      .waitFor(UI_WAIT);
    await first.page.getByRole("button", { name: "Coba sinkronkan lagi" }).waitFor();

    await first.page.getByRole("button", { name: "Buka chat: Pertanyaan pertama" }).click();
    await first.page.getByText("Pertanyaan dari perangkat kedua").waitFor(UI_WAIT);
    expect(await first.page.getByText("Pertanyaan lanjutan").count()).toBe(0);
    const [only] = (await stored(first.page, storeId)) as Stored[];
    expect(only?.version).toBe(2);
    await first.context.close();
    await other.context.close();
  });

  it("moves the conversations of the page's older database into the service once", async () => {
    const { first, storeId } = await signedInAdmin("lama", "Warung Lama");
    const { page } = first;
    const owner = await userId(page);
    const scope = JSON.stringify([owner, storeId]);
    const id = "5d1f6a2e-8b3c-4d7e-9f01-23456789abcd";
    await page.evaluate(
      async ({ scope, id, key }) => {
        await new Promise<void>((resolve, reject) => {
          const open = indexedDB.open("tavelo-ai-chat-history", 1);
          open.onupgradeneeded = () => {
            const store = open.result.createObjectStore("conversations", { keyPath: "key" });
            store.createIndex("scope", "scope");
          };
          open.onerror = () => reject(open.error);
          open.onsuccess = () => {
            const tx = open.result.transaction("conversations", "readwrite");
            tx.objectStore("conversations").put({
              key: JSON.stringify([scope, id]),
              scope,
              id,
              title: "Chat lama",
              updatedAt: 1_700_000_000_000,
              messages: [
                { role: "user", content: `Chat lama dengan ${key}` },
                { role: "assistant", content: "Jawaban lama." },
              ],
            });
            tx.oncomplete = () => {
              open.result.close();
              resolve();
            };
          };
        });
      },
      { scope, id, key: KEYS.openai },
    );
    await page.goto("/ai-connect");
    await page.getByRole("button", { name: "Buka chat: Chat lama" }).waitFor(UI_WAIT);
    await expect
      .poll(
        () =>
          page.evaluate(
            () =>
              new Promise<number>((resolve) => {
                const open = indexedDB.open("tavelo-ai-chat-history", 1);
                open.onsuccess = () => {
                  const count = open.result
                    .transaction("conversations")
                    .objectStore("conversations")
                    .count();
                  count.onsuccess = () => {
                    open.result.close();
                    resolve(count.result);
                  };
                };
              }),
          ),
        UI_WAIT,
      )
      .toBe(0);
    const conversation = (await stored(page, storeId, id)) as Stored;
    expect(conversation.messages?.[0]?.content).toBe(`Chat lama dengan ${HIDDEN}`);
    await page.reload();
    await page.getByRole("button", { name: "Buka chat: Chat lama" }).waitFor(UI_WAIT);
    expect(await stored(page, storeId)).toHaveLength(1);
    await first.context.close();
  });

  it("after a store switch shows no conversation of the previous store", async () => {
    const { first } = await signedInAdmin("pindah", "Warung Pertama");
    const { page } = first;
    const secondStore = await page.request.post("/api/organizations", {
      data: { name: "Warung Kedua" },
    });
    expect(secondStore.ok()).toBe(true);
    await openChat(page);
    await ask(page, "Omzet warung pertama?");
    await page.getByRole("button", { name: "Buka chat: Omzet warung pertama?" }).waitFor(UI_WAIT);
    await settled(page);

    const picker = page.getByTestId("store-picker");
    await picker.getByRole("button", { expanded: false }).click();
    await picker.getByRole("button", { name: /Warung Kedua/ }).click();
    await expect.poll(() => picker.textContent(), UI_WAIT).toContain("Warung Kedua");
    await page.getByText("Percakapan Anda akan muncul di sini.").waitFor(UI_WAIT);
    expect(await page.getByRole("button", { name: /^Buka chat:/ }).count()).toBe(0);
    expect(await page.getByText("Omzet warung pertama?").count()).toBe(0);
    await first.context.close();
  });

  it("on a narrow screen opens over the chat, keeps focus inside and gives it back on closing", async () => {
    const { first, storeId } = await signedInAdmin("sempit", "Warung Sempit", NARROW);
    const { page } = first;
    await openChat(page);
    await ask(page, "Omzet hari ini?");
    // The answer shows while it still streams; a new chat before its end would drop it.
    await expect
      .poll(async () => ((await stored(page, storeId)) as Stored[]).length, UI_WAIT)
      .toBe(1);
    await page.getByRole("button", { name: "Mulai chat baru" }).click();
    await page.getByText("Ada yang ingin ditanyakan?").waitFor(UI_WAIT);

    const opener = page.getByRole("button", { name: "Buka riwayat chat" });
    const panel = page.getByRole("dialog", { name: "Riwayat chat" });
    const backdrop = page.getByRole("button", { name: "Tutup panel riwayat" });
    const focusInDialog = () =>
      page.evaluate(() => document.activeElement?.closest('[role="dialog"]') !== null);
    const focusedLabel = () =>
      page.evaluate(() => document.activeElement?.getAttribute("aria-label") ?? "");
    expect(await panel.count()).toBe(0);
    await opener.click();
    await panel.getByText(SAVED).waitFor(UI_WAIT);
    expect(await panel.getByRole("button", { name: "Buka chat: Omzet hari ini?" }).count()).toBe(1);
    expect(await backdrop.evaluate((el) => getComputedStyle(el).backgroundColor)).not.toBe(
      "rgba(0, 0, 0, 0)",
    );
    expect(await focusInDialog()).toBe(true);
    // More presses than the panel has buttons, forwards and backwards.
    for (const key of [...Array<string>(8).fill("Tab"), ...Array<string>(8).fill("Shift+Tab")]) {
      await page.keyboard.press(key);
      expect(await focusInDialog()).toBe(true);
    }

    await page.keyboard.press("Escape");
    await panel.waitFor({ state: "detached", ...UI_WAIT });
    await expect.poll(focusedLabel, UI_WAIT).toBe("Buka riwayat chat");

    await opener.click();
    await panel.waitFor(UI_WAIT);
    // The sheet rises from the bottom; the dimmed area above it is the backdrop.
    await backdrop.click({ position: { x: NARROW.width / 2, y: 20 } });
    await panel.waitFor({ state: "detached", ...UI_WAIT });
    await expect.poll(focusedLabel, UI_WAIT).toBe("Buka riwayat chat");

    await opener.click();
    await panel.getByRole("button", { name: "Konfigurasi" }).click();
    await panel.waitFor({ state: "detached", ...UI_WAIT });
    const settings = page.getByRole("dialog", { name: "Konfigurasi Asisten AI" });
    await settings.waitFor(UI_WAIT);
    expect(await focusInDialog()).toBe(true);
    await settings.getByRole("button", { name: "Selesai" }).click();
    await settings.waitFor({ state: "detached", ...UI_WAIT });

    await opener.click();
    await panel.getByRole("button", { name: "Buka chat: Omzet hari ini?" }).click();
    await panel.waitFor({ state: "detached", ...UI_WAIT });
    await page.getByText(ANSWER).waitFor(UI_WAIT);
    await first.context.close();
  });

  it("keeps the panel width chosen with the separator", async () => {
    const { first } = await signedInAdmin("lebar", "Warung Lebar");
    const { page } = first;
    await page.goto("/ai-connect");
    const panel = page.locator("aside", { hasText: "Riwayat chat" });
    const separator = page.getByRole("separator", { name: "Ubah lebar riwayat chat" });
    const width = async () => Math.round((await panel.boundingBox())?.width ?? 0);
    await expect.poll(width, UI_WAIT).toBe(224);
    await separator.focus();
    await page.keyboard.press("Home");
    await page.keyboard.press("ArrowRight");
    await expect.poll(width, UI_WAIT).toBe(208);
    await page.reload();
    await expect.poll(width, UI_WAIT).toBe(208);

    const box = await separator.boundingBox();
    if (!box) throw new Error("separator not shown");
    await page.mouse.move(box.x + 2, box.y + 20);
    await page.mouse.down();
    await page.mouse.move(box.x + 62, box.y + 20);
    await expect.poll(width, UI_WAIT).toBe(268);
    await page.keyboard.press("Escape");
    await expect.poll(width, UI_WAIT).toBe(208);
    await page.mouse.up();
    await separator.dblclick();
    await expect.poll(width, UI_WAIT).toBe(224);
    expect(await page.evaluate(() => localStorage.getItem("tavelo.ai.history.width"))).toBe("224");
    await first.context.close();
  });
});
