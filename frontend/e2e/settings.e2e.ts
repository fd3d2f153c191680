import type { Page } from "playwright-core";
import { afterAll, describe, expect, it } from "vitest";
import {
  createStoreDirectly,
  newAccount,
  newContext,
  signInDirectly,
  signUpDirectly,
  type TestAccount,
} from "./support/accounts";
import { answerDialog } from "./support/dialogs";
import { setUpWebEdition } from "./support/webEdition";

const web = setUpWebEdition();
const UI_WAIT = { timeout: 60_000 };
const pages: Page[] = [];
afterAll(async () => {
  await Promise.allSettled(pages.map((page) => page.context().close()));
});

interface MemberRecord {
  id: string;
  role: string;
  user: { email: string };
}

/** An admin with a store, and another account that has signed in once. */
async function adminAndNewcomer(): Promise<{ admin: TestAccount; newcomer: TestAccount }> {
  const admin = newAccount("pengaturan");
  const newcomer = newAccount("calon");
  const context = await newContext(web.browser, web.service.webOrigin);
  try {
    const page = await context.newPage();
    await page.goto("/login");
    await signUpDirectly(page, newcomer);
    await context.clearCookies();
    await signUpDirectly(page, admin);
    await createStoreDirectly(page, "Toko Utama");
  } finally {
    await context.close();
  }
  return { admin, newcomer };
}

async function openSettingsAs(account: TestAccount): Promise<Page> {
  const context = await newContext(web.browser, web.service.webOrigin);
  const page = await context.newPage();
  pages.push(page);
  await page.goto("/login");
  await signInDirectly(page, account);
  await page.goto("/pengaturan");
  await page.getByRole("tab", { name: "Profil", selected: true }).waitFor(UI_WAIT);
  return page;
}

async function membersOf(page: Page, storeId: string): Promise<MemberRecord[]> {
  const answer = await page.request.get(`/api/organizations/${storeId}/members`);
  return (await answer.json()) as MemberRecord[];
}

async function storeNamed(page: Page, name: string) {
  const answer = await page.request.get("/api/organizations?offset=0&limit=100");
  const stores = (await answer.json()) as { id: string; name: string; metadata: unknown }[];
  return stores.find((store) => store.name === name);
}

describe("settings screen", () => {
  it("shows the tabs in order, the profile and the web version", async () => {
    const { admin } = await adminAndNewcomer();
    const page = await openSettingsAs(admin);
    const tabs = page.getByRole("tablist", { name: "Pengaturan" }).getByRole("tab");
    expect(await tabs.allTextContents()).toEqual([
      "Profil",
      "Toko",
      "Tema",
      "Desain Struk",
      "Printer",
      "Lainnya",
    ]);
    await expect.poll(() => page.getByLabel("Email").inputValue(), UI_WAIT).toBe(admin.email);
    expect(await page.getByLabel("Nomor Telepon").inputValue()).toBe("+62 812 3456 7890");
    await page.getByRole("tab", { name: "Lainnya" }).click();
    expect(await page.getByTestId("app-version").textContent()).toBe("Web");
  }, 300_000);

  it("creates a store, invites a member, changes the role; the last admin cannot leave", async () => {
    const { admin, newcomer } = await adminAndNewcomer();
    const page = await openSettingsAs(admin);
    await page.getByRole("tab", { name: "Toko" }).click();
    await page.getByRole("button", { name: "Tambah Toko" }).click();
    const storeDialog = page.getByRole("dialog", { name: "Tambah Toko Baru" });
    await storeDialog.getByLabel("Nama Toko").fill("  Toko Cabang ");
    await storeDialog.getByLabel("Metadata").fill("Buka 24 jam");
    await storeDialog.getByRole("button", { name: "Tambah" }).click();
    await expect.poll(() => storeDialog.count(), UI_WAIT).toBe(0);
    const cabang = page.getByTestId("store-card").filter({ hasText: "Toko Cabang" });
    await cabang.getByText("Buka 24 jam").waitFor(UI_WAIT);
    const created = await storeNamed(page, "Toko Cabang");
    expect(created?.metadata).toBe("Buka 24 jam");
    const storeId = created?.id ?? "";

    await cabang.getByRole("button", { name: /^Toko Cabang/ }).click();
    const detail = page.getByRole("region", { name: "Detail toko" });
    await detail.getByRole("heading", { name: "Toko Cabang" }).waitFor(UI_WAIT);
    await detail.getByTestId("member-row").filter({ hasText: admin.email }).waitFor(UI_WAIT);

    // An address without an account is refused with the service's message, in the dialog.
    await detail.getByRole("button", { name: "Tambah Anggota" }).click();
    const memberDialog = page.getByRole("dialog", { name: "Tambah Anggota" });
    await memberDialog.getByLabel("Email anggota").fill("belum.ada@toko.test");
    await memberDialog.getByRole("button", { name: "Tambah" }).click();
    await memberDialog
      .getByRole("alert")
      .getByText(
        "Akun dengan email ini belum terdaftar. Minta pemiliknya masuk ke Tavelo terlebih dahulu.",
      )
      .waitFor(UI_WAIT);

    await memberDialog.getByLabel("Email anggota").fill(newcomer.email);
    await memberDialog.getByRole("combobox").click();
    await page.getByRole("option", { name: "User" }).click();
    await memberDialog.getByRole("button", { name: "Tambah" }).click();
    await expect.poll(() => memberDialog.count(), UI_WAIT).toBe(0);
    const newcomerRow = detail.getByTestId("member-row").filter({ hasText: newcomer.email });
    await newcomerRow.getByText("user", { exact: true }).waitFor(UI_WAIT);

    await newcomerRow.getByRole("button", { name: /^Ubah peran/ }).click();
    await newcomerRow.getByRole("combobox", { name: "Peran" }).click();
    await page.getByRole("option", { name: "Admin" }).click();
    await newcomerRow.getByRole("button", { name: "Simpan" }).click();
    await newcomerRow.getByText("admin", { exact: true }).waitFor(UI_WAIT);
    const roles = async () =>
      Object.fromEntries((await membersOf(page, storeId)).map((m) => [m.user.email, m.role]));
    expect(await roles()).toEqual({ [admin.email]: "admin", [newcomer.email]: "admin" });

    // Back to one admin: that admin can neither step down nor leave.
    await newcomerRow.getByRole("button", { name: /^Ubah peran/ }).click();
    await newcomerRow.getByRole("combobox", { name: "Peran" }).click();
    await page.getByRole("option", { name: "User" }).click();
    await newcomerRow.getByRole("button", { name: "Simpan" }).click();
    await newcomerRow.getByText("user", { exact: true }).waitFor(UI_WAIT);

    const adminRow = detail.getByTestId("member-row").filter({ hasText: admin.email });
    await adminRow.getByRole("button", { name: /^Ubah peran/ }).click();
    await adminRow.getByRole("combobox", { name: "Peran" }).click();
    await page.getByRole("option", { name: "User" }).click();
    const refused = page.waitForResponse((r) => r.request().method() === "PATCH");
    await adminRow.getByRole("button", { name: "Simpan" }).click();
    expect((await refused).status()).toBe(409);
    await adminRow.getByRole("button", { name: "Batal" }).click();
    const removal = page.waitForResponse((r) => r.request().method() === "DELETE");
    await answerDialog(
      page,
      () => adminRow.getByRole("button", { name: /^Hapus/ }).click(),
      "Apakah Anda yakin ingin menghapus anggota ini?",
    );
    expect((await removal).status()).toBe(409);
    expect(await roles()).toEqual({ [admin.email]: "admin", [newcomer.email]: "user" });
    await adminRow.getByText("admin", { exact: true }).waitFor();
  }, 300_000);

  it("edits a store's description without losing its receipt design, and deletes it", async () => {
    const { admin } = await adminAndNewcomer();
    const page = await openSettingsAs(admin);
    const storeId = (await storeNamed(page, "Toko Utama"))?.id ?? "";
    const design = { paperWidth: 80, footer: "Sampai jumpa" };
    await page.request.patch(`/api/organizations/${storeId}`, {
      data: { metadata: JSON.stringify({ description: "Lama", receiptDesign: design }) },
    });
    await page.getByRole("tab", { name: "Toko" }).click();
    await page.getByRole("button", { name: "Edit Toko Utama" }).click();
    const dialog = page.getByRole("dialog", { name: "Edit Toko" });
    await expect.poll(() => dialog.getByLabel("Metadata").inputValue(), UI_WAIT).toBe("Lama");
    await dialog.getByLabel("Metadata").fill("Baru\nBaris kedua");
    await dialog.getByRole("button", { name: "Simpan" }).click();
    await expect.poll(() => dialog.count(), UI_WAIT).toBe(0);
    const saved = await storeNamed(page, "Toko Utama");
    expect(JSON.parse(String(saved?.metadata))).toEqual({
      description: "Baru\nBaris kedua",
      receiptDesign: design,
    });

    await page.getByRole("button", { name: "Tambah Toko" }).click();
    const adding = page.getByRole("dialog", { name: "Tambah Toko Baru" });
    await adding.getByLabel("Nama Toko").fill("Toko Sementara");
    await adding.getByRole("button", { name: "Tambah" }).click();
    const temporary = page.getByTestId("store-card").filter({ hasText: "Toko Sementara" });
    await temporary.waitFor(UI_WAIT);
    await answerDialog(
      page,
      () => page.getByRole("button", { name: "Hapus Toko Sementara" }).click(),
      "Apakah Anda yakin ingin menghapus toko ini?",
    );
    await expect.poll(() => temporary.count(), UI_WAIT).toBe(0);
    expect(await storeNamed(page, "Toko Sementara")).toBeUndefined();
  }, 300_000);

  it("keeps the chosen theme across a reload", async () => {
    const { admin } = await adminAndNewcomer();
    const page = await openSettingsAs(admin);
    await page.getByRole("tab", { name: "Tema" }).click();
    await page.getByText("Tema saat ini:").waitFor(UI_WAIT);
    await page.getByRole("radio", { name: /Gelap/ }).check();
    await expect
      .poll(() => page.evaluate(() => document.documentElement.className))
      .toContain("dark");
    await page.reload();
    await page.getByRole("tab", { name: "Tema" }).click();
    expect(await page.getByRole("radio", { name: /Gelap/ }).isChecked()).toBe(true);
    expect(await page.getByTestId("current-theme").textContent()).toBe("Tema saat ini: Gelap");
    expect(await page.evaluate(() => document.documentElement.dataset.theme)).toBe("dark");
  }, 300_000);
});
