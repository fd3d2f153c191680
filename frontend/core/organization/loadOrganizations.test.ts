import { describe, expect, it } from "vitest";
import { recordFetch, type RecordedRequest } from "../../test/fetchRecorder";
import { loadOrganizations } from "./loadOrganizations";

const store = (id: string) => ({
  id,
  name: `Toko ${id}`,
  slug: id,
  logo: null,
  metadata: '{"description":"Warung"}',
  createdAt: "2026-01-01T00:00:00Z",
});
const member = {
  id: "m1",
  userId: "u1",
  role: "admin",
  user: { id: "u1", email: "a@toko.id", name: "A" },
};

/** A service with the given stores and remembered active store. */
function service(stores: unknown, active: string | null) {
  return recordFetch((request: RecordedRequest) => {
    const path = new URL(request.url, window.location.origin).pathname;
    if (path === "/api/organizations") return Response.json(stores);
    if (path === "/api/organizations/active" && request.method === "GET")
      return Response.json({ organizationId: active });
    if (path === "/api/organizations/active") return Response.json(null);
    if (path.endsWith("/members")) return Response.json([member]);
    return new Response(null, { status: 404 });
  });
}

const calls = (requests: RecordedRequest[]) =>
  requests.map((request) => `${request.method} ${request.url}`);

describe("loadOrganizations", () => {
  it("chooses the first store and tells the service when its active store is not among them", async () => {
    const { requests } = service([store("a"), store("b")], "gone");
    const loaded = await loadOrganizations();
    expect(loaded.organizations.map((organization) => organization.id)).toEqual(["a", "b"]);
    expect(loaded.current).toEqual({
      id: "a",
      name: "Toko a",
      slug: "a",
      logo: "",
      metadata: { description: "Warung" },
      createdAt: "2026-01-01T00:00:00Z",
      members: [{ ...member, user: { ...member.user, image: null } }],
    });
    expect(calls(requests)).toEqual([
      "GET /api/organizations?offset=0&limit=100",
      "GET /api/organizations/active",
      "PATCH /api/organizations/active",
      "GET /api/organizations/a/members",
    ]);
    expect(requests[2]?.body).toEqual({ organizationId: "a" });
  });

  it("keeps the service's active store without telling it again", async () => {
    const { requests } = service([store("a"), store("b")], "b");
    expect((await loadOrganizations()).current?.id).toBe("b");
    expect(calls(requests)).not.toContain("PATCH /api/organizations/active");
  });

  it("an asked-for store wins over the service's", async () => {
    const { requests } = service([store("a"), store("b")], "a");
    expect((await loadOrganizations("b")).current?.id).toBe("b");
    expect(requests.find((request) => request.method === "PATCH")?.body).toEqual({
      organizationId: "b",
    });
  });

  it.each([
    ["no stores", []],
    ["an answer that is not a list", { error: "odd" }],
  ])("with %s there is no active store and nothing more is asked", async (_name, stores) => {
    const { requests } = service(stores, "a");
    expect(await loadOrganizations()).toEqual({ organizations: [], current: null });
    expect(requests).toHaveLength(1);
  });

  it("an asked-for store that is not listed yet fails", async () => {
    service([store("a")], "a");
    await expect(loadOrganizations("new")).rejects.toThrow("Toko baru belum tersedia. Coba lagi.");
  });

  it("metadata that is not JSON reads as none", async () => {
    service([{ ...store("a"), metadata: "Warung kopi" }], "a");
    expect((await loadOrganizations()).current?.metadata).toBeNull();
  });
});
