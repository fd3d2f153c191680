import { describe, expect, it } from "vitest";
import {
  canStartPull,
  indicatorHeight,
  indicatorText,
  nextPullDistance,
  releaseRefreshes,
} from "./pullToRefresh";

const start = { x: 100, y: 100 };

describe("pull distance", () => {
  it.each([
    [{ x: 100, y: 150 }, 0, 50],
    [{ x: 100, y: 400 }, 0, 110],
    [{ x: 100, y: 60 }, 30, 0],
    [{ x: 180, y: 140 }, 25, 25],
    [{ x: 130, y: 190 }, 10, 90],
  ])("a move to %o after %i px pulls %i px", (now, previous, distance) => {
    expect(nextPullDistance(start, now, previous)).toBe(distance);
  });

  it("refreshes from 72 px on, not at 71", () => {
    expect(releaseRefreshes(71)).toBe(false);
    expect(releaseRefreshes(72)).toBe(true);
  });

  it.each([
    [30, false, 30, "Tarik untuk memuat ulang"],
    [71, false, 71, "Tarik untuk memuat ulang"],
    [100, false, 72, "Lepas untuk memuat ulang"],
    [100, true, 44, "Memuat ulang…"],
  ])("at %i px (refreshing %s) the indicator is %i px and reads %s", (d, busy, height, text) => {
    expect(indicatorHeight(d, busy)).toBe(height);
    expect(indicatorText(d, busy)).toBe(text);
  });
});

describe("where a pull may start", () => {
  function contentWith(html: string) {
    const content = document.createElement("div");
    content.innerHTML = html;
    document.body.append(content);
    return content;
  }

  it("starts at the top of the content and not once it is scrolled", () => {
    const content = contentWith('<p id="t">x</p>');
    const target = content.querySelector("#t");
    expect(canStartPull(target, content)).toBe(true);
    Object.defineProperty(content, "scrollTop", { value: 20 });
    expect(canStartPull(target, content)).toBe(false);
  });

  it("does not start inside a dialog or inside a scrolled inner list", () => {
    const content = contentWith(
      '<div role="dialog"><p id="d">x</p></div><div id="list" style="overflow-y:auto"><p id="l">y</p></div>',
    );
    expect(canStartPull(content.querySelector("#d"), content)).toBe(false);
    const list = content.querySelector("#list") as HTMLElement;
    Object.defineProperty(list, "scrollHeight", { value: 500 });
    Object.defineProperty(list, "clientHeight", { value: 100 });
    expect(canStartPull(content.querySelector("#l"), content)).toBe(true);
    Object.defineProperty(list, "scrollTop", { value: 40 });
    expect(canStartPull(content.querySelector("#l"), content)).toBe(false);
  });
});
