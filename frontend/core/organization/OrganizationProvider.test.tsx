import { act, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { LoadedOrganizations } from "./loadOrganizations";
import { browserActiveStore, clearBrowserActiveStore } from "./browserActiveStore";
import {
  OrganizationProvider,
  useOrganization,
  useRole,
  type OrganizationState,
} from "./OrganizationProvider";
import type { Organization } from "./organizationTypes";

const loads: Array<{ wanted?: string; resolve(value: LoadedOrganizations): void }> = [];
vi.mock("./loadOrganizations", () => ({
  loadOrganizations: (wanted?: string) =>
    new Promise<LoadedOrganizations>((resolve) => loads.push({ wanted, resolve })),
}));
vi.mock("../api/organizations", () => ({ setActiveOrganization: vi.fn(async () => undefined) }));
vi.mock("../session/AuthProvider", () => ({
  useAuth: () => ({ user: { id: "u1", email: "a@toko.id" }, loading: false }),
}));

afterEach(() => {
  loads.length = 0;
  clearBrowserActiveStore();
});

function store(id: string, role: "admin" | "user"): Organization {
  return {
    id,
    name: `Toko ${id}`,
    slug: id,
    logo: "",
    metadata: null,
    createdAt: "",
    members: [
      {
        id: "m",
        userId: "u1",
        role,
        user: { id: "u1", email: "a@toko.id", name: null, image: null },
      },
    ],
  };
}

let state: OrganizationState | null = null;
function Probe() {
  state = useOrganization();
  const role = useRole();
  return (
    <p>
      {state.loading
        ? "loading"
        : `${state.currentOrganization?.id ?? "none"} ${role} ${state.organizationChangeKey}`}
    </p>
  );
}

function answer(index: number, value: LoadedOrganizations): Promise<void> {
  return act(async () => loads.at(index)?.resolve(value));
}

describe("OrganizationProvider", () => {
  it("publishes only the later of two quick loads, with the role and the browser store", async () => {
    render(
      <OrganizationProvider>
        <Probe />
      </OrganizationProvider>,
    );
    expect(screen.getByText("loading")).toBeInTheDocument();
    const first = loads.length - 1;
    act(() => void state?.refreshOrganizations().catch(() => undefined));
    const b = store("b", "user");
    await answer(-1, { organizations: [b], current: b });
    expect(screen.getByText("b user 0")).toBeInTheDocument();
    const a = store("a", "admin");
    await answer(first, { organizations: [a], current: a });
    expect(screen.getByText("b user 0")).toBeInTheDocument();
    expect(browserActiveStore().id).toBe("b");
  });

  it("a switch asks for the chosen store and grows the change key; no store means none", async () => {
    render(
      <OrganizationProvider>
        <Probe />
      </OrganizationProvider>,
    );
    const a = store("a", "admin");
    const b = store("b", "user");
    await answer(-1, { organizations: [a, b], current: a });
    let switched: Promise<void> | undefined;
    act(() => {
      switched = state?.setCurrentOrganization(b);
    });
    await act(async () => undefined);
    expect(loads.at(-1)?.wanted).toBe("b");
    await answer(-1, { organizations: [a, b], current: b });
    await act(async () => switched);
    expect(screen.getByText("b user 1")).toBeInTheDocument();

    await act(async () => state?.setCurrentOrganization(null));
    expect(screen.getByText("none null 2")).toBeInTheDocument();
    expect(browserActiveStore().id).toBe("");
  });
});
