import { act, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { AuthProvider, useAuth, type AuthState } from "./AuthProvider";
import type { LoadedSession } from "./sessionLoad";

const loads: Array<(value: LoadedSession | null) => void> = [];
vi.mock("./sessionLoad", () => ({
  loadSession: () => new Promise<LoadedSession | null>((resolve) => loads.push(resolve)),
}));

function answer(index: number, value: LoadedSession | null): void {
  const resolve = loads.at(index);
  if (!resolve) throw new Error(`no load number ${index}`);
  resolve(value);
}

function signedIn(id: string): LoadedSession {
  return { user: { id, email: `${id}@toko.id` }, session: { id: "native-session", userId: id } };
}

let auth: AuthState | null = null;
function Probe() {
  auth = useAuth();
  return <p>{auth.loading ? "loading" : (auth.user?.id ?? "signed out")}</p>;
}

describe("AuthProvider", () => {
  it("publishes only the latest load when an older one answers last", async () => {
    loads.length = 0;
    render(
      <AuthProvider>
        <Probe />
      </AuthProvider>,
    );
    expect(screen.getByText("loading")).toBeInTheDocument();
    const mountLoads = loads.length;
    act(() => void auth?.refreshSession());
    await act(async () => answer(mountLoads, signedIn("newer")));
    expect(screen.getByText("newer")).toBeInTheDocument();
    await act(async () => answer(mountLoads - 1, signedIn("older")));
    expect(screen.getByText("newer")).toBeInTheDocument();
  });

  it("loads again when another window changes the storage", async () => {
    loads.length = 0;
    render(
      <AuthProvider>
        <Probe />
      </AuthProvider>,
    );
    await act(async () => answer(-1, null));
    expect(screen.getByText("signed out")).toBeInTheDocument();
    const before = loads.length;
    act(
      () => void window.dispatchEvent(new StorageEvent("storage", { key: "tavelo.session.token" })),
    );
    expect(loads.length).toBe(before + 1);
    await act(async () => answer(-1, signedIn("u2")));
    expect(screen.getByText("u2")).toBeInTheDocument();
  });

  it("fails outside the provider", () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    expect(() => render(<Probe />)).toThrow("useAuth must be used within an AuthProvider");
  });
});
