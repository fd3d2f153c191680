import { afterEach, describe, expect, it, vi } from "vitest";
import { recordFetch } from "../../test/fetchRecorder";
import { enterDesktopHost, leaveDesktopHost } from "../../test/hostMarkers";
import { SESSION_TOKEN_KEY } from "../session/tokenStore";
import { fixedText, requestJson, type ServiceRequest } from "./request";

afterEach(leaveDesktopHost);

const read: ServiceRequest = { path: "/products/7", failure: fixedText("Failed to fetch product") };

function abortedSignal(): AbortSignal {
  const controller = new AbortController();
  controller.abort();
  return controller.signal;
}

describe("the calling pattern", () => {
  it.each([
    ["a list read, before the headers", true],
    ["any other call, before sending", false],
  ])("an aborted signal fails %s", async (_name, checkSignalFirst) => {
    enterDesktopHost();
    // Without a token the headers would fail; a list read must fail with the abort first.
    if (!checkSignalFirst) window.localStorage.setItem(SESSION_TOKEN_KEY, "tok");
    const { requests } = recordFetch();
    const failure = requestJson({ ...read, signal: abortedSignal(), checkSignalFirst });
    await expect(failure).rejects.toMatchObject({ name: "AbortError" });
    expect(requests).toEqual([]);
  });

  it("inside the host with an empty API base fails with the setting's name and sends nothing", async () => {
    enterDesktopHost();
    window.localStorage.setItem(SESSION_TOKEN_KEY, "tok");
    vi.stubEnv("VITE_TAVELO_API_BASE", "");
    const { requests } = recordFetch();
    await expect(requestJson(read)).rejects.toThrow("VITE_TAVELO_API_BASE belum diatur");
    expect(requests).toEqual([]);
  });

  it.each([
    ["success returns the JSON body", 200, '{"id":7}', { id: 7 }, null],
    [
      "failure status uses the operation's text",
      404,
      '{"error":"x"}',
      null,
      "Failed to fetch product",
    ],
  ])("%s", async (_name, status, body, result, message) => {
    recordFetch(() => new Response(body, { status }));
    const outcome = requestJson(read);
    if (message) await expect(outcome).rejects.toThrow(message);
    else expect(await outcome).toEqual(result);
  });

  it("an unreachable service gives the operation's unreachable text", async () => {
    recordFetch(() => Promise.reject(new TypeError("Failed to fetch")));
    await expect(requestJson({ ...read, unreachable: "Tidak terhubung" })).rejects.toThrow(
      "Tidak terhubung",
    );
  });
});
