import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { createRef } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { HistoryPanel } from "./HistoryPanel";
import type { ChatHistory } from "./useChatHistory";

const FIRST = {
  id: "0b7c8a52-3d4e-4f10-9a2b-1c3d5e7f9a01",
  title: "Omzet minggu ini",
  updatedAt: 1_760_000_000_000,
  version: 2,
};
const SECOND = {
  id: "0b7c8a52-3d4e-4f10-9a2b-1c3d5e7f9a02",
  title: "Stok kopi",
  updatedAt: 1_750_000_000_000,
  version: 1,
};

function screenWidth(px: number) {
  vi.stubGlobal("matchMedia", (query: string) => ({
    matches: query === "(min-width: 1024px)" && px >= 1024,
    media: query,
    addEventListener: () => undefined,
    removeEventListener: () => undefined,
  }));
}

function renderPanel() {
  const history: ChatHistory = {
    history: [FIRST, SECOND],
    loading: false,
    syncing: false,
    syncError: "",
    storageUnavailable: false,
    remember: vi.fn(),
    load: vi.fn(),
    remove: vi.fn(),
    retry: vi.fn(),
  };
  const actions = { onNew: vi.fn(), onOpen: vi.fn(), onDelete: vi.fn(), onSettings: vi.fn() };
  render(
    <div>
      <HistoryPanel
        container={createRef<HTMLElement>()}
        history={history}
        currentId={FIRST.id}
        canStartNew
        {...actions}
      />
      <textarea aria-label="Pertanyaan tentang toko" />
    </div>,
  );
  return actions;
}

const opener = () => screen.getByRole("button", { name: "Buka riwayat chat" });
const dialog = () => screen.queryByRole("dialog", { name: "Riwayat chat" });

describe("history panel on a narrow screen", () => {
  beforeEach(() => screenWidth(390));

  it("starts closed and opens as a dialog that keeps Tab inside its buttons", async () => {
    const user = userEvent.setup();
    renderPanel();
    expect(dialog()).toBeNull();
    await user.click(opener());
    const open = dialog();
    expect(open).not.toBeNull();
    await waitFor(() => expect(open).toContainElement(document.activeElement as HTMLElement));
    const inside = within(open as HTMLElement);
    inside.getByRole("button", { name: "Buka chat: Omzet minggu ini" });
    inside.getByText(
      "30 chat terakhir tersimpan di akun Anda, terpisah per toko. API key dan isi lampiran tidak disimpan.",
    );
    const reached = new Set<Element>();
    // Twice round the dialog's buttons, forwards and backwards: focus never leaves it.
    for (const shift of [false, true]) {
      for (let step = 0; step < 20; step += 1) {
        await user.tab({ shift });
        expect(open).toContainElement(document.activeElement as HTMLElement);
        reached.add(document.activeElement as Element);
      }
    }
    for (const name of [
      "Tutup riwayat chat",
      "Mulai chat baru",
      "Konfigurasi",
      "Buka chat: Stok kopi",
      "Hapus chat: Stok kopi",
    ]) {
      expect(reached).toContain(inside.getByRole("button", { name }));
    }
  });

  it.each([
    { closeWith: "Escape", focusFirst: "the opener" },
    { closeWith: "the backdrop", focusFirst: "the opener" },
    { closeWith: "Escape", focusFirst: "nothing" },
    { closeWith: "the backdrop", focusFirst: "nothing" },
  ])("closes with $closeWith and gives focus back ($focusFirst focused before)", async (c) => {
    const user = userEvent.setup();
    renderPanel();
    // A click that moves no focus (as on Safari) leaves the opener to take it back.
    if (c.focusFirst === "the opener") await user.click(opener());
    else fireEvent.click(opener());
    expect(dialog()).not.toBeNull();
    if (c.closeWith === "Escape") await user.keyboard("{Escape}");
    else await user.click(screen.getByRole("button", { name: "Tutup panel riwayat" }));
    await waitFor(() => expect(dialog()).toBeNull());
    await waitFor(() => expect(document.activeElement).toBe(opener()));
  });

  it("gives focus back to the field that had it when the panel opened", async () => {
    const user = userEvent.setup();
    renderPanel();
    screen.getByLabelText("Pertanyaan tentang toko").focus();
    fireEvent.click(opener());
    await user.keyboard("{Escape}");
    await waitFor(() => expect(dialog()).toBeNull());
    await waitFor(() =>
      expect(document.activeElement).toBe(screen.getByLabelText("Pertanyaan tentang toko")),
    );
  });

  it.each([
    { button: "Buka chat: Stok kopi", called: "onOpen" as const },
    { button: "Mulai chat baru", called: "onNew" as const },
    { button: "Konfigurasi", called: "onSettings" as const },
  ])("closes when $button is chosen", async ({ button, called }) => {
    const user = userEvent.setup();
    const actions = renderPanel();
    await user.click(opener());
    await user.click(within(dialog() as HTMLElement).getByRole("button", { name: button }));
    await waitFor(() => expect(dialog()).toBeNull());
    expect(actions[called]).toHaveBeenCalledTimes(1);
    if (called === "onOpen") expect(actions.onOpen).toHaveBeenCalledWith(SECOND);
  });
});

describe("history panel on a wide screen", () => {
  it("stands open beside the chat, not as a dialog", () => {
    screenWidth(1280);
    renderPanel();
    expect(dialog()).toBeNull();
    screen.getByRole("heading", { name: "Riwayat chat" });
    screen.getByRole("separator", { name: "Ubah lebar riwayat chat" });
    screen.getByRole("button", { name: "Buka chat: Stok kopi" });
  });
});
