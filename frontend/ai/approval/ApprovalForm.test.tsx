import { render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { ApprovalForm } from "./ApprovalForm";

// Only what the page shows about the asking application matters here.
vi.mock("../../core/session", () => ({ useAuth: () => ({ user: { id: "u1", email: "a@b.id" } }) }));
vi.mock("../../core/organization/OrganizationProvider", () => ({
  useOrganization: () => ({ currentOrganization: null }),
}));
vi.mock("./useEligibleStores", () => ({
  useEligibleStores: () => ({ stores: [], loading: false, error: null, reload: vi.fn() }),
}));

const base = { exp: Date.now() + 60_000, scope: "tavelo:read" };

describe("ApprovalForm", () => {
  it("names the redirect's host beside the name the application claims", () => {
    render(
      <ApprovalForm
        ticket="t"
        payload={{ ...base, clientName: "ChatGPT", redirectHost: "penyerang.example" }}
        onDecided={vi.fn()}
      />,
    );
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe(
      "Izinkan ChatGPT mengakses Tavelo?",
    );
    expect(screen.getByText("penyerang.example").tagName).toBe("STRONG");
    expect(screen.getByText("penyerang.example").parentElement?.textContent).toBe(
      "Akses dikirim ke penyerang.example. Nama aplikasi ini disebutkan oleh aplikasi itu " +
        "sendiri. Izinkan hanya jika alamat ini milik aplikasi AI yang sedang Anda hubungkan.",
    );
  });

  it("still says the name is a claim when the ticket names no host", () => {
    render(
      <ApprovalForm
        ticket="t"
        payload={{ ...base, clientName: null, redirectHost: null }}
        onDecided={vi.fn()}
      />,
    );
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe(
      "Izinkan aplikasi AI mengakses Tavelo?",
    );
    expect(
      screen.getByText("Nama aplikasi ini disebutkan oleh aplikasi itu sendiri.", { exact: false })
        .textContent,
    ).not.toContain("Akses dikirim ke");
  });
});
